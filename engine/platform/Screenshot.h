#pragma once
// Writing pictures to PNG files (stb_image_write).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace Engine {

// Writes RGBA8 pixels, rows from the top, as a PNG, replacing what the path held. Creates the
// folder if needed. Logs and returns false on failure (bad size, short buffer, unwritable path).
bool WritePng(const std::filesystem::path& path, int width, int height,
              std::span<const uint8_t> rgbaTopFirst);

// Like WritePng, but never replaces a file: when the path is taken the name gets a counter
// before its extension ("shot.png", then "shot_2.png", "shot_3.png", ...). The file is created
// exclusively, so two captures in the same second (or two instances) never share a name.
// Returns the path written, or nothing (logged) on failure.
std::optional<std::filesystem::path> WriteNewPng(const std::filesystem::path& path, int width, int height,
                                                 std::span<const uint8_t> rgbaTopFirst);

// The n-th name of WriteNewPng's sequence: the path itself for n <= 1, else "<stem>_<n><ext>".
std::filesystem::path NumberedPath(const std::filesystem::path& path, int n);

// True for the one format pictures are written in: an extension ".png" in any case.
bool IsPngPath(const std::filesystem::path& path);

// Sets every pixel's alpha to 255: a capture of the screen is opaque whatever the blending
// left in the back buffer's alpha channel.
void MakeOpaque(std::span<uint8_t> rgba);

// The folder screenshots go to: <data>/screenshots.
std::filesystem::path ScreenshotFolder();

}  // namespace Engine
