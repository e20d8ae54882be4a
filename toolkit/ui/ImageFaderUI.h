#pragma once
// Fades the colour of the UI image on its own scene object between two authored colours, in
// scaled frame time.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

#include "engine/ui/Image.h"

namespace Orlemby::UI {

class ImageFaderUI : public Engine::Component {
public:
    // From the start colour to the end colour; a fade that is running restarts from its start.
    void FadeIn();
    void FadeOut();

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void Frame() override;

private:
    void Begin(Engine::Color from, Engine::Color to);

    Engine::Color _startColor{0, 0, 0, 1};
    Engine::Color _endColor{0, 0, 0, 1};
    float _seconds = 0.1f;
    Engine::Ref<Engine::Image> _image;
    bool _lerping = false;
    Engine::Color _start{0, 0, 0, 1};
    Engine::Color _end{0, 0, 0, 1};
    float _timePassed = 0;
};

}  // namespace Orlemby::UI
