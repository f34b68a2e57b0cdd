#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/ProcessReset.h"
#include "menus/RatingDialogueHandler.h"
#include "menus/RatingDialogueTemplate.h"
#include "menus/RatingSystem.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"
#include "support/FreshProcess.h"

// Launches of the app as the rating prompt sees them: each launch is a fresh process (class-wide
// state reset, the preference store read back from its SQLite file) on a scripted clock.
class RatingTest : public ::testing::Test {
protected:
    static engine::DateTime Start() { return engine::DateTime::FromCivil(2026, 3, 7, 9, 0, 0); }

    void SetUp() override {
        process_.emplace("rating");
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
        // The device stays: its clock, and the data folders a test chose.
        zunk::ResetProcessState(engine::ProcessStart::SameDevice);
        engine::PlayerPrefs::Open(dataDir / "prefs.sqlite");
        rt = std::make_unique<engine::Runtime>();
    }
    void Quit() {
        rt.reset();
        // Nothing stays in memory: the next launch reads what reached the file.
        engine::PlayerPrefs::ResetForTests();
    }

    // A new process after `hoursLater` on the clock, with the prompt created in its first scene.
    zunk::RatingSystem* Launch(double hoursLater = 0.0,
                               const std::function<void(zunk::RatingSystem&)>& configure = {}) {
        Quit();
        engine::Clock::Advance(hoursLater * 3600.0);
        Boot();
        auto* prompt = engine::GameObject::Create("RatingSystem")->AddComponent<zunk::RatingSystem>();
        prompt->RatingDialoguePrefab = zunk::RatingDialogueTemplate();
        if (configure) configure(*prompt);
        rt->Step();
        rt->Step();  // the dialog, if any, has started
        return prompt;
    }

    // The dialog of this launch, or null.
    static zunk::RatingDialogueHandler* Dialog() {
        engine::GameObject* go = engine::GameObject::Find("RatingDialogue");
        return go ? go->GetComponent<zunk::RatingDialogueHandler>() : nullptr;
    }
    static zunk::RatingDialogueType DialogType() {
        auto* d = Dialog();
        return d ? d->Type : zunk::RatingDialogueType::None;
    }
    static int Pref(const char* key) { return engine::PlayerPrefs::GetInt(key); }
    static std::string Text(const char* key) { return engine::PlayerPrefs::GetString(key); }
    static std::string ClockText() { return engine::Clock::Now().ToString(); }

    std::optional<testsupport::FreshProcess> process_;
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Runtime> rt;
};
