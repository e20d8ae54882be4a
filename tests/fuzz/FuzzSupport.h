#pragma once
// What the targets share: one data folder per process, quiet logs.

#include <filesystem>

namespace Fuzz {

// A fresh folder under the system's temporary folder, made the application's data folder on
// first use and removed when the process ends.
const std::filesystem::path& DataFolder();

}  // namespace Fuzz
