/*
 * Opens a hidden window for GL tests and remembers why the latest failed attempt went wrong, so
 * that a skipped or failed test can quote the reason.
 */
#include "tests/support/GlContext.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace TestSupport {

namespace {
// A local static, built on first use. A later successful open does not reset it.
std::string& ErrorText() {
    static std::string text = "no window was asked for";
    return text;
}
}  // namespace

bool InContinuousIntegration() {
    const char* value = std::getenv("CI");
    if (!value) return false;
    std::string v(value);
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
    // The text is lower case by now, so "FALSE" and "No" also count as unset.
    return !(v.empty() || v == "0" || v == "false" || v == "no");
}

std::unique_ptr<Engine::Window> OpenHiddenGlWindow(int width, int height) {
    Engine::WindowSettings settings;
    settings.hidden = true;
    settings.width = width;
    settings.height = height;
    std::string error;
    auto window = Engine::Window::Open(settings, error);
    if (!window) {
        ErrorText() = error;
        std::fprintf(stderr, "no GL context: %s\n", error.c_str());
    }
    return window;
}

const std::string& LastGlError() {
    return ErrorText();
}

}  // namespace TestSupport
