/*
 * Maps each signed axis to a unit vector, with forward as +z, right as +x and up as +y; both Scale
 * overloads multiply by that vector.
 */
#include "toolkit/enums/AxisExtensions.h"

#include <stdexcept>

namespace Orlemby::Enums {

Engine::Vector3 AxisExtensions::ToVector3(Axis axis) {
    switch (axis) {
        case Axis::Forward:
            return {0, 0, 1};
        case Axis::Backward:
            return {0, 0, -1};
        case Axis::Right:
            return {1, 0, 0};
        case Axis::Left:
            return {-1, 0, 0};
        case Axis::Up:
            return {0, 1, 0};
        case Axis::Down:
            return {0, -1, 0};
    }
    // Reached by a number cast to Axis that matches no enumerator.
    throw std::invalid_argument("Invalid axis");
}

Engine::Vector3 AxisExtensions::Scale(Axis axis, float value) {
    return ToVector3(axis) * value;
}

Engine::Vector3 AxisExtensions::Scale(Engine::Vector3 vector, Axis axis) {
    // The product is taken per component: (2, 3, 4) with Down gives (0, -3, 0).
    return vector * ToVector3(axis);
}

}  // namespace Orlemby::Enums
