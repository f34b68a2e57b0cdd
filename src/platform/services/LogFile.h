#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/services/Log.h"

namespace engine {

// Appends every log line, of every level, to a file while it lives, marked as on the console
// ("Warning: ", "Error: "). Each line is flushed, so a crash keeps what came before it. Once the
// file would pass maxBytes it becomes FILE.1 (replacing the older one) and a fresh file starts:
// at most two files of about maxBytes each are ever kept.
class LogFile {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 1024 * 1024;

    explicit LogFile(std::filesystem::path path, std::uintmax_t maxBytes = kDefaultMaxBytes);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // False when the file could not be opened (or reopened after a rotation); error() says why.
    // The game runs on without it.
    bool ok() const { return file_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }
    static std::filesystem::path RotatedPath(const std::filesystem::path& path);

private:
    void Append(const LogLine& line);
    void WriteText(const std::string& text);
    bool Open();
    void Rotate();

    std::filesystem::path path_;
    std::uintmax_t maxBytes_;
    std::FILE* file_ = nullptr;
    std::uintmax_t size_ = 0;
    std::string error_;
    int sinkId_ = 0;
};

}  // namespace engine
