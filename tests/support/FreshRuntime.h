#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Runtime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "support/FreshProcess.h"

namespace testsupport {

// A fresh process with its own data folder and preference store, and a runtime to step; for
// tests of components and scenes that need no app around them.
class FreshRuntimeTest : public ::testing::Test {
protected:
    explicit FreshRuntimeTest(std::string kind) : kind_(std::move(kind)) {}
    void SetUp() override {
        process_.emplace(kind_);
        engine::Application::SetPersistentDataPath(process_->folder());
        engine::PlayerPrefs::Open(process_->folder() / "prefs.sqlite");
        rt = std::make_unique<engine::Runtime>();
    }
    void TearDown() override {
        rt.reset();
        engine::PlayerPrefs::Close();
        process_.reset();
    }

    std::string kind_;
    std::optional<FreshProcess> process_;
    std::unique_ptr<engine::Runtime> rt;
};

}  // namespace testsupport
