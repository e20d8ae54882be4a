#pragma once
// The running application: where its data lives and how it is asked to quit.

#include <filesystem>
#include <string>

namespace Engine {

class Application {
public:
    // The data folder: set by --data-dir, else $XDG_DATA_HOME/tallgrass, else
    // ~/.local/share/tallgrass. Created on first use.
    static const std::filesystem::path& DataPath();
    static void SetDataPath(std::filesystem::path path);
    // True when the run has no window (software renderer, scripted or autoplayed input).
    static bool IsHeadless();
    static void SetHeadless(bool headless);
    // Asks the runtime to quit at the end of the frame.
    static void Quit();
    static bool IsFocused();
    static void SetFocused(bool focused);
};

// Writes a whole file at once: to a temporary file beside it, flushed to disk, then renamed over
// the old one, so that a crash mid-write leaves the old content. Returns false (and logs) on failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

// True when path stays inside folder once both are made absolute and normal ("a/../../x" does not).
bool IsInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& path);

}  // namespace Engine
