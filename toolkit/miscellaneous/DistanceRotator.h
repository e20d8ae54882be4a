#pragma once
// Makes an object look like a ball rolling on a surface: after each frame it turns in
// proportion to the distance travelled since the previous one, about the axis across the
// surface and the motion.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Orlemby::Miscellaneous {

class DistanceRotator final : public Engine::Component {
public:
    enum class RadiusMode : int32_t {
        Manual = 0,     // Radius()
        UseScaleX = 1,  // |local scale x of the scale transform| / 2, likewise for y and z
        UseScaleY = 2,
        UseScaleZ = 3,
    };

    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("_downDir", _downDir);
        v.Field("_radius", _radius);
        v.Field("_radiusMode", _radiusMode);
        v.Field("_scaleTransform", _scaleTransform);
        v.Field("_invertRotation", _invertRotation);
    }

    // Towards the rolling surface.
    Engine::Vector3 DownDirection() const { return _downDir; }
    void SetDownDirection(Engine::Vector3 value) { _downDir = value; }
    // The radius of the Manual mode; the setter stores the absolute value.
    float Radius() const { return _radius; }
    void SetRadius(float value);

protected:
    void Created() override;
    void FirstFrame() override;
    void LateFrame() override;

private:
    float GetRadius() const;
    void RotateBall();

    Engine::Vector3 _downDir{0, -1, 0};
    float _radius = 0.5f;
    RadiusMode _radiusMode = RadiusMode::UseScaleX;
    Engine::Ref<Engine::Transform> _scaleTransform;
    bool _invertRotation = false;
    Engine::Vector3 _lastPosition{0};
};

}  // namespace Orlemby::Miscellaneous
