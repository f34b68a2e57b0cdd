/*
 * Checks the sounds the game makes in code, then follows the menu music through a running app. The
 * first tests ask for clips by name and look at their raw samples: length, loudness, the join of
 * each loop, and equality after an engine reset. The menu tests boot the app to the main menu,
 * press buttons through the event system and read the result from the music source, the stored
 * preferences and the mixer. They rely on BootToMainMenu having run first, since it creates the
 * app that Press uses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "game/sounds/GameSounds.h"
#include "menus/BusSoundController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/EngineReset.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace gametest {
namespace {

using GameSoundsTest = GameTest;
namespace sounds = zunk::sounds;

float Peak(const std::vector<float>& s) {
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

// The largest step between neighbouring samples, the wrap from the last to the first included.
float LargestStep(const std::vector<float>& s, bool wrap) {
    // An empty list gives 0 without wrap, but wrap reads the first and last samples and so needs
    // at least one. For 0, 0.1, 0.3 the inner result is 0.2, and wrap raises it to 0.3.
    float step = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
    return wrap ? std::max(step, std::abs(s.front() - s.back())) : step;
}

TEST_F(GameSoundsTest, EverySoundIsMadeByCodeAudibleAndTheLoopsJoinWithoutASeam) {
    // The closing comparison expects this same number again after the reset below, so it must be
    // the first draw of a source at its starting state. A sound that drew from the source would
    // shift the later value.
    const float before = engine::Random::value();
    engine::Random::ResetForTests();
    const struct {
        const char* name;
        float seconds;
        bool loops;
    } expected[] = {{sounds::kClick, 0.04f, false},   {sounds::kCoin, 0.45f, false},
                    {sounds::kPickUp, 0.35f, false},  {sounds::kImpact, 0.4f, false},
                    {sounds::kMusicLoop, 8.0f, true}, {sounds::kEngineLoop, 1.0f, true}};
    for (const auto& e : expected) {
        engine::AudioClipRef clip = sounds::Clip(e.name);
        ASSERT_NE(clip, nullptr) << e.name;
        EXPECT_NEAR(clip->length(), e.seconds, 1e-4f) << e.name;
        // The peak must exceed 0.2 to count as audible and may not pass 1.0, the full scale of
        // float samples.
        const float peak = Peak(clip->samples());
        EXPECT_GT(peak, 0.2f) << e.name;
        EXPECT_LE(peak, 1.0f) << e.name;
        if (e.loops) {
            const auto& s = clip->samples();
            // The join is no bigger a step than the loop takes anywhere inside.
            EXPECT_LE(std::abs(s.front() - s.back()), LargestStep(s, false)) << e.name;
        }
    }
    // Making sounds leaves the game's seeded random source where it was.
    EXPECT_EQ(engine::Random::value(), before);
}

TEST_F(GameSoundsTest, TheSameSoundsComeBackAfterAProcessReset) {
    const engine::AudioClipRef before = sounds::Clip(sounds::kMusicLoop);
    // The samples are copied out before the reset, so the later comparison does not depend on the
    // old clip.
    const std::vector<float> first = before->samples();
    engine::ResetEngineState(engine::ProcessStart::SameDevice);
    EXPECT_EQ(engine::AudioClip::Find(sounds::kMusicLoop), nullptr);
    const engine::AudioClipRef after = sounds::Clip(sounds::kMusicLoop);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before) << "registered afresh";
    EXPECT_EQ(after->samples(), first);
}

class MenuSoundsTest : public GameTest {
protected:
    // A failed assertion here returns from this helper only, and the calling test carries on. The
    // one frame run after the click lets the app act on it before the caller checks anything.
    void Press(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        ASSERT_TRUE(engine::EventSystem::Click(*go->GetComponent<engine::Button>())) << name;
        app->RunFrames(1);
    }
    // Looked up afresh on each call, because a restart replaces the scene's objects and a kept
    // pointer would go stale. Gives null when the scene has no controller.
    engine::AudioSource* Music() {
        auto* bus = engine::FindObjectOfType<zunk::BusSoundController>(false);
        return bus ? bus->BgSource.get() : nullptr;
    }
    void BootToMainMenu(bool audioOutput = false) {
        zunk::AppConfig config = zunk::App::GameConfig(dir_, 3);
        config.audioOutput = audioOutput;
        app.emplace(config);
        ASSERT_TRUE(app->Boot()) << app->bootError();
        engine::PlayerPrefs::SetInt("SelectedCharacter", 0);  // past the first start's driver choice
        app->RunFor(3.5);
        ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "MainMenu_TB");
        // The first start's daily reward waits over the menu; the player puts it off.
        Press("DailyRewardDialogue/Window/CloseButton");
    }
    // Empty until BootToMainMenu fills it, which lets each test choose the audio setting before
    // the app is constructed.
    std::optional<zunk::App> app;
};

TEST_F(MenuSoundsTest, MutedMusicStaysMutedAfterARestart) {
    BootToMainMenu();
    ASSERT_NE(Music(), nullptr);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_GT(Music()->AudibleVolume(), 0.9f);

    Press("SettingsButton");
    EXPECT_TRUE(engine::GameObject::Find("SettingsPanel")->activeSelf());
    EXPECT_EQ(engine::GameObject::Find("MusicVolumeSliderText")->GetComponent<engine::Text>()->text,
              "Music: 0 dB");
    Press("MusicVolumeMuteButton");
    // The fallback is 0, so a mute that stored nothing would fail here instead of passing by
    // default.
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("BackgroundMusicVolume", 0.0f), -80.0f);
    // As a plain gain, -80 dB would be 0.0001; the exact zero expected here means the bottom of
    // the scale counts as silence.
    EXPECT_EQ(Music()->AudibleVolume(), 0.0f);

    ASSERT_TRUE(app->Restart());
    app->RunFor(3.5);
    ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "MainMenu_TB");
    ASSERT_NE(Music(), nullptr);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_EQ(Music()->AudibleVolume(), 0.0f);
    // Starts at a value other than the expected -80, so the check passes only if the mixer really
    // supplies the level.
    float db = 0.0f;
    ASSERT_TRUE(sounds::Mixer()->GetFloat(sounds::kMusicVolume, db));
    EXPECT_EQ(db, -80.0f);
}

TEST_F(MenuSoundsTest, ABootWithAudioOutputPlaysTheMenuMusicOnTheDevice) {
    BootToMainMenu(true);
    EXPECT_TRUE(engine::AudioSystem::OutputOpen());
    EXPECT_GE(engine::AudioSystem::OutputVoicesPlaying(), 1);
    app->Quit();
    EXPECT_FALSE(engine::AudioSystem::OutputOpen());
}

}  // namespace
}  // namespace gametest
