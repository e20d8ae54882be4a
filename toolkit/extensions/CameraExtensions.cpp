/*
 * Casts the camera's ray through a pixel onto a plane, zeroing the result before the test so that
 * a miss leaves no stale point behind.
 */
#include "toolkit/extensions/CameraExtensions.h"

#include "engine/render/Camera.h"

namespace Orlemby::Extensions {

bool CameraExtensions::ScreenToPlanePoint(const Engine::Camera& camera, Engine::Vector3 pixelPos,
                                          const Engine::Plane& plane, Engine::Vector3& result) {
    result = Engine::Vector3(0);
    const Engine::Ray ray = camera.ScreenPointToRay(pixelPos);
    float enter = 0;
    if (!plane.Raycast(ray, enter)) return false;
    result = ray.GetPoint(enter);
    return true;
}

}  // namespace Orlemby::Extensions
