#pragma once
// Moves its object after a target transform, keeping the offset the two had at Created. Each
// world axis is followed or not on its own, with its own goal rule and damped smoothing.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Orlemby::Miscellaneous {

class Follow : public Engine::Component {
public:
    enum class FollowMode : int32_t { Always = 0, GreaterThan = 1, LessThan = 2 };
    enum class UpdateMode : int32_t { Frame = 0, PhysicsStep = 1, LateFrame = 2 };

    // Settings and state of one axis.
    class FollowHelper {
    public:
        // The next coordinate of the axis for the current one and the new goal.
        float SmoothDamp(float current, float target);

        FollowMode Mode() const { return _followMode; }
        float SmoothTime() const { return _smoothTime; }
        float MaxSpeed() const { return _maxSpeed; }

        void VisitFields(Engine::FieldVisitor& v);

    private:
        FollowMode _followMode = FollowMode::Always;
        // 0 or less jumps to the goal. A rigid-body target that jitters under smoothing wants
        // its interpolation switched on.
        float _smoothTime = 0;
        float _maxSpeed = 1000;  // units per second
        float _currentVelocity = 0;
        float _target = 0;
    };

    Engine::Transform* Target() const { return _target.Get(); }
    // Ignores none and destroyed transforms; the offset taken at Created stays.
    void SetTarget(Engine::Transform* target);
    void ToInitialPos();

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void Frame() override;
    void PhysicsStep() override;
    void LateFrame() override;

private:
    void Move();

    UpdateMode _updateMode = UpdateMode::LateFrame;
    Engine::Ref<Engine::Transform> _target;
    bool _followX = false;
    FollowHelper _xOptions;
    bool _followY = false;
    FollowHelper _yOptions;
    bool _followZ = false;
    FollowHelper _zOptions;
    Engine::Vector3 _initialPos{0};
    Engine::Vector3 _offset{0};
};

}  // namespace Orlemby::Miscellaneous
