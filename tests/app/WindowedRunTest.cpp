// The windowed run under a window manager that takes the focus away (or never gives it): a
// script's run still ends after its frames, and a player's game still pauses in the background.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/App.h"
#include "tests/app/AppRunFixture.h"
#include "tests/support/GlContext.h"

namespace {

// Once the run's window is shown, the window manager gives it the focus and takes it away
// again, as a second window or a moved pointer does under Xvfb.
int FocusTakenAway(void*, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT || event->window.event != SDL_WINDOWEVENT_SHOWN) return 0;
    for (const auto what : {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST}) {
        SDL_Event focus{};
        focus.type = SDL_WINDOWEVENT;
        focus.window.windowID = event->window.windowID;
        focus.window.event = static_cast<Uint8>(what);
        SDL_PushEvent(&focus);
    }
    return 0;
}

struct WindowedCase {
    const char* name;
    bool autoplay;
    bool focusTakenAway;
    bool pauseWindowOpens;  // the recording marks frames that came after a background pause
};

void PrintTo(const WindowedCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowedRunTest : public TestSupport::AppRunTest, public ::testing::WithParamInterface<WindowedCase> {};

TEST_P(WindowedRunTest, EndsAfterItsFramesAndPausesOnlyAPlayersGame) {
    const WindowedCase& c = GetParam();
    {
        auto probe = TestSupport::OpenHiddenGlWindow();
        TALLGRASS_REQUIRE_GL(probe != nullptr);
    }
    App::Options options;
    options.autoplay = c.autoplay;
    options.role = "seeker";
    options.frames = 40;
    options.seed = 7;
    options.dataDir = DataDir().string();
    options.record = File("run.rec");

    // Were the run to wait for the focus, this closes its window; the time below tells.
    std::atomic<bool> done = false;
    std::thread watchdog([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (done) return;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    if (c.focusTakenAway) SDL_AddEventWatch(FocusTakenAway, nullptr);
    const auto start = std::chrono::steady_clock::now();
    int status = -1;
    const std::string out = Run(options, status);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (c.focusTakenAway) SDL_DelEventWatch(FocusTakenAway, nullptr);
    done = true;
    watchdog.join();

    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("windowed: ran 40 frames"), std::string::npos) << out;
    // 40 frames at the 60 fps cap, with the first frame's shaders: well under the watchdog.
    EXPECT_LT(seconds, 20.0);
    std::ifstream recording(options.record);
    std::stringstream text;
    text << recording.rdbuf();
    EXPECT_EQ(text.str().find("\"pause\":1") != std::string::npos, c.pauseWindowOpens);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WindowedRunTest,
    ::testing::Values(
        // The built-in player has nobody at the keys to come back: the background never pauses it.
        WindowedCase{"AutoplayLosesTheFocus", true, true, false},
        // A player's game pauses in the background; a --frames run's frames still keep coming.
        WindowedCase{"PlayerLosesTheFocus", false, true, true},
        // Without a window manager the window may never get the focus: that is no pause.
        WindowedCase{"NeverFocused", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
