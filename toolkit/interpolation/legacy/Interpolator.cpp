/*
 * Pairs each value type with its lerp function and hands out chain heads in two ways. The factory
 * functions build a new head for the caller, while the Interpolate overloads rewrite the first
 * segment of a static head kept per type.
 */
#include "toolkit/interpolation/legacy/Interpolator.h"

#include "toolkit/interpolation/Lerp.h"

namespace Orlemby::Interpolation::Legacy {

namespace {
namespace L = Orlemby::Interpolation::Lerp;

// The shared heads, made on first use.
template <class T>
Interpolable<T>& Shared(T (*lerp)(T, T, float)) {
    // One static exists per T, and lerp is read only when the first call builds the head; later
    // calls for that T ignore their argument.
    static Interpolable<T> head(lerp);
    return head;
}
// Color and Vector4 are the same type, so Shared would give both a single head with whichever lerp
// came first. A function of its own keeps a separate static for colours.
Interpolable<Engine::Color>& SharedColor() {
    static Interpolable<Engine::Color> head(&L::Color);
    return head;
}
}  // namespace

Interpolable<float> Interpolator::Float() {
    // Must stay a direct return of a temporary: the head stores its own address as root and cannot
    // be copied, so it has to be built in place in the caller's variable.
    return Interpolable<float>(&L::Float);
}
Interpolable<Engine::Vector2> Interpolator::Vector2() {
    return Interpolable<Engine::Vector2>(&L::Vector2);
}
Interpolable<Engine::Vector3> Interpolator::Vector3() {
    return Interpolable<Engine::Vector3>(&L::Vector3);
}
Interpolable<Engine::Vector4> Interpolator::Vector4() {
    return Interpolable<Engine::Vector4>(&L::Vector4);
}
Interpolable<Engine::Quaternion> Interpolator::Quaternion() {
    return Interpolable<Engine::Quaternion>(&L::Quaternion);
}
Interpolable<Engine::Color> Interpolator::Color() {
    return Interpolable<Engine::Color>(&L::Color);
}
Interpolable<Engine::Color32> Interpolator::Color32() {
    return Interpolable<Engine::Color32>(&L::Color32);
}

Interpolable<float>& Interpolator::Interpolate(float source, float target, float seconds) {
    // The reference stays valid, but its contents change: after (0, 1, 2) and then (5, 6, 1), both
    // returned references are the same segment, going from 5 to 6.
    return Shared(&L::Float).Interpolate(source, target, seconds);
}
Interpolable<Engine::Vector2>& Interpolator::Interpolate(Engine::Vector2 source, Engine::Vector2 target,
                                                         float seconds) {
    return Shared(&L::Vector2).Interpolate(source, target, seconds);
}
Interpolable<Engine::Vector3>& Interpolator::Interpolate(Engine::Vector3 source, Engine::Vector3 target,
                                                         float seconds) {
    return Shared(&L::Vector3).Interpolate(source, target, seconds);
}
Interpolable<Engine::Vector4>& Interpolator::Interpolate(Engine::Vector4 source, Engine::Vector4 target,
                                                         float seconds) {
    return Shared(&L::Vector4).Interpolate(source, target, seconds);
}
Interpolable<Engine::Quaternion>& Interpolator::Interpolate(Engine::Quaternion source,
                                                            Engine::Quaternion target, float seconds) {
    return Shared(&L::Quaternion).Interpolate(source, target, seconds);
}
Interpolable<Engine::Color>& Interpolator::InterpolateColor(Engine::Color source, Engine::Color target,
                                                            float seconds) {
    return SharedColor().Interpolate(source, target, seconds);
}
Interpolable<Engine::Color32>& Interpolator::Interpolate(Engine::Color32 source, Engine::Color32 target,
                                                         float seconds) {
    return Shared(&L::Color32).Interpolate(source, target, seconds);
}

}  // namespace Orlemby::Interpolation::Legacy
