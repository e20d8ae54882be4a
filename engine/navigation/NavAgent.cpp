/*
 * Ties a component to a Detour crowd through the scene's NavMeshWorld. Enabling fetches the world
 * and adds the agent, and disabling or destruction removes it. Movement orders first make sure
 * that the agent has joined the crowd, then address it by _crowdIndex, where -1 means it has no
 * place there. _hasTarget records that a destination was accepted, and the distance and velocity
 * queries read the crowd's live state.
 */
#include "engine/navigation/NavAgent.h"

#include <DetourCrowd.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshWorld.h"

namespace Engine {

NavAgent::~NavAgent() {
    // _world stays set after Disabled, so an agent disabled earlier is passed to Remove again
    // here.
    if (_world) _world->Remove(*this);
}

void NavAgent::VisitFields(FieldVisitor& v) {
    v.Field("_speed", _speed);
    v.Field("_angularSpeed", _angularSpeed);
    v.Field("_acceleration", _acceleration);
    v.Field("_stoppingDistance", _stoppingDistance);
    v.Field("_radius", _radius);
    v.Field("_height", _height);
    v.Field("_baseOffset", _baseOffset);
}

void NavAgent::Enabled() {
    // Rejoining starts where the agent stands, without its old path.
    _hasTarget = false;
    _world = &GetScene().System<NavMeshWorld>();
    _world->Add(*this);
}

void NavAgent::Disabled() {
    if (_world) _world->Remove(*this);
}

void NavAgent::SetRadius(float r) {
    _radius = r < 0.01f ? 0.01f : r;
}

bool NavAgent::SetDestination(Vector3 target) {
    if (!_world || !IsActiveAndEnabled() || !_world->Join(*this)) {
        Log::Warning("SetDestination needs an enabled agent on a navigation mesh", this);
        return false;
    }
    // Counted and recorded before the lookup, so requests that find no polygon are included.
    ++_world->_destinationRequests;
    _world->Record({.kind = NavQuery::Kind::Destination, .agent = _crowdIndex, .a = target});
    Vector3 nearest;
    const unsigned int ref = _world->NearestPoly(target, Vector3{50, 50, 50}, -1, &nearest);
    // Fails without a warning and leaves the previous destination and path in force.
    if (!ref) return false;
    _destination = nearest;
    _hasTarget = true;
    _world->Crowd()->requestMoveTarget(_crowdIndex, ref, &nearest.x);
    return true;
}

void NavAgent::ResetPath() {
    _hasTarget = false;
    if (_world && _crowdIndex >= 0) {
        _world->Crowd()->resetMoveTarget(_crowdIndex);
        _world->Record({.kind = NavQuery::Kind::Stop, .agent = _crowdIndex});
    }
}

bool NavAgent::Warp(Vector3 position) {
    if (!_world) return false;
    _hasTarget = false;
    // The transform stands _baseOffset above the mesh point. It has already moved even if Join
    // then fails and the result is false.
    GetTransform().SetPosition(position + Vector3{0, _baseOffset, 0});
    if (_crowdIndex >= 0) {
        _world->Crowd()->removeAgent(_crowdIndex);
        _crowdIndex = -1;
    }
    return _world->Join(*this);
}

float NavAgent::RemainingDistance() const {
    if (!_hasTarget || _crowdIndex < 0 || !_world || !_world->Crowd()) return 0;
    const dtCrowdAgent* a = _world->Crowd()->getAgent(_crowdIndex);
    if (a->targetState == DT_CROWDAGENT_TARGET_NONE) return 0;
    Vector3 at{a->npos[0], a->npos[1], a->npos[2]};
    // Without a valid corridor or corners yet, the straight line to the destination stands in.
    if (a->targetState != DT_CROWDAGENT_TARGET_VALID || a->ncorners == 0)
        return Math::Distance(at, _destination);
    float d = 0;
    for (int i = 0; i < a->ncorners; ++i) {
        const Vector3 c{a->cornerVerts[i * 3], a->cornerVerts[i * 3 + 1], a->cornerVerts[i * 3 + 2]};
        d += Math::Distance(at, c);
        at = c;
    }
    // The crowd holds only the next few corners. If the last is not the path's end, the rest is
    // added as a straight line, so the result can be shorter than the real walk.
    if (!(a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END)) d += Math::Distance(at, _destination);
    return d;
}

Vector3 NavAgent::Velocity() const {
    if (_crowdIndex < 0 || !_world || !_world->Crowd()) return Vector3{0};
    const dtCrowdAgent* a = _world->Crowd()->getAgent(_crowdIndex);
    return {a->vel[0], a->vel[1], a->vel[2]};
}

}  // namespace Engine
