/*
 * Lets tests check the order of component hooks: each override passes its name to one function,
 * which appends a line to a journal the test supplies. Recorders given the same journal show their
 * order across objects.
 */
#pragma once
// A component that writes every hook it receives into a shared journal as "<object>.<hook>".

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace TestSupport {

using Journal = std::vector<std::string>;

class Recorder : public Engine::Component {
public:
    Recorder() = default;
    explicit Recorder(Journal& journal) : _journal(&journal) {}
    void SetJournal(Journal& journal) { _journal = &journal; }

protected:
    void Created() override { Note("Created"); }
    void Enabled() override { Note("Enabled"); }
    void Disabled() override { Note("Disabled"); }
    void FirstFrame() override { Note("FirstFrame"); }
    void Frame() override { Note("Frame"); }
    void LateFrame() override { Note("LateFrame"); }
    void PhysicsStep() override { Note("PhysicsStep"); }
    void Destroyed() override { Note("Destroyed"); }
    void Quitting() override { Note("Quitting"); }
    void DrawGui() override { Note("DrawGui"); }

    void Note(const char* hook) {
        // Without a journal hooks are dropped, so a default-built recorder can run before
        // SetJournal.
        if (_journal) _journal->push_back(Name() + "." + hook);
    }

private:
    // Borrowed: the journal must stay alive for as long as hooks can arrive.
    Journal* _journal = nullptr;
};

}  // namespace TestSupport
