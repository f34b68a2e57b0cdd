#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/scenes/GameScenes.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "support/FreshProcess.h"

// A fresh data folder with its preference file, class-wide state at process start, and the
// game's scenes registered.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        process_.emplace("frame");
        dataDir = process_->folder();
        engine::Application::SetPersistentDataPath(dataDir);
        zunk::RegisterGameScenes();
        Boot();
    }
    void TearDown() override {
        Quit();
        process_.reset();
    }
    void Boot() {
        zunk::ResetProcessState(engine::ProcessStart::SameDevice);
        engine::PlayerPrefs::Open(dataDir / "prefs.sqlite");
        rt = std::make_unique<engine::Runtime>();
    }
    void Quit() {
        rt.reset();
        engine::PlayerPrefs::Close();
    }
    void Restart() {
        Quit();
        Boot();
    }
    // Runs frames until the scene is active; false after `limit` seconds of unscaled time.
    bool RunUntilScene(const std::string& scene, double limit = 30.0) {
        double end = engine::Time::unscaledTimeAsDouble() + limit;
        while (engine::SceneManager::GetActiveSceneName() != scene) {
            if (engine::Time::unscaledTimeAsDouble() > end) return false;
            rt->Step();
        }
        return true;
    }

    std::optional<testsupport::FreshProcess> process_;
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Runtime> rt;
};
