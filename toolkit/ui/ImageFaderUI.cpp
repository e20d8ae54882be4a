/*
 * Blends an image's colour over time: FadeIn and FadeOut hand Begin the same two colours in
 * opposite order, and Frame advances the blend until its time is up.
 */
#include "toolkit/ui/ImageFaderUI.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"

namespace Orlemby::UI {

void ImageFaderUI::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_startColor", _startColor);
    v.Field("_endColor", _endColor);
    v.Field("_seconds", _seconds);
}

void ImageFaderUI::Created() {
    _image.Reset(GetComponent<Engine::Image>());
}

void ImageFaderUI::FadeIn() {
    Begin(_startColor, _endColor);
}
void ImageFaderUI::FadeOut() {
    Begin(_endColor, _startColor);
}

void ImageFaderUI::Begin(Engine::Color from, Engine::Color to) {
    _start = from;
    _end = to;
    _timePassed = 0;
    _lerping = true;
}

void ImageFaderUI::Frame() {
    if (!_lerping) return;
    _timePassed += Engine::Time::DeltaTime();
    // A zero length finishes on the first frame instead of dividing by zero.
    const float t = _seconds > 0 ? Engine::Math::Clamp01(_timePassed / _seconds) : 1.0f;
    // With 0.1 seconds and 0.025 passed, t is 0.25. Without an image only the colour write is
    // skipped; the timer still runs out.
    if (Engine::Image* image = _image.Get()) image->SetColor(Engine::Math::Lerp(_start, _end, t));
    if (t >= 1) _lerping = false;
}

}  // namespace Orlemby::UI
