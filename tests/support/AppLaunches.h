#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/ProcessReset.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Clock.h"
#include "support/FreshProcess.h"

namespace testsupport {

// Runs of the app one after another on one device: each launch a fresh process (class-wide state
// reset, the preference store read back from its SQLite file) on a scripted clock that starts at
// Start().
class AppLaunchesTest : public ::testing::Test {
protected:
    explicit AppLaunchesTest(std::string kind) : kind_(std::move(kind)) {}

    static engine::DateTime Start() { return engine::DateTime::FromCivil(2026, 3, 7, 9, 0, 0); }

    void SetUp() override {
        process_.emplace(kind_);
        dataDir = process_->folder();
        engine::Application::SetPersistentDataPath(dataDir);
        engine::Clock::Set(Start());
        Boot();
    }
    void TearDown() override {
        Quit();
        process_.reset();
    }
    // The device stays: its clock, and the data folders a test chose.
    virtual void Boot() {
        zunk::ResetProcessState(engine::ProcessStart::SameDevice);
        engine::PlayerPrefs::Open(dataDir / "prefs.sqlite");
        rt = std::make_unique<engine::Runtime>();
    }
    void Quit() {
        rt.reset();
        // Nothing stays in memory: the next launch reads what reached the file.
        engine::PlayerPrefs::ResetForTests();
    }

    static int Pref(const char* key) { return engine::PlayerPrefs::GetInt(key); }
    static std::string Text(const char* key) { return engine::PlayerPrefs::GetString(key); }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::Runtime> rt;

private:
    std::string kind_;
    std::optional<FreshProcess> process_;
};

}  // namespace testsupport
