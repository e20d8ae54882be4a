#pragma once
// The match clock: starts when any seeker begins seeking, counts the match down once per frame
// in whole seconds on its label, and raises TimeIsUp when it runs out.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/SeekerState.h"

class MatchTimer : public Engine::Component {
public:
    float RemainingSeconds() const { return _remainingSeconds; }
    bool TimeIsUp() const { return _timeIsUp; }
    // Stops the count; with hide also hides the display. The seconds and TimeIsUp stay.
    void Stop(bool hide);

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void Frame() override;
    void Destroyed() override;

private:
    void OnSeekerStateChanged(SeekerState state);
    void ShowContainer(bool show);

    Engine::Ref<Engine::Text> _text;
    Engine::Ref<Engine::SceneObject> _timerTextContainer;
    float _matchSeconds = 30;
    float _remainingSeconds = 0;
    bool _timeIsUp = false;
    bool _counting = false;
};
