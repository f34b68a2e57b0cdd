#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// An advisory lock on a file in a folder, so that one process at a time works on what the folder
// holds. The lock belongs to the open file (flock), not to the process: a second FolderLock on the
// same folder fails in this process as in any other. It is released on Release, on destruction and
// when the process ends, however it ends. The file stays behind: removing it would let a newcomer
// lock a fresh file beside the one still held.
class FolderLock {
public:
    enum class Status {
        Held,      // this object holds the lock
        InUse,     // another holder has it
        ReadOnly,  // the folder is not writable and holds no lock file: nothing can be locked, or saved
        Failed,    // the lock file cannot be made or locked (see error())
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Creates the folder if missing, opens (or creates) `folder / fileName` and takes the lock
    // without waiting. The holder's process id is written into the file, for the message of the
    // next one who finds it taken. Releases any lock held before.
    Status Acquire(const std::filesystem::path& folder, std::string_view fileName);
    void Release();

    bool held() const { return fd_ >= 0; }
    const std::filesystem::path& file() const { return file_; }
    // Why the last Acquire did not give the lock; names the file. Empty when held.
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::filesystem::path file_;
    std::string error_;
};

}  // namespace engine
