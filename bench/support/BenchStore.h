#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"

namespace benchsupport {

// A benchmark's own data folder ("zunk-bench-NAME-PID" in the temporary folder) with the preference
// store open in it for the program's life; closed and removed when it goes.
class BenchStore {
public:
    explicit BenchStore(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() /
                  ("zunk-bench-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        engine::Application::SetPersistentDataPath(folder_);
        engine::PlayerPrefs::Open(folder_ / "prefs.sqlite");
    }
    ~BenchStore() {
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

private:
    std::filesystem::path folder_;
};

}  // namespace benchsupport
