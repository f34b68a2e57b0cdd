#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "game/ProcessReset.h"

namespace testsupport {

// One test as a fresh process on a fresh device: class-wide state at process start and an empty
// temporary folder of its own ("zunk-KIND-PID-SUITE-TEST"); when it goes, the state is reset
// again and the folder removed. Fixtures put their data folder in it and add only what they test.
class FreshProcess {
public:
    explicit FreshProcess(const std::string& kind) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "zunk-" + kind + "-" + std::to_string(::getpid()) + "-" + test->test_suite_name() +
                           "-" + test->name();
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests
        folder_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        zunk::ResetProcessState(engine::ProcessStart::NewDevice);
    }
    ~FreshProcess() {
        zunk::ResetProcessState(engine::ProcessStart::NewDevice);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    FreshProcess(const FreshProcess&) = delete;
    FreshProcess& operator=(const FreshProcess&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace testsupport
