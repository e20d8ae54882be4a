/*
 * Encodes RGBA pixels as PNG and writes them to disk in one of two ways. WritePng lets stb open
 * and overwrite the path itself; WriteNewPng encodes into memory first, then claims an unused name
 * with an exclusive create and writes the bytes to that descriptor. Both check the size and the
 * buffer before touching the disk, and both create the parent folder.
 */
#include "engine/platform/Screenshot.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace Engine {

namespace {
// Beyond this many files of one name something is wrong (a loop, a full folder): give up.
constexpr int MaxNumbered = 100000;

// A buffer longer than needed is accepted: 2x3 pixels take 24 bytes, so 24 or more pass. The sides
// are widened to size_t before multiplying, so the product is not computed in int.
bool SizeFits(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> rgba) {
    if (width > 0 && height > 0 &&
        rgba.size() >= static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return true;
    Log::Error(fmt::format("Can't write {}: no picture of {}x{} pixels", path.string(), width, height));
    return false;
}

// An error is ignored here: the write that follows then fails, and the caller logs that.
void MakeFolder(const std::filesystem::path& path) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
}

// The encoder hands its output to the callback, which appends it to the vector. A failed encoding
// leaves the vector empty, which is what WriteNewPng tests for.
std::vector<unsigned char> EncodePng(int width, int height, std::span<const uint8_t> rgba) {
    std::vector<unsigned char> bytes;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<unsigned char>*>(context);
            const auto* p = static_cast<const unsigned char*>(data);
            out->insert(out->end(), p, p + size);
        },
        &bytes, width, height, 4, rgba.data(), width * 4);
    return bytes;
}

bool WriteAll(int fd, const std::vector<unsigned char>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

bool WritePng(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> rgba) {
    if (!SizeFits(path, width, height, rgba)) return false;
    MakeFolder(path);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error(fmt::format("Can't write {}", path.string()));
        return false;
    }
    return true;
}

std::filesystem::path NumberedPath(const std::filesystem::path& path, int n) {
    if (n <= 1) return path;
    return path.parent_path() / fmt::format("{}_{}{}", path.stem().string(), n, path.extension().string());
}

std::optional<std::filesystem::path> WriteNewPng(const std::filesystem::path& path, int width, int height,
                                                 std::span<const uint8_t> rgba) {
    if (!SizeFits(path, width, height, rgba)) return std::nullopt;
    const std::vector<unsigned char> bytes = EncodePng(width, height, rgba);
    if (bytes.empty()) {
        Log::Error(fmt::format("Can't write {}: the picture could not be encoded", path.string()));
        return std::nullopt;
    }
    MakeFolder(path);
    for (int n = 1; n <= MaxNumbered; ++n) {
        const std::filesystem::path candidate = NumberedPath(path, n);
        // The test for an existing file and the creation are one step. Only EEXIST moves on to the
        // next number; any other error ends the search.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            Log::Error(fmt::format("Can't write {}: {}", candidate.string(), std::strerror(errno)));
            return std::nullopt;
        }
        const bool written = WriteAll(fd, bytes);
        // Closed even after a failed write, and a failing close counts too, since some file
        // systems report a write error only then.
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            Log::Error(fmt::format("Can't write {}: {}", candidate.string(), std::strerror(errno)));
            std::error_code ec;
            // Removes the partial picture; the exclusive create means it is this call's own file.
            std::filesystem::remove(candidate, ec);
            return std::nullopt;
        }
        return candidate;
    }
    Log::Error(
        fmt::format("Can't write {}: {} files of that name exist already", path.string(), MaxNumbered));
    return std::nullopt;
}

bool IsPngPath(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

void MakeOpaque(std::span<uint8_t> rgba) {
    // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on; an empty span is left as it
    // is.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

std::filesystem::path ScreenshotFolder() {
    return Application::DataPath() / "screenshots";
}

}  // namespace Engine
