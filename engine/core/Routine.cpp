/*
 * Runs coroutines on behalf of components. Start takes the coroutine frame out of a Routine and
 * resumes it to its first wait; Arm records what it waits for, and the two per-frame passes resume
 * it when that wait is over. Finish marks an entry and destroys its frame, while Compact erases
 * entries only when no resume is on the stack, because a routine body may itself start or stop
 * routines. Entries are held by pointer, so references to them survive growth of the vector.
 */
#include "engine/core/Routine.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {

bool RoutineHandle::IsRunning() const {
    Runtime* runtime = Runtime::TryCurrent();
    return _id != 0 && runtime && runtime->Routines().IsRunning(*this);
}

// The child runs to its first wait inside this call. It sits behind its parent in the list, so
// when it finishes in a frame's pass the parent has already been checked and goes on one frame
// later. With no owner the id stays 0, which counts as not running, and the wait ends next frame.
std::suspend_always Routine::promise_type::await_transform(Routine nested) {
    RoutineHandle child;
    if (owner) child = Runtime::Current().Routines().Start(*owner, std::move(nested));
    wait = {WaitKind::Routine, 0, child.Id()};
    return {};
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    handle.promise().owner = &owner;
    auto entry = std::make_unique<Entry>();
    entry->id = _nextId++;
    entry->handle = handle;
    entry->owner = &owner;
    entry->life = owner.Life();
    Entry& ref = *entry;
    _entries.push_back(std::move(entry));
    // Read before resuming: a routine that finishes at once is erased by Compact, and the caller
    // then gets a handle whose IsRunning is false.
    const uint64_t id = ref.id;
    ++_depth;
    Resume(ref);
    --_depth;
    if (_depth == 0) Compact();
    return RoutineHandle(id);
}

void RoutineScheduler::Resume(Entry& entry) {
    entry.running = true;
    entry.handle.promise().wait = {};
    entry.handle.resume();
    entry.running = false;
    // Finish only set the flag while the body was running; now that it is suspended, the second
    // call can destroy the frame.
    if (entry.finished) {  // stopped from inside its own body
        Finish(entry);
        return;
    }
    // The promise stores an escaped exception and the coroutine then counts as done, so this test
    // must come before done() or the error would be lost.
    auto& promise = entry.handle.promise();
    if (promise.exception) {
        try {
            std::rethrow_exception(promise.exception);
        } catch (const std::exception& e) {
            Log::Error(fmt::format("Routine of {} stopped by an exception: {}",
                                   TypeNameOf(typeid(*entry.owner)), e.what()),
                       entry.life->alive ? entry.owner : nullptr);
        } catch (...) {
            Log::Error("Routine stopped by an unknown exception", entry.life->alive ? entry.owner : nullptr);
        }
        Finish(entry);
        return;
    }
    if (entry.handle.done()) {
        Finish(entry);
        return;
    }
    Arm(entry);
}

// Turns a relative delay into a deadline: 0.5 seconds asked for at time 2.0 gives 2.5, and with
// frames of 0.2 the routine resumes at 2.6.
void RoutineScheduler::Arm(Entry& entry) {
    entry.wait = entry.handle.promise().wait;
    entry.waitFrame = Time::FrameCount();
    if (entry.wait.kind == WaitKind::Seconds)
        entry.resumeAt = static_cast<double>(Time::TimeSinceStart()) + entry.wait.seconds;
    else if (entry.wait.kind == WaitKind::RealSeconds)
        entry.resumeAt = static_cast<double>(Time::RealtimeSinceStartup()) + entry.wait.seconds;
}

bool RoutineScheduler::Ready(const Entry& entry) const {
    // Every wait lasts at least until the next frame.
    if (Time::FrameCount() <= entry.waitFrame) return false;
    switch (entry.wait.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            return Time::TimeSinceStart() >= entry.resumeAt;
        case WaitKind::RealSeconds:
            return Time::RealtimeSinceStartup() >= entry.resumeAt;
        case WaitKind::Routine:
            // An id that was erased, or 0, is not running either, so the wait cannot hang on a
            // routine that is gone.
            return !IsRunning(RoutineHandle(entry.wait.routine));
        // ResumeEndOfFrame does not ask Ready, so this wait can end in the same frame it began.
        case WaitKind::EndOfFrame:
            return false;
    }
    return false;
}

bool RoutineScheduler::OwnerCanRun(const Entry& entry) const {
    // The token is tested first because the owner pointer may dangle once the owner is destroyed.
    return entry.life->alive && entry.owner->Object().ActiveInHierarchy();
}

void RoutineScheduler::ResumeFrameWaits() {
    ++_depth;
    // Routines started during the pass are appended behind this count and wait for a later pass.
    // Indexing stays valid when the vector grows, and nothing is erased while _depth is above
    // zero.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *_entries[i];
        if (entry.finished || entry.wait.kind == WaitKind::EndOfFrame) continue;
        // Checked even when the wait is not over: an inactive owner ends the routine for good
        // instead of pausing it.
        if (!OwnerCanRun(entry)) {
            Finish(entry);
            continue;
        }
        if (Ready(entry)) Resume(entry);
    }
    --_depth;
    if (_depth == 0) Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++_depth;
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *_entries[i];
        if (entry.finished || entry.wait.kind != WaitKind::EndOfFrame) continue;
        if (!OwnerCanRun(entry)) {
            Finish(entry);
            continue;
        }
        Resume(entry);
    }
    --_depth;
    if (_depth == 0) Compact();
}

void RoutineScheduler::Finish(Entry& entry) {
    entry.finished = true;
    // Destroying a coroutine that is not suspended is undefined behaviour, so a running one is
    // left for Resume to finish.
    if (entry.running || !entry.handle) return;
    entry.handle.destroy();
    entry.handle = {};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Entry* e = FindEntry(handle.Id())) Finish(*e);
}

void RoutineScheduler::StopOwnedBy(const Component& owner) {
    for (auto& e : _entries)
        if (e->owner == &owner && !e->finished) Finish(*e);
}

void RoutineScheduler::StopAll() {
    for (auto& e : _entries)
        if (!e->finished) Finish(*e);
    if (_depth == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = FindEntry(handle.Id());
    return e && !e->finished;
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](auto& e) { return !e->finished; }));
}

// Callers must make sure _depth is 0, since the passes and Resume hold references to entries.
void RoutineScheduler::Compact() {
    std::erase_if(_entries,
                  [](const std::unique_ptr<Entry>& e) { return e->finished && !e->running && !e->handle; });
}

// Ids start at 1 and are not reused, so 0 or an old handle finds nothing.
RoutineScheduler::Entry* RoutineScheduler::FindEntry(uint64_t id) {
    for (auto& e : _entries)
        if (e->id == id) return e.get();
    return nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::FindEntry(uint64_t id) const {
    for (auto& e : _entries)
        if (e->id == id) return e.get();
    return nullptr;
}

}  // namespace Engine
