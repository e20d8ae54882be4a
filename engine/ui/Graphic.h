#pragma once
// Graphic: a visible UI element drawn by its canvas (an Image, a Text). Needs a RectTransform
// on the same object. A graphic with RaycastTarget on counts for pointer hit tests.

#include "engine/core/Component.h"
#include "engine/core/StructureStamp.h"
#include "engine/math/Types.h"

namespace Engine {

class GraphicsDevice;
class RectTransform;
class Canvas;
class Scene;

class Graphic : public Component {
public:
    void VisitFields(FieldVisitor& v) override;

    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    RectTransform* Rect() const;
    Canvas* GetCanvas() const;
    // Shown: enabled, on an active object, under an enabled canvas.
    bool IsShown() const;

    virtual void Draw(GraphicsDevice& device) = 0;

protected:
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}
    void Enabled() override;
    void Disabled() override;

private:
    Color _color = Colors::White;
    bool _raycastTarget;
    // Its rectangle and canvas, looked up again only when the scenes' structure has changed.
    mutable RectTransform* _rect = nullptr;
    mutable Canvas* _canvas = nullptr;
    mutable StructureStamp _linksStamp;
    void Link() const;
};

}  // namespace Engine
