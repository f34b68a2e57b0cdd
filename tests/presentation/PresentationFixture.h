#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "support/FreshProcess.h"

// A fresh process with its own data folder and preference store, and a runtime to step.
class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override {
        process_.emplace("presentation");
        engine::Application::SetPersistentDataPath(process_->folder());
        engine::PlayerPrefs::Open(process_->folder() / "prefs.sqlite");
        rt = std::make_unique<engine::Runtime>();
    }
    void TearDown() override {
        rt.reset();
        engine::PlayerPrefs::Close();
        process_.reset();
    }
    // Whole frames for `seconds` of unscaled time.
    void Run(double seconds) { rt->RunFor(seconds); }

    std::optional<testsupport::FreshProcess> process_;
    std::unique_ptr<engine::Runtime> rt;
    engine::LogCapture log;
};
