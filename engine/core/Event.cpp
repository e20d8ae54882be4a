/*
 * Logs a failed handler's message and returns, so the raise can continue.
 */
#include "engine/core/Event.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Engine::detail {

void ReportHandlerError(const char* what) {
    Log::Error(fmt::format("An event handler failed: {}", what));
}

}  // namespace Engine::detail
