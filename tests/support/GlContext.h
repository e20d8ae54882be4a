#pragma once
// GL tests need a GL context: an EGL surface under SDL_VIDEODRIVER=offscreen, which TestMain
// selects. Where none can be made they are skipped, except in CI (the CI variable set, as CI
// services and .ci/run do), where a missing context fails them: CI must never lose the GL tests
// without a word.
//
//     void SetUp() override {
//         TALLGRASS_REQUIRE_GL(SharedWindow() != nullptr);
//         ...
//     }

#include <gtest/gtest.h>
#include <memory>

#include "engine/platform/Window.h"

namespace TestSupport {

// True when the CI variable is set to anything but "", "0", "false" or "no".
bool InContinuousIntegration();

// A hidden window whose GL context is current, or nullptr with the reason on stderr and in
// LastGlError().
std::unique_ptr<Engine::Window> OpenHiddenGlWindow(int width = Engine::WindowSettings{}.width,
                                                   int height = Engine::WindowSettings{}.height);
const std::string& LastGlError();

}  // namespace TestSupport

// Skips the current test (from its body or SetUp) when haveGl is false; fails it in CI.
#define TALLGRASS_REQUIRE_GL(haveGl)                                        \
    do {                                                                    \
        if (!(haveGl)) {                                                    \
            if (::TestSupport::InContinuousIntegration())                   \
                FAIL() << "no GL context (" << ::TestSupport::LastGlError() \
                       << "); CI is set, so the GL tests must run";         \
            GTEST_SKIP() << "no GL context on this machine";                \
        }                                                                   \
    } while (false)
