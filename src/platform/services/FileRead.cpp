/*
 * Loads one regular file into memory, up to a byte limit, and reports the outcome as a status with
 * a message instead of throwing for failed system calls.
 */
#include "platform/services/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FileText ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    FileText out;
    // Drops text read so far, so a failed result never carries part of a file.
    auto fail = [&](FileReadStatus status, std::string why) {
        out.status = status;
        out.error = path.string() + ": " + std::move(why);
        out.text.clear();
        return out;
    };
    // Non-blocking, so opening a FIFO with no writer returns at once instead of waiting.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) return fail(FileReadStatus::Missing, "no such file");
        return fail(FileReadStatus::Unreadable, std::strerror(err));
    }
    // Closes the descriptor on every return below. It is declared after the check for a failed
    // open, so it never holds a negative descriptor.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(FileReadStatus::Unreadable, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return fail(FileReadStatus::NotRegular, "not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return fail(FileReadStatus::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
    // The size is only a hint for the allocation, made after the limit check so that it is
    // bounded; the loop below reads until end of file whatever fstat said.
    out.text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is simply tried again.
            if (errno == EINTR) continue;
            return fail(FileReadStatus::Unreadable, std::strerror(errno));
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (out.text.size() + static_cast<std::size_t>(n) > maxBytes)
            return fail(FileReadStatus::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
        out.text.append(buffer, static_cast<std::size_t>(n));
    }
    out.status = FileReadStatus::Ok;
    return out;
}

}  // namespace engine
