// The window a player drags about: its title, and a smallest size the UI is laid out for.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/platform/Window.h"
#include "tests/support/GlContext.h"

namespace {

TEST(Window, KeepsItsMinimumSizeAndTakesANewTitle) {
    std::string error;
    Engine::WindowSettings settings;
    settings.hidden = true;
    settings.title = "Tallgrass: grass demo";
    settings.minWidth = 360;
    settings.minHeight = 540;
    auto window = Engine::Window::Open(settings, error);
    if (!window) std::fprintf(stderr, "no window: %s\n", error.c_str());
    TALLGRASS_REQUIRE_GL(window != nullptr);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(window->Handle())), "Tallgrass: grass demo");
    window->SetTitle("Tallgrass");
    EXPECT_EQ(std::string(SDL_GetWindowTitle(window->Handle())), "Tallgrass");

    int minW = 0, minH = 0;
    SDL_GetWindowMinimumSize(window->Handle(), &minW, &minH);
    EXPECT_EQ(minW, 360);
    EXPECT_EQ(minH, 540);
    // The 60 x 60 a player could once drag it to is held at the minimum.
    SDL_SetWindowSize(window->Handle(), 60, 60);
    const Engine::Vector2Int size = window->Size();
    EXPECT_GE(size.x, 360);
    EXPECT_GE(size.y, 540);
    // Landscape at the smallest supported height stays possible.
    SDL_SetWindowSize(window->Handle(), 960, 540);
    EXPECT_EQ(window->Size(), Engine::Vector2Int(960, 540));
}

}  // namespace
