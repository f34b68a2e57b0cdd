#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

enum class FileReadStatus { Ok, Missing, NotRegular, TooLarge, Unreadable };

struct FileText {
    FileReadStatus status = FileReadStatus::Unreadable;
    std::string text;
    std::string error;  // why it was not read, for a log line; empty when read
    bool ok() const { return status == FileReadStatus::Ok; }
};

// Files the game reads are small; a bigger one is a mistake or hostile.
inline constexpr std::size_t kMaxReadFileBytes = 16u << 20;

// Reads a whole file by path. Only regular files are read: a FIFO, device or folder under a
// name the game reads would otherwise block start-up or read forever. The check is made on the
// opened descriptor, so the file cannot be swapped between the check and the read.
FileText ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxReadFileBytes);

}  // namespace engine
