/*
 * Parses the command line and runs the app from inside the platform's start callback.
 */
#include "app/App.h"
#include "engine/platform/Platform.h"

int main(int argc, char** argv) {
    return Engine::Platform::Start(argc, argv, [](int count, char** args) {
        int exitCode = 0;
        auto options = App::ParseCommandLine(count, args, exitCode);
        // Without options nothing runs, and the code set by ParseCommandLine is returned.
        if (!options) return exitCode;
        return App::Run(*options);
    });
}
