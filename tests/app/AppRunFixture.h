#pragma once
// Runs through the command line's own entry point (App::Run), each test in a fresh data folder,
// with the run's standard output and error captured.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/App.h"
#include "tests/support/SceneTest.h"

namespace TestSupport {

// The per-match and summary lines of a run's output, in their order.
inline std::string MatchLines(const std::string& out) {
    std::istringstream in(out);
    std::string lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("match ", 0) == 0 || line.rfind("summary ", 0) == 0) lines += line + "\n";
    return lines;
}

class AppRunTest : public ::testing::Test {
protected:
    ~AppRunTest() override { App::SetCurrentOptions({}); }

    // A path in this test's data folder.
    std::string File(const std::string& name) const { return (_data.Path() / name).string(); }
    const std::filesystem::path& DataDir() const { return _data.Path(); }
    // The run's standard output, and its exit status in `status`.
    std::string Run(const App::Options& options, int& status) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        status = App::Run(options);
        _stderr = testing::internal::GetCapturedStderr();
        return testing::internal::GetCapturedStdout();
    }
    const std::string& Stderr() const { return _stderr; }

private:
    TempDir _data;
    std::string _stderr;
};

}  // namespace TestSupport
