#include "engine/core/Component.h"

#include <fmt/format.h>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

Component::~Component() = default;

namespace {
// Free lists by 16-byte size class, refilled in 64 KiB chunks that live until exit. Runtimes on
// several threads make and destroy components at once, so one lock guards the lists: components
// are made as scenes are built, not frame by frame. Sanitizer builds use the plain heap so that
// use-after-free stays detectable.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxPooled = 1024;
constexpr std::size_t kChunk = 64 * 1024;

struct FreeNode {
    FreeNode* next;
};

struct ComponentPools {
    // Indexed by size in granules: 1024 bytes is class 64, hence the extra slot.
    std::array<FreeNode*, kMaxPooled / kGranule + 1> free{};
    std::vector<std::unique_ptr<std::byte[]>> chunks;

    std::mutex mutex;

    void* Take(std::size_t size) {
        const std::lock_guard lock(mutex);
        const std::size_t cls = (size + kGranule - 1) / kGranule;
        if (!free[cls]) Refill(cls);
        FreeNode* node = free[cls];
        free[cls] = node->next;
        return node;
    }
    void Give(void* p, std::size_t size) {
        const std::lock_guard lock(mutex);
        const std::size_t cls = (size + kGranule - 1) / kGranule;
        auto* node = static_cast<FreeNode*>(p);
        node->next = free[cls];
        free[cls] = node;
    }
    void Refill(std::size_t cls) {
        const std::size_t block = cls * kGranule;
        auto chunk = std::make_unique<std::byte[]>(kChunk);
        // Hand blocks out in address order.
        for (std::size_t offset = (kChunk / block - 1) * block + block; offset >= block; offset -= block) {
            auto* node = reinterpret_cast<FreeNode*>(chunk.get() + offset - block);
            node->next = free[cls];
            free[cls] = node;
        }
        chunks.push_back(std::move(chunk));
    }
};

ComponentPools& Pools() {
    static ComponentPools* pools = new ComponentPools();  // never freed: components may outlive statics
    return *pools;
}
}  // namespace

void* Component::operator new(std::size_t size) {
    if (!kPooled || size > kMaxPooled) return ::operator new(size);
    return Pools().Take(size);
}

void Component::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    // This test must match the one in operator new, so that memory returns to where it came from.
    // The virtual destructor makes size that of the actual derived class.
    if (!kPooled || size > kMaxPooled) {
        ::operator delete(p);
        return;
    }
    Pools().Give(p, size);
}

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}
Scene& Component::GetScene() const {
    return _object->GetScene();
}
const std::string& Component::Name() const {
    return _object->Name();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _object->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    Scene& scene = GetScene();
    // Bumped before the early return, since the enabled state changed even when no hook is due.
    scene.BumpStructure();
    if (!scene.IsLoaded() || !_created || !_object->ActiveInHierarchy()) return;
    if (enabled && !_enabledSent) {
        // The flag is set before the hook runs, so an Enabled that switches its own component off
        // still gets the matching Disabled.
        _enabledSent = true;
        Runtime::Guard("Enabled", *this, [this] { Enabled(); });
    } else if (!enabled && _enabledSent) {
        _enabledSent = false;
        Runtime::Guard("Disabled", *this, [this] { Disabled(); });
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_object->ActiveInHierarchy()) {
        Log::Warning(fmt::format("Routine couldn't be started because the object '{}' is inactive!", Name()),
                     this);
        return {};
    }
    Runtime* runtime = GetScene().GetRuntime();
    // A scene without a runtime falls back to the current one; with neither, the handle is empty.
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

// The base hook ran: this component does not need the hook, so the per-hook lists drop it.
void Component::MarkUnused(Hook h) {
    _unusedHooks |= h;
    if (!_object) return;
    if (Runtime* runtime = _object->GetScene().GetRuntime()) runtime->HookFoundUnused();
}

}  // namespace Engine
