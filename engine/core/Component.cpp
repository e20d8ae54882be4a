#include "engine/core/Component.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return _object->GetTransform(); }
Scene& Component::GetScene() const { return _object->GetScene(); }
const std::string& Component::Name() const { return _object->Name(); }

bool Component::IsActiveAndEnabled() const { return _enabled && _object->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    Scene& scene = GetScene();
    scene.BumpStructure();
    if (!scene.IsLoaded() || !_created || !_object->ActiveInHierarchy()) return;
    if (enabled && !_enabledSent) {
        _enabledSent = true;
        Runtime::Guard("Enabled", *this, [this] { Enabled(); });
    } else if (!enabled && _enabledSent) {
        _enabledSent = false;
        Runtime::Guard("Disabled", *this, [this] { Disabled(); });
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_object->ActiveInHierarchy()) {
        Log::Warning(fmt::format("Routine couldn't be started because the object '{}' is inactive!", Name()), this);
        return {};
    }
    Runtime* runtime = GetScene().GetRuntime();
    if (!runtime) runtime = Runtime::TryCurrent();
    if (!runtime) return {};
    return runtime->Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->Routines().StopOwnedBy(*this);
}

void Component::MarkUnused(Hook h) { _unusedHooks |= h; }

}  // namespace Engine
