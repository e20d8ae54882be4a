/*
 * Scales the graphic's starting alpha by an opacity derived from the time shown.
 */
#include "game/HintFade.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

void HintFade::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_holdSeconds", _holdSeconds);
    v.Field("_fadeSeconds", _fadeSeconds);
}

void HintFade::Created() {
    _holdSeconds = std::max(0.0f, _holdSeconds);
    _fadeSeconds = std::max(0.0f, _fadeSeconds);
    _graphic.Reset(GetComponent<Engine::Graphic>());
    if (_graphic) _alpha = _graphic->GetColor().a;
}

void HintFade::Frame() {
    Engine::Graphic* graphic = _graphic.Get();
    const Engine::Canvas* canvas = graphic ? graphic->GetCanvas() : nullptr;
    if (!graphic || !canvas || !canvas->IsEnabled()) return;
    _shownSeconds += Engine::Time::DeltaTime();
    const float past = _shownSeconds - _holdSeconds;
    // With the default 4 s hold and 1 s fade, 4.25 s gives 1 - 0.25 = 0.75. A zero fade time skips
    // the division and cuts from 1 to 0 when the hold ends.
    _opacity = _fadeSeconds > 0 ? 1 - std::clamp(past / _fadeSeconds, 0.0f, 1.0f) : (past >= 0 ? 0.0f : 1.0f);
    Engine::Color color = graphic->GetColor();
    color.a = _alpha * _opacity;
    graphic->SetColor(color);
}
