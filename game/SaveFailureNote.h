#pragma once
// A short note at the top of the screen when the data folder can't be written, so the player
// knows their progress is not being kept. It shows the application's note for a few seconds
// the first time there is one, once per run however often the scene reloads.

#include "engine/core/Component.h"

class SaveFailureNote : public Engine::Component {
public:
    // Whether the note was drawn in the last GUI pass.
    bool Shown() const { return _shown; }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void DrawGui() override;

private:
    float _seconds = 8.0f;  // how long the note stays, in real time
    bool _shown = false;
};
