#pragma once
#include <gtest/gtest.h>

#include <string>

#include "GameTestSupport.h"
#include "game/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "rewards/ClaimTime.h"

namespace gametest {

// Clicks as a pointer does: refused when the button is hidden, locked or covered.
inline bool Click(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
    return button && engine::EventSystem::Click(*button);
}
inline bool Shown(const std::string& name) {
    return engine::GameObject::Find(name) != nullptr;
}
inline std::string TextOf(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "(none)";
}

// The shipped game from its start scene, on a fresh data folder, driven as a player does: one who
// chose a driver on an earlier run, so the start leads to the hub, MainMenu_TB, and who took
// today's daily reward.
class ShippedGameTest : public GameTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(app_.Boot()) << app_.bootError();
        engine::PlayerPrefs::SetInt("SelectedCharacter", 0);
        zunk::claimtime::Write(engine::Clock::Now());  // and took today's daily reward
    }
    void TearDown() override { app_.Quit(); }

    // Frames until `scene` is active; false after `limit` seconds or when the game quit.
    bool RunUntilScene(const std::string& scene, double limit = 20.0) {
        const double end = engine::Time::unscaledTimeAsDouble() + limit;
        while (engine::SceneManager::GetActiveSceneName() != scene) {
            if (engine::Time::unscaledTimeAsDouble() > end || !app_.running()) return false;
            app_.Step();
        }
        return true;
    }

    zunk::App app_{zunk::App::GameConfig(dir_, 7)};
};

}  // namespace gametest
