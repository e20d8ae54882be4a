/*
 * Opens, reads and writes files through POSIX calls, refusing whatever is not a regular file.
 * OpenRegularFile is the core: it checks the path's kind, opens without blocking, checks the
 * descriptor again, and only then truncates. CheckCanWrite and ReadWholeFile go through it and
 * close the descriptor themselves, while a direct caller has to close the one it gets. A failed
 * open comes back with its cause as text in reason.
 */
#include "engine/platform/RegularFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {

namespace {
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string NotRegular(mode_t mode) {
    const std::string kind = KindOf(mode);
    return kind == "not a regular file" ? kind : kind + ", not a regular file";
}

// The cause of a failed open in words: a missing folder is named, the rest is the system's.
std::string Cause(const std::filesystem::path& path, int error) {
    if (error == ENOENT || error == ENOTDIR) {
        // A bare name such as "a.json" has no parent path, so the current folder is checked
        // instead.
        const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0) return fmt::format("no folder {}", folder.string());
        if (!S_ISDIR(st.st_mode)) return fmt::format("{} is not a folder", folder.string());
    }
    if (error == EISDIR) return "a folder, not a regular file";
    return std::strerror(error);
}
}  // namespace

std::string NotRegularFile(const std::filesystem::path& path) {
    struct stat st {};
    // A failed stat gives an empty answer too, so empty does not mean the path exists; the open
    // that follows reports that cause.
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return NotRegular(st.st_mode);
}

OpenedFile OpenRegularFile(const std::filesystem::path& path, int flags, mode_t mode) {
    OpenedFile file;
    // Told apart before the open, which would block on a FIFO or fail with a misleading error.
    if (std::string kind = NotRegularFile(path); !kind.empty()) {
        file.reason = std::move(kind);
        return file;
    }
    const bool truncate = (flags & O_TRUNC) != 0;
    // O_NONBLOCK keeps the open from hanging if a FIFO takes the path after the check above. It is
    // cleared again below, so callers get a blocking descriptor.
    const int fd = ::open(path.c_str(), (flags & ~O_TRUNC) | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        file.error = errno;
        // A FIFO put in its place since: opening its writing end without a reader fails so.
        file.reason = errno == ENXIO ? NotRegular(S_IFIFO) : Cause(path, errno);
        return file;
    }
    struct stat st {};
    // The path may have changed between the check and the open, so the descriptor itself is asked.
    // error stays 0 here, which ReadWholeFile turns into notRegular.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        file.reason = S_ISREG(st.st_mode) ? std::strerror(errno) : NotRegular(st.st_mode);
        ::close(fd);
        return file;
    }
    if ((truncate && ::ftruncate(fd, 0) != 0) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        file.error = errno;
        file.reason = std::strerror(errno);
        ::close(fd);
        return file;
    }
    file.fd = fd;
    return file;
}

std::string CheckCanWrite(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        OpenedFile file = OpenRegularFile(path, O_WRONLY);
        if (file) ::close(file.fd);
        return file.reason;
    }
    // O_EXCL makes sure the file is one this call created, so the unlink below does not remove a
    // file that was there before.
    OpenedFile file = OpenRegularFile(path, O_WRONLY | O_CREAT | O_EXCL);
    if (!file) return file.reason;
    // A block written and flushed: a disk that has no room for it says so now, not at the end.
    const std::string block(4096, '\0');
    std::string reason;
    // The message is made before close and unlink, which may change errno.
    if (!WriteAll(file.fd, block) || ::fsync(file.fd) != 0) reason = std::strerror(errno);
    ::close(file.fd);
    ::unlink(path.c_str());
    return reason;
}

FileText ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    FileText read;
    const OpenedFile file = OpenRegularFile(path, O_RDONLY);
    if (!file) {
        read.error = file.error;
        read.notRegular = file.error == 0;
        read.reason = file.reason;
        return read;
    }
    read.opened = true;
    struct stat st {};
    if (::fstat(file.fd, &st) == 0 && static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        read.tooLarge = true;
        ::close(file.fd);
        return read;
    }
    char buffer[16384];
    while (true) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            read.error = errno;
            read.reason = std::strerror(errno);
            break;
        }
        if (n == 0) break;
        // A file that grew since it was measured.
        if (read.text.size() + static_cast<size_t>(n) > maxBytes) {
            // The piece that would pass the limit is not added. With maxBytes 20000, a first read
            // of 16384 is kept; a second of 5000 would make 21384, so text stays at 16384 bytes.
            read.tooLarge = true;
            break;
        }
        read.text.append(buffer, static_cast<size_t>(n));
    }
    ::close(file.fd);
    return read;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // write may take only a part: when 4 of 10 bytes are taken, done is 4 and the next call
        // sends the other 6 from there.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            // A write of 0 bytes sets no errno and could repeat for ever, so it becomes an error
            // that callers can report.
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace Engine
