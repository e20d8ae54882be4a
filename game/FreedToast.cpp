/*
 * Watches a list of hiders for the change from caught to free and shows a timed message about it.
 * Frame compares each hider with the state kept in _watched, fills the label, opens the box and
 * sets _hideAt, then closes the box once that time has come.
 */
#include "game/FreedToast.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Hider.h"
#include "game/NameLabel.h"
#include "game/Seeker.h"

void FreedToast::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_box", _box);
    v.Field("_label", _label);
    v.Field("_manager", _manager);
    v.Field("_hiders", _hiders);
    v.Field("_showSeconds", _showSeconds);
}

bool FreedToast::Shown() const {
    const Engine::SceneObject* box = _box.Get();
    return box && box->ActiveSelf();
}

void FreedToast::Frame() {
    // The copy starts from each hider's present state, so filling it never counts as a release.
    if (_watched.size() != _hiders.size()) {
        _watched.clear();
        for (const auto& ref : _hiders) _watched.push_back({ref, ref && ref->Caught()});
    }
    const GameManager* manager = _manager.Get();
    const bool running =
        Seeker::Active() && !GameManager::PlayerIsSeeking() && manager && !manager->IsGameOver();
    for (Watched& w : _watched) {
        const Hider* hider = w.hider.Get();
        if (!hider) continue;
        const bool freed = w.caught && !hider->Caught();
        // Stored before the running test, so that a release outside a running match is not
        // announced later.
        w.caught = hider->Caught();
        if (!freed || !running) continue;
        const NameLabel* name = hider->GetComponent<NameLabel>();
        _message =
            fmt::format(fmt::runtime(kFreedFormat), name && !name->Text().empty() ? name->Text() : "A hider");
        if (Engine::Text* label = _label.Get()) label->SetText(_message);
        if (Engine::SceneObject* box = _box.Get()) box->SetActive(true);
        // Each release restarts the wait; of several in one frame, the last in the list is named.
        _hideAt = Engine::Time::TimeSinceStart() + _showSeconds;
    }
    if (Engine::SceneObject* box = _box.Get();
        box && box->ActiveSelf() && Engine::Time::TimeSinceStart() >= _hideAt)
        box->SetActive(false);
}
