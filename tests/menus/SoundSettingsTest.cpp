/*
 * Checks that the sound and quality menus keep three places in step: the widget on screen, the
 * value in PlayerPrefs and the live mixer, listener or quality level. The fixture opens an empty
 * store and a new runtime for each test, and its helpers build components wired as the tests need
 * them. One frame is then run so the components start and apply what is stored, after which the
 * tests move sliders, press buttons or reset and compare the places again. Later tests cover the
 * click sources and the looping music track.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game/sounds/GameSounds.h"
#include "menus/BackgroundMusicVolume.h"
#include "menus/BusSoundController.h"
#include "menus/ButtonClickSound.h"
#include "menus/EffectsVolume.h"
#include "menus/QualitySettingsDropDown.h"
#include "menus/SliderValueText.h"
#include "menus/SoundAndQualitySettings.h"
#include "menus/SoundController.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/QualitySettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/FreshProcess.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// The menu components on a fresh store, with the game's mixer and clips.
class SoundSettingsTest : public ::testing::Test {
protected:
    // The order matters: the preferences database lies in the process's folder, so that folder
    // must exist before the store is opened, and the store is ready before the runtime that reads
    // it.
    void SetUp() override {
        process_.emplace("sound");
        PlayerPrefs::Open(process_->folder() / "prefs.sqlite");
        rt = std::make_unique<engine::Runtime>();
    }
    // Reverse order of SetUp: the runtime and its objects go while the folder is still there.
    void TearDown() override {
        rt.reset();
        process_.reset();
    }

    // Reads an exposed mixer parameter. An unknown name fails the expectation, and 123 is a value
    // no test expects, so an unwritten result cannot pass for a real one.
    static float Mixer(const char* parameter) {
        float value = 123.0f;
        EXPECT_TRUE(zunk::sounds::Mixer()->GetFloat(parameter, value));
        return value;
    }
    // A decibel slider as the settings panel has it.
    static engine::Slider* VolumeSlider(const std::string& name) {
        auto* slider = GameObject::Create(name)->AddComponent<engine::Slider>();
        slider->minValue = -80.0f;
        slider->maxValue = 0.0f;
        return slider;
    }
    // With a slider, the volume component sits on the slider's object and hears its changes. With
    // null it gets an object of its own and no listener. The listener is given by name, so
    // SetValue must keep that name in the volume classes.
    template <class Volume>
    static Volume* VolumeOn(engine::Slider* slider) {
        GameObject* go = slider ? &slider->gameObject() : GameObject::Create("Volume");
        auto* volume = go->AddComponent<Volume>();
        volume->Slide = slider;
        volume->Mixer = zunk::sounds::Mixer();
        if (slider) slider->onValueChanged.AddPersistentListener(volume, "SetValue");
        return volume;
    }
    // The options are the quality names in their own order, so an option's index is also its
    // quality level.
    static engine::Dropdown* QualityDropdown() {
        auto* dropdown = GameObject::Create("QualityDropdown")->AddComponent<engine::Dropdown>();
        dropdown->AddOptions(engine::QualitySettings::names());
        auto* quality = dropdown->gameObject().AddComponent<zunk::QualitySettingsDropDown>();
        dropdown->onValueChanged.AddPersistentListener(quality, "SetValue");
        return dropdown;
    }
    // Gives the controller a button and a coin clip. The collectible clip stays unset, which the
    // last test depends on.
    static zunk::SoundController* Sounds() {
        auto* sound = GameObject::Create("Sounds")->AddComponent<zunk::SoundController>();
        sound->ButtonAudioClip = zunk::sounds::Clip(zunk::sounds::kClick);
        sound->CoinAudioClip = zunk::sounds::Clip(zunk::sounds::kCoin);
        sound->Mixer = zunk::sounds::EffectsGroup();
        return sound;
    }

    // Declared before rt so that it is destroyed after it, even if TearDown did not reset them.
    std::optional<testsupport::FreshProcess> process_;
    std::unique_ptr<engine::Runtime> rt;
};

TEST_F(SoundSettingsTest, AFreshInstallStartsAtZeroDecibelsAndQualityLevelZero) {
    // The mixer starts elsewhere, so zero has to come from the store.
    zunk::sounds::Mixer()->SetFloat(zunk::sounds::kMusicVolume, -30.0f);
    zunk::sounds::Mixer()->SetFloat(zunk::sounds::kEffectsVolume, -30.0f);
    engine::Slider* music = VolumeSlider("Music");
    engine::Slider* effects = VolumeSlider("Effects");
    // The sliders start at -50 and the mixer at -30, so neither can yield the expected 0 by
    // keeping its value or copying the other.
    music->value = -50.0f;
    effects->value = -50.0f;
    VolumeOn<zunk::BackgroundMusicVolume>(music);
    VolumeOn<zunk::EffectsVolume>(effects);
    engine::Dropdown* dropdown = QualityDropdown();
    GameObject::Create("Panel")->AddComponent<zunk::SoundAndQualitySettings>();
    rt->RunFrames(1);

    EXPECT_EQ(music->value, 0.0f);
    EXPECT_EQ(effects->value, 0.0f);
    EXPECT_EQ(Mixer("MusicVolume"), 0.0f);
    EXPECT_EQ(Mixer("EffectsVolume"), 0.0f);
    EXPECT_EQ(dropdown->value, 0);
    // Reading with a default of -1 tells a stored 0 from a missing key. The dropdown and the panel
    // store under different keys, and both must have been written.
    EXPECT_EQ(PlayerPrefs::GetInt("QualityLevel", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("QualitySettings", -1), 0);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
}

// The reset level is 1, unlike the 0 of a fresh install. The stored values are far from both
// defaults, so the reset has something to change.
TEST_F(SoundSettingsTest, ResetToDefaultPicksQualityOneAndZeroDecibels) {
    PlayerPrefs::SetFloat("EffectsVolume", -40.0f);
    PlayerPrefs::SetInt("QualityLevel", 3);
    engine::Slider* effects = VolumeSlider("Effects");
    auto* volume = VolumeOn<zunk::EffectsVolume>(effects);
    engine::Dropdown* dropdown = QualityDropdown();
    rt->RunFrames(1);
    // Makes sure the stored values were applied first; otherwise the checks after the reset could
    // pass without it doing anything.
    ASSERT_EQ(Mixer("EffectsVolume"), -40.0f);
    ASSERT_EQ(engine::QualitySettings::current().name, "Ultra");

    volume->ResetToDefault();
    dropdown->GetComponent<zunk::QualitySettingsDropDown>()->ResetToDefault();
    EXPECT_EQ(effects->value, 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("EffectsVolume", -1.0f), 0.0f);
    EXPECT_EQ(Mixer("EffectsVolume"), 0.0f);
    EXPECT_EQ(dropdown->value, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("QualityLevel", -1), 1);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
    // The dropdown's way of changing the level applies its anti-aliasing at once, unlike the
    // panel's quality buttons below.
    EXPECT_EQ(engine::QualitySettings::appliedAntiAliasing(),
              engine::QualitySettings::current().antiAliasing);
}

// The two volumes differ, so a mix-up of music and effects would show. The music is stored as
// BackgroundMusicVolume but reaches the mixer as MusicVolume.
TEST_F(SoundSettingsTest, AVolumeWithoutASliderStillAppliesTheStoredVolume) {
    PlayerPrefs::SetFloat("BackgroundMusicVolume", -25.0f);
    PlayerPrefs::SetFloat("EffectsVolume", -80.0f);
    VolumeOn<zunk::BackgroundMusicVolume>(nullptr);
    VolumeOn<zunk::EffectsVolume>(nullptr);
    rt->RunFrames(1);
    EXPECT_EQ(Mixer("MusicVolume"), -25.0f);
    EXPECT_EQ(Mixer("EffectsVolume"), -80.0f);
}

// No slider is present, so its range cannot do the limiting. The mixer's ceiling of 20 dB lies
// above the 0 dB at which the settings sliders end.
TEST_F(SoundSettingsTest, ADamagedStoredVolumeReachesTheMixerClamped) {
    PlayerPrefs::SetFloat("BackgroundMusicVolume", 1e30f);
    VolumeOn<zunk::BackgroundMusicVolume>(nullptr);
    rt->RunFrames(1);
    EXPECT_EQ(Mixer("MusicVolume"), 20.0f);
}

TEST_F(SoundSettingsTest, MovingASliderStoresItAndSetsTheMixer) {
    engine::Slider* music = VolumeSlider("Music");
    VolumeOn<zunk::BackgroundMusicVolume>(music);
    rt->RunFrames(1);
    // No frame runs between this and the checks: the assignment itself calls SetValue. -12.5 is
    // exact in binary, so it can be compared for equality.
    music->value = -12.5f;
    EXPECT_EQ(PlayerPrefs::GetFloat("BackgroundMusicVolume", 0.0f), -12.5f);
    EXPECT_EQ(Mixer("MusicVolume"), -12.5f);
}

TEST_F(SoundSettingsTest, TheSettingsPanelClicksOnceAsItStartsAndTheMasterVolumeStartsFull) {
    PlayerPrefs::SetInt("QualitySettings", 2);
    engine::AudioListener::SetVolume(0.3f);
    zunk::SoundController* sound = Sounds();
    GameObject* panel = GameObject::Create("SettingsPanel");
    // Switched off before the component is added, so the panel does not start, and click, in the
    // first frame.
    panel->SetActive(false);
    auto* settings = panel->AddComponent<zunk::SoundAndQualitySettings>();
    settings->sound = sound;
    auto* master = GameObject::Create("Master", &panel->transform())->AddComponent<engine::Slider>();
    master->value = 0.4f;
    settings->soundSlider = master;
    rt->RunFrames(1);
    // Fetched after a frame has run, because the controller makes its sources as it starts.
    engine::AudioSource* click = sound->ButtonAudioSource.get();
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->timesPlayed(), 0);

    settings->SettingsbuttonClicked();  // the click, then the panel starts: a second click
    rt->RunFrames(1);
    EXPECT_EQ(click->timesPlayed(), 2);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    // The slider stood at 0.4 and the listener at 0.3; starting the panel overrides both.
    EXPECT_EQ(master->value, 1.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);

    master->value = 0.25f;
    // Nothing is wired to this slider's change event here, so SoundVolume has to be called to
    // carry its value to the listener.
    settings->SoundVolume();
    EXPECT_EQ(engine::AudioListener::volume(), 0.25f);
    settings->backButtonClicked();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(click->timesPlayed(), 3);
}

TEST_F(SoundSettingsTest, QualityButtonsStoreTheirLevelAndLeaveAntiAliasingForLater) {
    zunk::SoundController* sound = Sounds();
    auto* settings = GameObject::Create("SettingsPanel")->AddComponent<zunk::SoundAndQualitySettings>();
    settings->sound = sound;
    rt->RunFrames(1);
    // Taken after the panel has started, so whatever the start applies is already in the baseline.
    const int before = engine::QualitySettings::appliedAntiAliasing();
    settings->SetQualitySettings(3);
    EXPECT_EQ(PlayerPrefs::GetInt("QualitySettings", -1), 3);
    EXPECT_EQ(engine::QualitySettings::current().name, "Ultra");
    EXPECT_EQ(engine::QualitySettings::appliedAntiAliasing(), before);
    // The dropdown's key is its own.
    EXPECT_FALSE(PlayerPrefs::HasKey("QualityLevel"));
}

TEST_F(SoundSettingsTest, TheSliderLabelShowsTheValueFromItsFirstEnable) {
    engine::Slider* slider = VolumeSlider("Music");
    slider->value = -12.5f;
    GameObject* label = GameObject::Create("MusicText");
    // The label stays off until its text, prefix, postfix and slider are in place, because the
    // text is written on enabling. The check right after SetActive needs no frame.
    label->SetActive(false);
    label->AddComponent<engine::Text>();
    auto* shown = label->AddComponent<zunk::SliderValueText>();
    shown->Prefix = "Music: ";
    shown->Postfix = " dB";
    shown->SliderValue = slider;
    label->SetActive(true);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, "Music: -12.5 dB");
    rt->RunFrames(1);
    // Moving the slider leaves the label as it was; it is rewritten when enabled again. Whole
    // numbers lose their decimals, so -3.0 reads "-3".
    slider->value = -3.0f;
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, "Music: -12.5 dB");
    label->SetActive(false);
    label->SetActive(true);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, "Music: -3 dB");
}

TEST_F(SoundSettingsTest, AButtonPressClicksAtTheEffectsVolume) {
    PlayerPrefs::SetFloat("EffectsVolume", -6.0206f);
    VolumeOn<zunk::EffectsVolume>(nullptr);
    GameObject* go = GameObject::Create("PlayButton");
    auto* button = go->AddComponent<engine::Button>();
    auto* click = go->AddComponent<zunk::ButtonClickSound>();
    click->Clip = zunk::sounds::Clip(zunk::sounds::kClick);
    click->Mixer = zunk::sounds::EffectsGroup();
    auto* slider = VolumeSlider("Slider");
    // The same component also works on a slider, and without a mixer group.
    auto* slid = slider->gameObject().AddComponent<zunk::ButtonClickSound>();
    slid->Clip = zunk::sounds::Clip(zunk::sounds::kClick);
    rt->RunFrames(1);
    ASSERT_NE(click->Audio.get(), nullptr);
    EXPECT_FALSE(click->Audio->isPlaying());

    ASSERT_TRUE(button->Press());
    EXPECT_TRUE(click->Audio->isPlaying());
    EXPECT_EQ(click->Audio->timesPlayed(), 1);
    // Decibels turn into a factor as 10^(dB / 20), so -6.0206 dB gives 0.5. The click gets it
    // through the effects group.
    EXPECT_NEAR(click->Audio->AudibleVolume(), 0.5f, 1e-4f);
    EXPECT_EQ(click->Audio->spatialBlend(), 0.0f);
    // A slider clicks on any new value.
    slider->value = -10.0f;
    EXPECT_EQ(slid->Audio->timesPlayed(), 1);
}

TEST_F(SoundSettingsTest, TheBackgroundTrackStartsAfterATenthOfASecondAndLoops) {
    auto* music = GameObject::Create("Music")->AddComponent<zunk::BusSoundController>();
    music->BgSourceClip = zunk::sounds::Clip(zunk::sounds::kMusicLoop);
    music->Mixer = zunk::sounds::MusicGroup();
    rt->RunFrames(1);
    ASSERT_NE(music->BgSource.get(), nullptr);
    EXPECT_FALSE(music->BgSource->isPlaying());
    rt->RunFor(0.1);
    EXPECT_TRUE(music->BgSource->isPlaying());
    const float length = music->BgSourceClip->length();
    // Runs one full pass and a second more. The track started within the earlier 0.1 seconds, so
    // after wrapping it stands between about 1.0 and 1.1 seconds.
    rt->RunFor(length + 1.0);
    EXPECT_TRUE(music->BgSource->isPlaying());
    EXPECT_LT(music->BgSource->time(), 1.1f);
    // Looping does not count as another play.
    EXPECT_EQ(music->BgSource->timesPlayed(), 1);
}

TEST_F(SoundSettingsTest, TheSoundControllerMakesASilentSourcePerClip) {
    zunk::SoundController* sound = Sounds();
    rt->RunFrames(1);
    ASSERT_NE(sound->ButtonAudioSource.get(), nullptr);
    ASSERT_NE(sound->CoinAudioSource.get(), nullptr);
    EXPECT_EQ(sound->CollectibleAudioSource.get(), nullptr);  // no clip, no source
    // Both sources are routed to the effects group, so the effects volume governs them, and
    // neither plays until asked to.
    for (engine::AudioSource* source : {sound->ButtonAudioSource.get(), sound->CoinAudioSource.get()}) {
        EXPECT_FALSE(source->isPlaying());
        EXPECT_FALSE(source->loop);
        EXPECT_EQ(source->rolloffMode, engine::AudioRolloffMode::Linear);
        EXPECT_EQ(source->outputAudioMixerGroup, zunk::sounds::EffectsGroup());
    }
    EXPECT_EQ(sound->CoinAudioSource->clip, zunk::sounds::Clip(zunk::sounds::kCoin));
}

}  // namespace
