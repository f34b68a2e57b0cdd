/*
 * Mirrors the log into a size-capped file by registering a sink that formats each line and writes
 * it at once. WriteText is the single way to the file: it compares its own running byte count with
 * the cap, rotates first if needed, then writes and flushes. Failures are kept in error_, and
 * those met after construction go straight to stderr instead of through the log.
 */
#include "platform/services/LogFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;
namespace {

// Wall-clock time of the machine (not the game's scriptable clock): when the run happened.
std::string Now() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

LogFile::LogFile(fs::path path, std::uintmax_t maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {
    if (!Open()) return;
    WriteText("---- log opened " + Now() + " ----\n");
    // Attached only after a successful open; otherwise sinkId_ stays 0 and the destructor has
    // nothing to detach.
    sinkId_ = Log::AddSink([this](const LogLine& line) { Append(line); });
}

LogFile::~LogFile() {
    if (sinkId_) Log::RemoveSink(sinkId_);
    if (file_) std::fclose(file_);
}

fs::path LogFile::RotatedPath(const fs::path& path) {
    fs::path rotated = path;
    rotated += ".1";
    return rotated;
}

bool LogFile::Open() {
    file_ = std::fopen(path_.c_str(), "ab");
    if (!file_) {
        error_ = "cannot write the log file '" + path_.string() + "': " + std::strerror(errno);
        return false;
    }
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path_, ec);
    // Appending continues an existing file, so its present size counts towards the cap; an
    // unreadable size counts as 0.
    size_ = ec ? 0 : size;
    return true;
}

void LogFile::Rotate() {
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    fs::rename(path_, RotatedPath(path_), ec);
    if (ec) {
        // Keep the cap even when the old file cannot be moved: start it over.
        fs::remove(path_, ec);
    }
    if (!Open()) std::fprintf(stderr, "Warning: %s\n", error_.c_str());
}

void LogFile::WriteText(const std::string& text) {
    if (!file_) return;
    // With a cap of 100 and 90 bytes written, a 20-byte text rotates first, while a 10-byte one
    // still fits. An empty file takes even an oversized text, since rotating would gain nothing.
    if (size_ > 0 && size_ + text.size() > maxBytes_) {
        Rotate();
        if (!file_) return;
    }
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        // Told once, straight to the console: logging it would come back here.
        if (error_.empty()) {
            error_ = "cannot write the log file '" + path_.string() + "': " + std::strerror(errno);
            std::fprintf(stderr, "Warning: %s\n", error_.c_str());
        }
        return;
    }
    size_ += text.size();
}

void LogFile::Append(const LogLine& line) {
    WriteText(std::string(Log::Prefix(line.level)) + line.text + "\n");
}

}  // namespace engine
