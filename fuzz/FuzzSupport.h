#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "game/content/Problems.h"
#include "platform/services/Log.h"

// What every harness shares: a private scratch folder for the files a reader opens, and a quiet
// console (the readers log every bad field, and the fuzzer feeds nothing else).
namespace fuzzsupport {

inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path base =
            std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::filesystem::path dir = base / ("zunk-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchFolder(), ec);
        });
        // FUZZ_LOG=1 shows the readers' log lines, for looking into one input.
        engine::Log::SetConsoleEnabled(std::getenv("FUZZ_LOG") != nullptr);
        if (std::getenv("FUZZ_LOG")) engine::Log::SetConsoleLevel(engine::LogLevel::Info);
        return dir;
    }();
    return folder;
}

// An empty folder of this name in the scratch folder, whatever an earlier input left there.
inline std::filesystem::path FreshFolder(const char* name) {
    const std::filesystem::path folder = ScratchFolder() / name;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes the input as the content file `fileName` in the scratch folder and reads it with `read`
// (path, problems), as the game reads the file from its assets folder.
template <class Read>
void ReadAsContentFile(const char* fileName, const std::uint8_t* data, std::size_t size, Read&& read) {
    const std::filesystem::path file = ScratchFolder() / fileName;
    WriteBytes(file, AsText(data, size));
    zunk::content::Problems problems;
    read(file, problems);
    for (const zunk::content::Problem& p : problems.list()) (void)p.Line();
}

// An invariant the harness checks; a break aborts, so the fuzzer keeps the input as a crash.
inline void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

}  // namespace fuzzsupport
