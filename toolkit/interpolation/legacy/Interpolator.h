#pragma once
// Chain heads for every value type. The properties give a new, independent chain each time;
// the Interpolate overloads work on one shared chain per type that lives for the whole run,
// so two users of one type overwrite each other's first segment (and keep what the other
// appended after it). Prefer a chain of your own.

#include "engine/math/Types.h"
#include "toolkit/interpolation/legacy/Interpolable.h"

namespace Orlemby::Interpolation::Legacy {

class Interpolator {
public:
    Interpolator() = delete;

    static Interpolable<float> Float();
    static Interpolable<Engine::Vector2> Vector2();
    static Interpolable<Engine::Vector3> Vector3();
    static Interpolable<Engine::Vector4> Vector4();
    static Interpolable<Engine::Quaternion> Quaternion();
    static Interpolable<Engine::Color> Color();
    static Interpolable<Engine::Color32> Color32();

    // The first segment of the shared chain of the type, rewritten.
    static Interpolable<float>& Interpolate(float source, float target, float seconds);
    static Interpolable<Engine::Vector2>& Interpolate(Engine::Vector2 source, Engine::Vector2 target,
                                                      float seconds);
    static Interpolable<Engine::Vector3>& Interpolate(Engine::Vector3 source, Engine::Vector3 target,
                                                      float seconds);
    static Interpolable<Engine::Vector4>& Interpolate(Engine::Vector4 source, Engine::Vector4 target,
                                                      float seconds);
    static Interpolable<Engine::Quaternion>& Interpolate(Engine::Quaternion source, Engine::Quaternion target,
                                                         float seconds);
    // Colours and 4-vectors are one type in this engine, so the colour chain has its own name.
    static Interpolable<Engine::Color>& InterpolateColor(Engine::Color source, Engine::Color target,
                                                         float seconds);
    static Interpolable<Engine::Color32>& Interpolate(Engine::Color32 source, Engine::Color32 target,
                                                      float seconds);
};

}  // namespace Orlemby::Interpolation::Legacy
