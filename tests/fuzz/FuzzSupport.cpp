/*
 * The first call builds a static local whose constructor also redirects the engine's data path and
 * turns console logging off; later calls only return its path.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <fmt/format.h>
#include <unistd.h>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace Fuzz {

namespace {
struct Folder {
    std::filesystem::path path;
    Folder() {
        path = std::filesystem::temp_directory_path() / fmt::format("tallgrass-fuzz-{}", ::getpid());
        // Process ids are reused, so a killed run may have left files here.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        Engine::Application::SetDataPath(path);
        Engine::Log::SetConsoleEnabled(false);
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
}  // namespace

const std::filesystem::path& DataFolder() {
    static Folder folder;
    return folder.path;
}

}  // namespace Fuzz
