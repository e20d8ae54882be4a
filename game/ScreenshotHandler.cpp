/*
 * Turns a name prefix, the current screen size and the local clock into a PNG path and passes it
 * to the engine's capture, with ScreenCap and outside callers sharing the one naming scheme in
 * PathFor.
 */
#include "game/ScreenshotHandler.h"

#include <fmt/format.h>
#include <ctime>

#include "engine/platform/Screenshot.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"

void ScreenshotHandler::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_screenshotName", _screenshotName);
    v.Field("_screenshotSavePath", _screenshotSavePath);
}

std::string ScreenshotHandler::FileName(const std::string& prefix, int width, int height, const std::tm& t) {
    // std::tm counts months from 0 and years from 1900: tm_mon 0 prints as 1 and tm_year 100 as
    // 2000.
    return fmt::format("{}({}x{}){}-{}-{}_{}-{}-{}.png", prefix, width, height, t.tm_mday, t.tm_mon + 1,
                       t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
}

std::filesystem::path ScreenshotHandler::NextPath() const {
    return PathFor(_screenshotName, _screenshotSavePath);
}

std::filesystem::path ScreenshotHandler::PathFor(const std::string& prefix, const std::string& savePath) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills a struct owned by this call, where std::localtime would hand back storage shared with
    // other callers.
    localtime_r(&now, &local);
    const std::filesystem::path folder =
        savePath.empty() ? Engine::ScreenshotFolder() : std::filesystem::path(savePath);
    // Joined by the platform's path rule: a backslash would be part of the name on Linux.
    return folder / FileName(prefix, Engine::Screen::Width(), Engine::Screen::Height(), local);
}

void ScreenshotHandler::ScreenCap() {
    Engine::ScreenCapture::CaptureScreenshot(NextPath());
}
