#pragma once
// Fades the graphic on its own scene object (the hint's text or its backing) out once it has been
// on screen for a while: a hint the player has read should not sit over the field for the whole
// match. Counts scaled time while the graphic's canvas shows, so a paused game keeps the hint
// where it was.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

class HintFade : public Engine::Component {
public:
    // 1 while the hint is fully shown, 0 once it has faded.
    float Opacity() const { return _opacity; }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void Frame() override;

private:
    float _holdSeconds = 4;  // fully shown, seconds (0 or more)
    float _fadeSeconds = 1;  // from shown to gone, seconds (0 or more)
    float _shownSeconds = 0;
    float _opacity = 1;
    float _alpha = 1;  // the graphic's authored alpha
    Engine::Ref<Engine::Graphic> _graphic;
};
