#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "frame/ZUNKGameplaySettings.h"
#include "game/ProcessReset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Clock.h"
#include "platform/services/Random.h"
#include "support/FreshProcess.h"

// Runs of the app as the rewards see them: each launch a fresh process (class-wide state reset,
// the preference store read back from its file) on a scripted clock and a fixed random seed.
class RewardsTest : public ::testing::Test {
protected:
    static engine::DateTime Start() { return engine::DateTime::FromCivil(2026, 3, 7, 9, 0, 0); }

    void SetUp() override {
        process_.emplace("rewards");
        dataDir = process_->folder();
        engine::Application::SetPersistentDataPath(dataDir);
        engine::Clock::Set(Start());
        Boot();
    }
    void TearDown() override {
        Quit();
        process_.reset();
    }
    void Boot() {
        zunk::ResetProcessState(engine::ProcessStart::SameDevice);
        engine::PlayerPrefs::Open(dataDir / "prefs.sqlite");
        engine::Random::Seed(7);
        rt = std::make_unique<engine::Runtime>();
    }
    void Quit() {
        rt.reset();
        engine::PlayerPrefs::ResetForTests();
    }
    // The next run of the app, `hoursLater` on the clock.
    void Relaunch(double hoursLater) {
        Quit();
        engine::Clock::Advance(hoursLater * 3600.0);
        Boot();
    }

    static int Pref(const char* key) { return engine::PlayerPrefs::GetInt(key); }
    static std::string Text(const char* key) { return engine::PlayerPrefs::GetString(key); }
    static zunk::ZUNKGameplaySettings& Settings() { return zunk::ZUNKGameplaySettings::Instance(); }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::Runtime> rt;

private:
    std::optional<testsupport::FreshProcess> process_;
};
