/*
 * Parses the command line and, unless parsing yields no options, runs the app.
 */
#include "app/App.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = App::ParseCommandLine(argc, argv, exitCode);
    if (!options) return exitCode;
    return App::Run(*options);
}
