/*
 * Raises the click event only while the button is interactable and active, and tests pixels
 * against the shown graphics on its object.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Button::Click() {
    if (_interactable && IsActiveAndEnabled()) _onClick.Invoke();
}

bool Button::HitTest(Vector2 pixel) const {
    if (!IsActiveAndEnabled()) return false;
    for (Graphic* g : Object().GetComponents<Graphic>())
        if (g->IsShown() && g->Rect()->ContainsScreenPoint(pixel)) return true;
    return false;
}

}  // namespace Engine
