#pragma once
// Keeps the routines that components started and resumes them in their slots of the frame:
// delays and next-frame waits after the Frame hooks, end-of-frame waits after rendering.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine to its first wait and keeps it if it has not finished.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopOwnedBy(const Component& owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    // Slot 5: next-frame waits, delays and finished nested routines.
    void ResumeFrameWaits();
    // Slot 9: end-of-frame waits.
    void ResumeEndOfFrame();

private:
    struct Entry {
        uint64_t id = 0;
        Routine::Handle handle;
        Component* owner = nullptr;
        std::shared_ptr<LifeToken> life;
        WaitRequest wait;
        int waitFrame = 0;
        double resumeAt = 0;
        bool running = false;  // inside resume(): stopping defers the destroy
        bool finished = false;
    };

    void Resume(Entry& entry);
    void Arm(Entry& entry);
    bool Ready(const Entry& entry) const;
    bool OwnerCanRun(const Entry& entry) const;
    void Finish(Entry& entry);
    void Compact();
    Entry* FindEntry(uint64_t id);
    const Entry* FindEntry(uint64_t id) const;

    std::vector<std::unique_ptr<Entry>> _entries;
    uint64_t _nextId = 1;
    int _depth = 0;  // nested resume passes; compaction waits for the outermost
};

}  // namespace Engine
