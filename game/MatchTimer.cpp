/*
 * Runs the countdown from seeker state events: a change to Seeking refills and starts it, Frame
 * drains it and writes the label, and reaching zero stops it. Created subscribes and Destroyed
 * unsubscribes, so the two must stay paired. The _counting flag alone decides whether Frame does
 * anything.
 */
#include "game/MatchTimer.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Time.h"
#include "game/Seeker.h"

namespace {
// Truncation toward zero that stays defined for values an int cannot hold.
int TruncateToInt(float v) {
    if (std::isnan(v)) return 0;
    const float t = std::trunc(v);
    // INT_MAX as a float rounds up to 2147483648, so >= catches the first value the cast could not
    // hold.
    if (t >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}
}  // namespace

void MatchTimer::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_text", _text);
    v.Field("_timerTextContainer", _timerTextContainer);
    v.Field("_matchSeconds", _matchSeconds);
}

void MatchTimer::Created() {
    Seeker::OnStaticStateChanged().Add(this, &MatchTimer::OnSeekerStateChanged);
    ShowContainer(false);
}

void MatchTimer::Destroyed() {
    Seeker::OnStaticStateChanged().Remove(this, &MatchTimer::OnSeekerStateChanged);
}

void MatchTimer::Stop(bool hide) {
    _counting = false;
    if (hide) ShowContainer(false);
}

void MatchTimer::OnSeekerStateChanged(SeekerState state) {
    if (state != SeekerState::Seeking) return;
    ShowContainer(true);
    _counting = true;
    _remainingSeconds = _matchSeconds;
}

void MatchTimer::Frame() {
    if (!_counting) return;
    _remainingSeconds -= Engine::Time::DeltaTime();
    // Written before the end check; 29.9 shows as 29, and the whole last second as 0.
    if (auto* label = _text.Get()) label->SetText(std::to_string(TruncateToInt(_remainingSeconds)));
    if (_remainingSeconds <= 0) {
        _timeIsUp = true;
        _counting = false;
        ShowContainer(false);
    }
}

void MatchTimer::ShowContainer(bool show) {
    if (auto* container = _timerTextContainer.Get()) container->SetActive(show);
}
