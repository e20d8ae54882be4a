#pragma once
// The fuzz targets: each takes one input as the bytes of a file from disk and must neither
// crash nor let anything but the loader's own error type escape. libFuzzer drives them in the
// fuzz build (FuzzMain.cpp); the corpus replay test drives them in the ordinary one.

#include <cstddef>
#include <cstdint>

namespace Fuzz {

// A preferences file, read and then written back after a win.
int Prefs(const uint8_t* data, size_t size);
// A map file.
int MapFile(const uint8_t* data, size_t size);
// Level files: the world first, then the files it may name, parted by a line "---" (see the
// target for their names).
int LevelFile(const uint8_t* data, size_t size);
// A saved object: a whole file when the input starts with the file's magic ("ORLS"), else a
// payload that the target wraps in a well-formed header (a checksum is no defence against a
// crafted file).
int SavedObject(const uint8_t* data, size_t size);

struct Target {
    const char* name;  // its corpus folder, tests/fuzz/corpus/<name>
    int (*run)(const uint8_t*, size_t);
};
inline constexpr Target kTargets[] = {
    {"prefs", Prefs}, {"map_file", MapFile}, {"level_file", LevelFile}, {"saved_object", SavedObject}};

}  // namespace Fuzz
