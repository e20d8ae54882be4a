#pragma once
// NavAgent: walks the scene's navigation mesh in its Detour crowd. Once per frame (after the
// routines) it writes its transform: its position on the mesh and a turn toward its velocity at
// its angular speed. Switched off it leaves the crowd and stands; switched on it rejoins where
// it stands. A transform moved by other code warps the agent there.

#include "engine/core/Component.h"

namespace Engine {

class NavMeshWorld;

class NavAgent final : public Component {
public:
    ~NavAgent() override;

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed < 0 ? 0 : speed; }
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float a) { _acceleration = a < 0 ? 0 : a; }
    // Degrees per second.
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degrees) { _angularSpeed = degrees < 0 ? 0 : degrees; }
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float d) { _stoppingDistance = d < 0 ? 0 : d; }
    float Radius() const { return _radius; }
    void SetRadius(float r);
    float Height() const { return _height; }
    void SetHeight(float h) { _height = h < 0 ? 0 : h; }
    // Height of the transform above the mesh.
    float BaseOffset() const { return _baseOffset; }
    void SetBaseOffset(float offset) { _baseOffset = offset; }

    // Sends the agent to the nearest point of the mesh to target, which Destination() then
    // reports. False (with a warning) for a switched-off agent or one that is not on a mesh.
    bool SetDestination(Vector3 target);
    Vector3 Destination() const { return _destination; }
    bool HasPath() const { return _hasTarget; }
    void ResetPath();
    // A stopped agent keeps its path but does not follow it.
    bool IsStopped() const { return _isStopped; }
    void SetIsStopped(bool stopped) { _isStopped = stopped; }
    // Moves the agent to the nearest point of the mesh at once, dropping its path.
    bool Warp(Vector3 position);
    bool IsOnNavMesh() const { return _crowdIndex >= 0; }
    // Along the path still to walk; 0 without a path.
    float RemainingDistance() const;
    Vector3 Velocity() const;

    void VisitFields(FieldVisitor& v) override;

protected:
    void Enabled() override;
    void Disabled() override;

private:
    friend class NavMeshWorld;
    float _speed = 3.5f;
    float _angularSpeed = 120;
    float _acceleration = 8;
    float _stoppingDistance = 0;
    float _radius = 0.5f;
    float _height = 2;
    float _baseOffset = 0;

    Vector3 _destination{0};
    bool _hasTarget = false;
    bool _isStopped = false;
    NavMeshWorld* _world = nullptr;
    int _crowdIndex = -1;
    uint64_t _writtenVersion = ~0ull;
    Vector3 _writtenPosition{0};
};

}  // namespace Engine
