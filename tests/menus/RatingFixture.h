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
#include "support/AppLaunches.h"

// Launches of the app as the rating prompt sees them, on a scripted clock.
class RatingTest : public testsupport::AppLaunchesTest {
protected:
    RatingTest() : AppLaunchesTest("rating") {}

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
    static std::string ClockText() { return engine::Clock::Now().ToString(); }
};
