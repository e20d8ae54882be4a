#pragma once
// Opening the files a player or a script names (preferences, analytics, recordings, reports)
// without ever blocking: a FIFO in a file's place would block the open until someone opens
// its other end, and a device would be read for ever, so only regular files are opened. Every
// failure carries its cause in words ("no folder /x", "a FIFO, not a regular file", "Permission
// denied").

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

namespace Engine {

struct OpenedFile {
    int fd = -1;         // open (close-on-exec, blocking) when the file is a regular one
    int error = 0;       // errno of the failed open; 0 when the path is there but not a regular file
    std::string reason;  // why it failed, for a message
    explicit operator bool() const { return fd >= 0; }
};

// Opens path with these open(2) flags (O_CREAT, O_APPEND, O_TRUNC and the access mode are
// honoured; O_TRUNC only once the file is known to be a regular one).
OpenedFile OpenRegularFile(const std::filesystem::path& path, int flags, mode_t mode = 0644);

// What path is when it is there but is not a regular file ("a folder", "a FIFO", ...), else
// empty. Links are followed.
std::string NotRegularFile(const std::filesystem::path& path);

// Before a long run writes path at its end: empty when path can be written as a regular file
// (an existing one is left as it is; a new one is tried with a block of data, so a full disk
// shows now), else the reason.
std::string CheckCanWrite(const std::filesystem::path& path);

struct FileText {
    std::string text;         // the whole file when read
    bool opened = false;      // the open succeeded (a failure came later, in the read)
    int error = 0;            // errno of a failed open or read, else 0
    bool notRegular = false;  // there but not a regular file (reason says what it is)
    bool tooLarge = false;    // longer than the limit (text is then not the whole file)
    std::string reason;       // why it was not read, for a message
    explicit operator bool() const { return reason.empty() && !tooLarge; }
};

// Reads the whole of a regular file, never blocking (see OpenRegularFile), up to maxBytes.
FileText ReadWholeFile(const std::filesystem::path& path,
                       std::uintmax_t maxBytes = std::numeric_limits<std::uintmax_t>::max());

// Writes all of text to fd; false with errno set when it can't.
bool WriteAll(int fd, const std::string& text);

}  // namespace Engine
