#pragma once
// Saves a PNG of the current frame, named with the screen size and the local date and time.
// A name already taken gets a counter ("..._2.png"): a photo never replaces another.

#include <ctime>
#include <filesystem>
#include <string>

#include "engine/core/Component.h"

class ScreenshotHandler : public Engine::Component {
public:
    // Bound to a UI control.
    void ScreenCap();
    // The file the next ScreenCap would write (the time read now).
    std::filesystem::path NextPath() const;
    // The same scheme for any prefix and folder (empty: the data folder's screenshots/); F12
    // uses it where no handler is in the scene.
    static std::filesystem::path PathFor(const std::string& prefix, const std::string& savePath);

    // name(WxH)D-M-YYYY_h-m-s.png, numbers without leading zeros.
    static std::string FileName(const std::string& prefix, int width, int height, const std::tm& local);

    void VisitFields(Engine::FieldVisitor& v) override;

private:
    std::string _screenshotName;
    // Empty: the data folder's screenshots/.
    std::string _screenshotSavePath;
};
