/*
 * Checks the audio layer on two levels: the state of sources, clips and mixers, which advances
 * with the frames of the Runtime, and the sound output, which follows that state. Most tests never
 * open the output, because playing, time and volume work without it. Those that do open it check
 * that its voices match the sources after a frame has run. Clips, mixers, listener volume and
 * output are shared by the whole process, so the fixture resets the engine around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/EngineReset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/services/Log.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::AudioSystem;

constexpr int kRate = 22050;

// A clip of `seconds` (a quiet tone; the content does not matter to the state).
engine::AudioClipRef Tone(const char* name, float seconds) {
    // The sample count sets the clip's length: 0.1 s at this rate is 2205 samples.
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.2f * std::sin(0.05f * static_cast<float>(i));
    return AudioClip::Create(name, std::move(samples), kRate);
}

class AudioTest : public ::testing::Test {
protected:
    // The reset comes before the Runtime is built, so that it starts on clean state; this order is
    // why `rt` is a pointer and not a plain member.
    AudioTest() {
        engine::ResetEngineState(engine::ProcessStart::NewDevice);
        rt = std::make_unique<engine::Runtime>();
    }
    ~AudioTest() override {
        // The Runtime has to go first, so that the reset does not pull the state from under a
        // living one.
        rt.reset();
        engine::ResetEngineState(engine::ProcessStart::NewDevice);
    }
    AudioSource* Source(engine::AudioClipRef clip, bool loop = false) {
        auto* source = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
        // Leaves starting to the test, which calls Play when it is ready.
        source->playOnAwake = false;
        source->clip = std::move(clip);
        source->loop = loop;
        return source;
    }
    std::unique_ptr<engine::Runtime> rt;
};

TEST_F(AudioTest, AClipPlaysForItsLengthOnTheFrameClockWhateverTheTimeScale) {
    // If clips followed scaled time, the frames below would add up to about a thousandth of a
    // second and the clip would not end.
    engine::Time::SetTimeScale(0.01f);  // a pause screen
    AudioSource* source = Source(Tone("blip", 0.1f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    rt->RunFrames(6);  // the first frame is where it begins; 5 more make 0.083 s
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 5.0f / 60.0f, 1e-4f);
    // The sixth step reaches 6/60 = 0.1 s, the clip's full length; the source then stops and its
    // time goes back to 0.
    rt->RunFrames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioTest, ALoopingClipWrapsAndPitchScalesTheRate) {
    AudioSource* source = Source(Tone("loop", 0.5f), true);
    source->SetPitch(2.0f);
    source->Play();
    rt->RunFrames(1 + 60);  // 1 s at double speed: two whole loops
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.0f, 1e-3f);
    // 6 frames are 0.1 s, which a pitch of 2 turns into 0.2 s of the clip.
    rt->RunFrames(6);
    EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
}

TEST_F(AudioTest, PlayOnAwakePlaysOnEnableAndDisablingStops) {
    engine::GameObject* go = engine::GameObject::Create("Speaker");
    // The object is inactive while the source is added, so the clip can be assigned before the
    // source is first enabled and starts to play.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = Tone("hum", 1.0f);
    EXPECT_FALSE(source->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->timesPlayed(), 1);
    go->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ASourceIsHeardThroughItsGroupsAndTheListenerVolume) {
    auto mixer = AudioMixer::Create("Mix");
    auto music = mixer->AddGroup("Music");
    mixer->ExposeVolume("MusicVolume", music);
    mixer->ExposeVolume("MasterVolume", mixer->master());
    AudioSource* source = Source(Tone("song", 1.0f));
    source->outputAudioMixerGroup = music;
    source->SetVolume(0.5f);

    EXPECT_FLOAT_EQ(source->AudibleVolume(), 0.5f);
    // A level in dB becomes a factor of 10^(dB/20), so -6.0206 dB halves the volume. The source's
    // 0.5 thus falls to 0.25 through its group, 0.125 through the master and 0.0625 through the
    // listener.
    ASSERT_TRUE(mixer->SetFloat("MusicVolume", -6.0206f));
    EXPECT_NEAR(source->AudibleVolume(), 0.25f, 1e-4f);
    ASSERT_TRUE(mixer->SetFloat("MasterVolume", -6.0206f));
    EXPECT_NEAR(source->AudibleVolume(), 0.125f, 1e-4f);
    engine::AudioListener::SetVolume(0.5f);
    EXPECT_NEAR(source->AudibleVolume(), 0.0625f, 1e-4f);
    // The lowest level counts as full silence: the formula alone would leave a factor of 0.0001,
    // and the check asks for exactly 0.
    mixer->SetFloat("MusicVolume", -80.0f);
    EXPECT_EQ(source->AudibleVolume(), 0.0f);
}

TEST_F(AudioTest, MixerParametersRefuseWhatTheyCannotTake) {
    auto mixer = AudioMixer::Create("Mix");
    mixer->ExposeVolume("EffectsVolume", mixer->AddGroup("Effects"));
    engine::LogCapture log;
    float value = 0.0f;

    // A level out of range is clamped and still counts as set, so the call returns true and leaves
    // only a log line.
    EXPECT_TRUE(mixer->SetFloat("EffectsVolume", 55.0f));
    ASSERT_TRUE(mixer->GetFloat("EffectsVolume", value));
    EXPECT_EQ(value, 20.0f);
    EXPECT_TRUE(
        log.Contains("AudioMixer Mix: parameter \"EffectsVolume\": 55 dB is outside -80..20, using 20"));

    // NaN has no nearest bound to clamp to, so it is refused and the earlier 20 stays.
    EXPECT_FALSE(mixer->SetFloat("EffectsVolume", std::nanf("")));
    mixer->GetFloat("EffectsVolume", value);
    EXPECT_EQ(value, 20.0f);
    EXPECT_FALSE(mixer->SetFloat("Volume", -10.0f));
    EXPECT_TRUE(log.Contains("AudioMixer Mix: parameter \"Volume\" is not exposed"));
}

TEST_F(AudioTest, ClipsMixersAndGroupsAreNamedInFieldText) {
    auto mixer = AudioMixer::Create("Mix");
    mixer->AddGroup("Effects");
    // A field's text can name only a registered clip. The mixer needs no such call, as Create
    // already makes it known by name.
    AudioClip::Register(Tone("click", 0.05f));
    AudioSource* source = Source(nullptr);
    const engine::TypeInfo& type = AudioSource::StaticType();
    ASSERT_TRUE(type.FindField("clip")->set(source, "click"));
    // A group is written as its mixer's name, a slash and its own name.
    ASSERT_TRUE(type.FindField("outputAudioMixerGroup")->set(source, "Mix/Effects"));
    EXPECT_EQ(type.FindField("clip")->get(source), "click");
    EXPECT_EQ(type.FindField("outputAudioMixerGroup")->get(source), "Mix/Effects");
    EXPECT_FALSE(type.FindField("clip")->set(source, "nothing"));
    EXPECT_FALSE(type.FindField("outputAudioMixerGroup")->set(source, "Mix/Nowhere"));
    // Ranges hold when set by name too.
    ASSERT_TRUE(type.FindField("volume")->set(source, "7"));
    EXPECT_EQ(source->volume(), 1.0f);
}

TEST_F(AudioTest, AResetIsAFreshProcess) {
    AudioClip::Register(Tone("click", 0.05f));
    AudioMixer::Create("Mix");
    engine::AudioListener::SetVolume(0.2f);
    // The output is opened first so that the reset has something to close.
    ASSERT_TRUE(AudioSystem::OpenOutput());
    engine::ResetEngineState(engine::ProcessStart::SameDevice);
    EXPECT_EQ(AudioClip::Find("click"), nullptr);
    EXPECT_EQ(AudioMixer::Find("Mix"), nullptr);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_FALSE(AudioSystem::OutputOpen());
}

// Tests run on OpenAL Soft's silent device (ALSOFT_DRIVERS=null).
TEST_F(AudioTest, TheOutputPlaysWhatTheStateSays) {
    ASSERT_TRUE(AudioSystem::OpenOutput());
    AudioSource* source = Source(Tone("blip", 0.1f));
    source->Play();
    // Voices are brought in line with the sources when a frame runs, so each check of the count
    // follows at least one frame.
    rt->RunFrames(1);
    EXPECT_EQ(AudioSystem::OutputVoicesPlaying(), 1);
    rt->RunFrames(10);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioSystem::OutputVoicesPlaying(), 0);
    source->Play();
    rt->RunFrames(1);
    EXPECT_EQ(AudioSystem::OutputVoicesPlaying(), 1);
    // The clip has most of its 0.1 s left here, so a voice count of 0 one frame later comes from
    // the destroyed object and not from the clip's end.
    engine::Destroy(&source->gameObject());
    rt->RunFrames(1);
    EXPECT_EQ(AudioSystem::OutputVoicesPlaying(), 0);
}

TEST_F(AudioTest, WithoutADeviceTheGameRunsSilentAfterOneLogLine) {
    engine::LogCapture log;
    // A device name that cannot exist makes opening fail on any machine.
    EXPECT_FALSE(AudioSystem::OpenOutput("no such device"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(
        log.Contains("Audio: no sound device could be opened (OpenAL Soft has no playback device named "
                     "\"no such device\"); the game runs without sound"));
    AudioSource* source = Source(Tone("blip", 0.1f));
    source->Play();
    // The source still ends on time, since the frame clock moves it and not the device; game code
    // waiting for a sound to finish does not hang.
    rt->RunFrames(10);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
