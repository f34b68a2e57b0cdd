#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "VehicleTestSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/Collision.h"
#include "platform/vehicle/EngineSound.h"
#include "platform/vehicle/ImpactSound.h"

namespace {

using engine::vehicle::EngineSound;

class CarSoundTest : public vehtest::VehicleTest {};

engine::AudioClipRef Hum() {
    std::vector<float> samples(22050);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * std::sin(0.0128f * static_cast<float>(i));
    return engine::AudioClip::Create("hum", std::move(samples), 22050);
}

TEST_F(CarSoundTest, ThePitchRisesWithTheCarsSpeedAndTheLoopStopsWithTheEngine) {
    Ground();
    auto* car = Car();
    auto* sound = car->gameObject().AddComponent<EngineSound>();
    sound->clip = Hum();
    Seconds(0.5);
    ASSERT_NE(sound->source.get(), nullptr);
    engine::AudioSource& loop = *sound->source;
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_TRUE(loop.loop);
    EXPECT_NEAR(loop.pitch(), sound->idlePitch, 0.02f);

    Driver(*car).command.throttle = 1.0f;
    std::vector<float> pitches;
    for (int i = 0; i < 4; ++i) {
        Seconds(1.5);
        pitches.push_back(loop.pitch());
    }
    for (std::size_t i = 1; i < pitches.size(); ++i) EXPECT_GT(pitches[i], pitches[i - 1]) << "after " << i;
    EXPECT_NEAR(loop.pitch(), sound->PitchAt(car->speed), 0.01f);
    EXPECT_LE(loop.pitch(), sound->topPitch);
    EXPECT_GT(loop.volume(), sound->idleVolume);

    car->StopEngine();
    Seconds(0.1);
    EXPECT_FALSE(loop.isPlaying());
}

TEST_F(CarSoundTest, ThePitchStaysInItsRangeForAnySpeed) {
    auto* car = Car();
    auto* sound = car->gameObject().AddComponent<EngineSound>();
    for (float speed : {-40.0f, 0.0f, 500.0f, std::nanf(""), INFINITY}) {
        const float pitch = sound->PitchAt(speed);
        EXPECT_GE(pitch, sound->idlePitch) << speed;
        EXPECT_LE(pitch, sound->topPitch) << speed;
    }
    EXPECT_FLOAT_EQ(sound->PitchAt(-80.0f), sound->PitchAt(80.0f));  // reversing revs the same
}

}  // namespace

namespace {

using engine::vehicle::ImpactSound;

TEST_F(CarSoundTest, AHardHitKnocksLouderThanALightOneAndTouchesStayQuiet) {
    auto* car = Car();
    auto* impact = car->gameObject().AddComponent<ImpactSound>();
    impact->clip = Hum();
    rt->RunFrames(1);
    engine::AudioSource& knock = *impact->source;
    auto hit = [&](float speed) {
        engine::Collision collision;
        collision.relativeVelocity = engine::Vector3(0.0f, 0.0f, speed);
        impact->OnCollisionEnter(collision);
    };
    hit(1.0f);  // resting, scraping
    EXPECT_EQ(knock.timesPlayed(), 0);
    hit(4.0f);
    EXPECT_EQ(knock.timesPlayed(), 1);
    const float light = knock.volume();
    hit(30.0f);  // within the interval: the same knock
    EXPECT_EQ(knock.timesPlayed(), 1);
    Seconds(0.3);
    hit(30.0f);
    EXPECT_EQ(knock.timesPlayed(), 2);
    EXPECT_GT(knock.volume(), light);
    EXPECT_EQ(knock.volume(), 1.0f);
}

}  // namespace
