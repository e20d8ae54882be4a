#pragma once
// Button: raises OnClick when the pointer goes down and comes up over it (on the same
// button). Clicks are found by the scene's EventSystem. Interactable off ignores the pointer.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"

namespace Engine {

class Graphic;

class Button final : public Component {
public:
    void VisitFields(FieldVisitor& v) override { v.Field("_interactable", _interactable); }

    // The authored click event: builders add the bound calls (GameManager::PlayAsSeeker, ...).
    Sink<> OnClick() { return _onClick; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    // Raises OnClick as a click would.
    void Click();
    // Whether a screen pixel lies on this button (its graphic's rectangle, shown).
    bool HitTest(Vector2 pixel) const;

private:
    Event<> _onClick;
    bool _interactable = true;
};

}  // namespace Engine
