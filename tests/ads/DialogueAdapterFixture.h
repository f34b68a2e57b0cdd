#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "game/ProcessReset.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/web/WebRequest.h"
#include "support/FreshProcess.h"

namespace adstest {

// The state of a fresh process on a fresh data folder: class-wide resets, an empty preference
// file, nothing opened, every simulated ad network at its defaults. Restart() is the next launch
// of the app on the same folder: preferences and the ad networks' sandbox kept, class-wide state
// back at its start values.
class AdsComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        process_.emplace("ads6");
        dataDir = process_->folder();
        Boot();
    }
    void TearDown() override {
        Quit();
        process_.reset();
    }

    void Boot() {
        // The links an earlier launch opened are not this one's to see.
        engine::Application::ResetForTests();
        engine::Application::SetPersistentDataPath(dataDir);
        zunk::ResetProcessState(engine::ProcessStart::SameDevice);
        engine::PlayerPrefs::Open(dataDir / "prefs.sqlite");
        rt = std::make_unique<engine::Runtime>();
    }
    void Quit() {
        rt.reset();
        engine::TypeRegistry::ResetClassState();
        engine::PlayerPrefs::Close();
    }
    void Restart() {
        Quit();
        Boot();
    }
    // A fresh installation on the same folder: the preference file is gone.
    void Reinstall() {
        Quit();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(dataDir / ("prefs.sqlite" + std::string(suffix)));
        Boot();
    }

    // One frame. The simulated clock runs far ahead of the wall clock, so while a web request
    // is out the frames are spaced a millisecond apart, as real ones are, to give the loopback
    // server its time.
    void Frame() {
        rt->Step();
        if (engine::WebRequest::RunningCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Frames for `seconds` of unscaled time.
    void RunFor(double seconds) {
        const double end = engine::Time::unscaledTimeAsDouble() + seconds;
        while (engine::Time::unscaledTimeAsDouble() < end - 1e-9) Frame();
    }
    // Frames until `done` holds; false after `limit` seconds of unscaled time.
    bool RunUntil(const std::function<bool()>& done, double limit = 10.0) {
        const double end = engine::Time::unscaledTimeAsDouble() + limit;
        while (!done()) {
            if (engine::Time::unscaledTimeAsDouble() > end) return false;
            Frame();
        }
        return true;
    }

    std::optional<testsupport::FreshProcess> process_;
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Runtime> rt;
};

}  // namespace adstest
