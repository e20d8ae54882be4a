/*
 * Scales the turn by the frame time, so the frame rate leaves the speed unchanged.
 */
#include "toolkit/miscellaneous/AutoRotator.h"

#include "engine/core/Time.h"

namespace Orlemby::Miscellaneous {

void AutoRotator::Frame() {
    GetTransform().Rotate({0, _rotationSpeed * Engine::Time::DeltaTime(), 0}, _rotationSpace);
}

}  // namespace Orlemby::Miscellaneous
