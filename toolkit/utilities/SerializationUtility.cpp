/*
 * Wraps an already serialised payload in a checked header and unwraps it again. Saving resolves
 * the name with PathOf, then Write builds header and payload in one string and hands it to an
 * atomic file write. Loading takes the same path through Read, which tests the header field by
 * field before it gives the payload back. Failed saves throw, while failed reads return a reason
 * that the caller can pass to Warn.
 */
#include "toolkit/utilities/SerializationUtility.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/RegularFile.h"

namespace Orlemby::Utilities {

namespace {

// File layout: magic, format version, payload length, FNV-1a of the payload, payload.
constexpr std::array<char, 4> kMagic{'O', 'R', 'L', 'S'};
// Read accepts this value alone, so raising it makes every file saved before unreadable.
constexpr uint32_t kVersion = 1;
// The fields start at offsets 0, 4, 8 and 16 and the payload at 24; Read repeats these offsets as
// literals, so change both together.
constexpr size_t kHeaderSize = 4 + 4 + 8 + 8;
// Saved objects are settings and progress; this bounds what reading one may take.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

uint64_t Checksum(std::string_view bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        // Without the cast, a byte from 0x80 up would sign-extend where char is signed and change
        // the hash between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

void PutLittleEndian(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Does no bounds check of its own: at + bytes must not exceed in.size().
uint64_t GetLittleEndian(std::string_view in, size_t at, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return value;
}

}  // namespace

std::filesystem::path SerializationUtility::PathOf(const std::string& fileName) {
    const std::filesystem::path& folder = Engine::Application::DataPath();
    if (fileName.empty() || !Engine::IsInsideFolder(folder, fileName))
        throw std::invalid_argument(fmt::format("File name '{}' is not inside the data folder.", fileName));
    return folder / fileName;
}

void SerializationUtility::Write(const std::filesystem::path& path, const std::string& fileName,
                                 const std::string& payload) {
    std::string file(kMagic.begin(), kMagic.end());
    file.reserve(kHeaderSize + payload.size());
    PutLittleEndian(file, kVersion, 4);
    PutLittleEndian(file, payload.size(), 8);
    PutLittleEndian(file, Checksum(payload), 8);
    file += payload;
    if (!Engine::WriteFileAtomically(path, file))
        throw std::runtime_error(fmt::format("Can't save '{}' in the data folder.", fileName));
}

bool SerializationUtility::Read(const std::filesystem::path& path, std::string& payload, std::string& error) {
    const Engine::FileText read = Engine::ReadWholeFile(path, kMaxFileBytes);
    if (read.tooLarge) {
        error = fmt::format("larger than {} bytes", kMaxFileBytes);
        return false;
    }
    if (!read) {
        error = read.opened ? "the file can't be read" : "the file can't be opened";
        return false;
    }
    const std::string& file = read.text;
    // The size test comes first because the comparison, the fixed offsets and the subtraction
    // below all rely on a full header.
    if (file.size() < kHeaderSize || !std::equal(kMagic.begin(), kMagic.end(), file.begin())) {
        error = "not a saved object";
        return false;
    }
    if (GetLittleEndian(file, 4, 4) != kVersion) {
        error = "saved in an unknown format version";
        return false;
    }
    const uint64_t length = GetLittleEndian(file, 8, 8);
    // A 30-byte file, for example, must declare a length of 6.
    if (length != file.size() - kHeaderSize) {
        error = "the file is truncated or too long";
        return false;
    }
    const std::string_view body(file.data() + kHeaderSize, file.size() - kHeaderSize);
    if (Checksum(body) != GetLittleEndian(file, 16, 8)) {
        error = "the file is damaged";
        return false;
    }
    // Reached only after every check, so a failed read leaves the caller's payload unchanged.
    payload.assign(body);
    return true;
}

void SerializationUtility::Warn(const std::string& fileName, const std::string& error) {
    Engine::Log::Warning(fmt::format("Can't load '{}': {}", fileName, error));
}

}  // namespace Orlemby::Utilities
