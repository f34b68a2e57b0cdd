#include "platform/prefs/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

bool NotWritable(int err) {
    return err == EACCES || err == EPERM || err == EROFS;
}

// The process id the holder wrote, or empty.
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return {};
    std::string pid;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pid += text[i];
    return pid;
}

}  // namespace

FolderLock::~FolderLock() {
    Release();
}

FolderLock::Status FolderLock::Acquire(const std::filesystem::path& folder, std::string_view fileName) {
    Release();
    error_.clear();
    file_ = folder / std::string(fileName);
    auto fail = [&](Status status, std::string why) {
        error_ = file_.string() + ": " + std::move(why);
        return status;
    };

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail(Status::Failed, "cannot create the folder (" + ec.message() + ")");

    // No FIFO or device may stand in for the file (O_NONBLOCK keeps the open from waiting on one),
    // no link may point elsewhere, and a game started from here must not inherit the lock.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    bool writable = fd >= 0;
    if (fd < 0 && NotWritable(errno)) {
        // A read-only folder may still hold the file from an earlier run; a read-only descriptor
        // locks as well.
        fd = ::open(file_.c_str(), O_RDONLY | kFlags);
        if (fd < 0 && errno == ENOENT) return fail(Status::ReadOnly, "the folder is not writable");
    }
    if (fd < 0) return fail(Status::Failed, std::strerror(errno));

    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(Status::Failed, "not a regular file");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        const std::string holder = err == EWOULDBLOCK ? HolderOf(fd) : std::string();
        ::close(fd);
        if (err != EWOULDBLOCK)
            return fail(Status::Failed, std::string("cannot lock: ") + std::strerror(err));
        return fail(Status::InUse, holder.empty() ? "locked by another process"
                                                  : "locked by another process (process id " + holder + ")");
    }
    if (writable) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        // Only a hint for the message above; a failure to write it changes nothing.
        const bool noted = ::ftruncate(fd, 0) == 0 &&
                           ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
        (void)noted;
    }
    fd_ = fd;
    return Status::Held;
}

void FolderLock::Release() {
    if (fd_ < 0) return;
    // Closing the only descriptor of the open file releases the flock.
    ::close(fd_);
    fd_ = -1;
}

}  // namespace engine
