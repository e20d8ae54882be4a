#include "toolkit/debug_utilities/FpsDisplay.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Time.h"

namespace Orlemby::DebugUtilities {

void FpsDisplay::Frame() {
    _deltaTime += (Engine::Time::UnscaledDeltaTime() - _deltaTime) * 0.1f;
}

std::optional<std::string> FpsDisplay::OnPrintMessage() {
    // Before any frame was measured the rate is unknown: show 0 rather than an infinity.
    const float rate = _deltaTime > 0 ? 1.0f / _deltaTime : 0.0f;
    const long rounded = std::isfinite(rate) && rate < 1e9f ? std::lround(rate) : 0;
    return fmt::format(fmt::runtime(FORMAT), rounded);
}

}  // namespace Orlemby::DebugUtilities
