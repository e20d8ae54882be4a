/*
 * Registers graphics with their scene's UiSystem, finds the rectangle and canvas each one depends
 * on, and draws images and texts. Enabling adds a graphic to the register and disabling takes it
 * out. Rect, GetCanvas and IsShown go through Link, which searches the hierarchy only when its
 * stamp no longer holds.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Scene.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

void Graphic::VisitFields(FieldVisitor& v) {
    v.Field("_color", _color);
    v.Field("_raycastTarget", _raycastTarget);
}

void Graphic::Enabled() {
    UiSystem::Register(*this);
}

void Graphic::Disabled() {
    UiSystem::Unregister(*this);
}

void Graphic::Link() const {
    // The walk below starts at the graphic's own object, so a canvas there wins over one further
    // up. Null results are stamped too and stand until the stamp lapses.
    if (_linksStamp.Holds(*this)) return;
    _rect = GetComponent<RectTransform>();
    _canvas = nullptr;
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->Object().GetComponent<Canvas>()) {
            _canvas = c;
            break;
        }
    _linksStamp.Stamp(*this);
}

RectTransform* Graphic::Rect() const {
    Link();
    return _rect;
}

Canvas* Graphic::GetCanvas() const {
    Link();
    return _canvas;
}

bool Graphic::IsShown() const {
    if (!IsActiveAndEnabled()) return false;
    const Canvas* canvas = GetCanvas();
    return canvas && canvas->IsActiveAndEnabled() && Rect();
}

void Image::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("_texture", _texture);
}

void Image::Draw(GraphicsDevice& device) {
    RectTransform* rect = Rect();
    if (!rect) return;
    device.DrawRect(rect->ScreenRect(), GetColor(), _texture.get());
}

void Text::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("_text", _text);
    v.Field("_fontSize", _fontSize);
    v.Field("_alignment", _alignment);
}

void Text::Draw(GraphicsDevice& device) {
    RectTransform* rect = Rect();
    Canvas* canvas = GetCanvas();
    if (!rect || !canvas || _text.empty()) return;
    // ScreenRect is in pixels but the font size is in canvas units, hence the scale: 48 at a
    // factor of 0.5 is drawn at 24 pixels.
    Font::Default().Draw(device, _text, static_cast<float>(_fontSize) * canvas->ScaleFactor(),
                         rect->ScreenRect(), _alignment, GetColor());
}

}  // namespace Engine
