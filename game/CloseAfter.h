#pragma once
// Deactivates its own scene object a number of seconds (scaled game time) after it is asked to.

#include "engine/core/Component.h"

class CloseAfter : public Engine::Component {
public:
    // The count is not reset: only the first countdown is measured from its call.
    void CloseAfterSeconds(float seconds);

protected:
    void Frame() override;

private:
    bool _closing = false;
    float _secondsPassed = 0;
    float _seconds = 0;
};
