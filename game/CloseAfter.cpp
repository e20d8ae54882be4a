/*
 * An armed flag gates a per-frame time count; reaching the limit clears the flag and deactivates
 * the object.
 */
#include "game/CloseAfter.h"

#include "engine/core/Time.h"

void CloseAfter::CloseAfterSeconds(float seconds) {
    _closing = true;
    _seconds = seconds;
}

void CloseAfter::Frame() {
    if (!_closing) return;
    _secondsPassed += Engine::Time::DeltaTime();
    if (_secondsPassed >= _seconds) {
        _closing = false;
        Object().SetActive(false);
    }
}
