#pragma once
// EventSystem: the scene's pointer router for UI. Each frame it finds the UI element under the
// pointer and turns a press and release on the same button into a click. It also answers
// whether a pointer position lies over UI (any shown graphic that is a raycast target).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/ui/Button.h"

namespace Engine {

class Graphic;

class EventSystem final : public Component {
public:
    // The event system of the active scene (or of the objects kept across loads), or nullptr.
    static EventSystem* Current();

    // Whether the mouse pointer (or the first finger, which drives it) is over a UI element.
    bool IsPointerOverGameObject() const;
    // The same for a finger by its id; only the first finger (0) is tracked, others read false.
    bool IsPointerOverGameObject(int fingerId) const;
    bool IsPointerOverUI(Vector2 pixel) const;
    // The topmost shown raycast-target graphic at a pixel, or nullptr.
    Graphic* RaycastTop(Vector2 pixel) const;

protected:
    void Frame() override;

private:
    Ref<Button> _pressed;
};

}  // namespace Engine
