/*
 * Replaces a file by writing a temporary one beside it and renaming that into place, and cleans up
 * temporaries left by writers that were cut short. Both functions build the name from the same
 * infix and letter count, so the two must change together.
 */
#include "platform/services/AtomicFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// mkstemp's six random letters follow this.
constexpr const char* kTemporaryInfix = ".tmp.";
constexpr std::size_t kRandomLetters = 6;

// write may take only part of the data, so the loop goes on from where it stopped.
bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path, std::string_view data) {
    std::string temp = path.string() + kTemporaryInfix + std::string(kRandomLetters, 'X');
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return std::string("cannot create a temporary file: ") + std::strerror(errno);
    auto fail = [&](const char* step) {
        // The message is built first, since close and unlink may change errno.
        std::string why = std::string(step) + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return why;
    };
    if (!WriteAll(fd, data)) return fail("cannot write");
    if (::fsync(fd) != 0) return fail("cannot flush");
    if (::close(fd) != 0) {
        // The descriptor must not be closed a second time, so fail is told there is none.
        fd = -1;
        return fail("cannot close");
    }
    fd = -1;
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot rename");
    // The rename itself lasts once the folder is flushed.
    int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

void RemoveAtomicWriteLeftovers(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    const std::string prefix = path.filename().string() + kTemporaryInfix;
    std::error_code ec;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(FolderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For save.json the prefix has 14 characters, so only names of exactly 20 match. A write
        // to the same path still in progress matches too, so none may be running.
        if (name.size() == prefix.size() + kRandomLetters && name.compare(0, prefix.size(), prefix) == 0)
            stale.push_back(it->path());
    }
    for (const fs::path& file : stale) fs::remove(file, ec);
}

}  // namespace engine
