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
#include "support/AppLaunches.h"

// Runs of the app as the rewards see them: launches on a scripted clock, each with a fixed
// random seed.
class RewardsTest : public testsupport::AppLaunchesTest {
protected:
    RewardsTest() : AppLaunchesTest("rewards") {}

    void Boot() override {
        AppLaunchesTest::Boot();
        engine::Random::Seed(7);
    }
    // The next run of the app, `hoursLater` on the clock.
    void Relaunch(double hoursLater) {
        Quit();
        engine::Clock::Advance(hoursLater * 3600.0);
        Boot();
    }

    static zunk::ZUNKGameplaySettings& Settings() { return zunk::ZUNKGameplaySettings::Instance(); }
};
