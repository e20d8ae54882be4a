#pragma once
// Unit vectors of the signed axes, and scaling along them. A value outside the six axes
// throws std::invalid_argument("Invalid axis").

#include "engine/math/Types.h"
#include "toolkit/enums/Axis.h"

namespace Orlemby::Enums {

class AxisExtensions final {
public:
    AxisExtensions() = delete;

    static Engine::Vector3 ToVector3(Axis axis);
    // A signed offset of length |value| along the axis.
    static Engine::Vector3 Scale(Axis axis, float value);
    // Keeps only the component along the axis, its sign flipped for the negative axes.
    static Engine::Vector3 Scale(Engine::Vector3 vector, Axis axis);
};

}  // namespace Orlemby::Enums
