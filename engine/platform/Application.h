#pragma once
// The running application: where its data lives and how it is asked to quit.

#include <filesystem>
#include <string>
#include <string_view>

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
    // Makes the data folder and checks that a file can be written there; a failure is reported
    // as a save failure. Called once at start, so the player hears of it before any match.
    static bool CheckDataFolder();
    // Makes this run the one that keeps its progress in the data folder while it lasts, so that
    // two runs never overwrite each other's level counter or settings: a lock on
    // "tallgrass.lock" there, which the sweep's forked workers share. False, with the message
    // for the player in `why`, when another run holds it. Once claimed, the temporary files a
    // crashed run left beside its saves are removed. True without a lock when the folder can't
    // be written at all (CheckDataFolder reports that, and nothing is kept).
    static bool ClaimDataFolder(std::string& why);
    // Something meant to be kept in the data folder (progress, settings, analytics) could not
    // be written. The first failure is logged as an error and noted for the window; a headless
    // run then exits with a non-zero status. Later failures are only counted.
    static void ReportSaveFailure(const std::filesystem::path& path, std::string_view reason);
    static bool SaveFailed();
    // A failure already told elsewhere (a sweep's worker process logged its own): counted only.
    static void CountSaveFailure();
    // The short text the window shows after the first failure; empty before.
    static const std::string& SaveFailureNote();
    // Forgets reported failures (tests; a new data folder).
    static void ClearSaveFailure();
    static bool IsFocused();
    static void SetFocused(bool focused);
};

// Writes a whole file at once: to a temporary file of its own beside it (a new name, created
// exclusively and never through a symlink, so neither a planted link nor a second instance can
// share it), flushed to disk, renamed over the old one, and the folder flushed too, so a crash
// at any point leaves the old content or the new. Returns false on failure, which is logged and
// reported as a save failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

// True when path stays inside folder once both are made absolute and normal ("a/../../x" does not).
bool IsInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& path);

}  // namespace Engine
