#pragma once
// The frame rate, smoothed over recent frames and unaffected by the game's time scale.

#include "toolkit/debug_utilities/LabelGUI.h"

namespace Orlemby::DebugUtilities {

class FpsDisplay : public LabelGUI {
public:
    // "FPS: " and the rate rounded to a whole number.
    static constexpr const char* FORMAT = "FPS: {0}";

    float SmoothedDeltaTime() const { return _deltaTime; }

protected:
    void Frame() override;
    std::optional<std::string> OnPrintMessage() override;

private:
    float _deltaTime = 0;
};

}  // namespace Orlemby::DebugUtilities
