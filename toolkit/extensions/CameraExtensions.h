#pragma once

#include "engine/math/Types.h"
#include "engine/physics/Plane.h"

namespace Engine {
class Camera;
}

namespace Orlemby::Extensions {

class CameraExtensions {
public:
    // Where the camera's ray through the pixel (z = 0 by convention) meets the plane. False,
    // with result (0, 0, 0), when the ray runs parallel to the plane or meets it behind the
    // camera. Never logs: callers word their own warnings.
    static bool ScreenToPlanePoint(const Engine::Camera& camera, Engine::Vector3 pixelPos,
                                   const Engine::Plane& plane, Engine::Vector3& result);
};

}  // namespace Orlemby::Extensions
