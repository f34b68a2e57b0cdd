// A recorded drive of the shipped game, played again twice: the player's car is where it was,
// second by second, to the millimetre.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "game/App.h"
#include "game/ScenarioRunner.h"
#include "game/SessionRecorder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace gametest {
namespace {

constexpr int kFramesPerSecond = 60;
constexpr float kMillimetre = 0.001f;  // m

// The player's car once a second of frames, none while no level is played.
using Track = std::vector<std::optional<engine::Vector3>>;

class SessionReplayTest : public GameTest {
protected:
    // Runs `script` on the shipped game in a fresh process on the folder `folder`, recording it
    // when `recording` is given; the car's track.
    Track Drive(const std::string& script, const std::string& folder, std::ostream* recording = nullptr) {
        ResetProcessState();
        zunk::App app(zunk::App::GameConfig(dir_ / folder, 11));
        std::ostringstream out;
        zunk::ScenarioRunner runner(app, out, folder + ".scn");
        std::optional<zunk::SessionRecorder> recorder;
        if (recording) recorder.emplace(*recording);
        runner.SetRecorder(recorder ? &*recorder : nullptr);
        Track track;
        int frames = 0;
        app.SetFrameObserver([&] {
            if (recorder) recorder->OnFrame();
            if (++frames % kFramesPerSecond != 0) return;
            engine::GameObject* car = engine::GameObject::FindWithTag("Player");
            track.push_back(car ? std::optional(car->transform().position()) : std::nullopt);
        });
        EXPECT_TRUE(app.Boot()) << app.bootError();
        if (recorder) recorder->Start(app.config().seed);
        std::istringstream in(script);
        EXPECT_EQ(runner.Run(in), 0) << out.str();
        if (recorder) recorder->Finish(app.running());
        return track;
    }
};

void ExpectSameTrack(const Track& expected, const Track& found) {
    ASSERT_EQ(expected.size(), found.size());
    for (std::size_t second = 0; second < expected.size(); ++second) {
        SCOPED_TRACE("second " + std::to_string(second + 1));
        ASSERT_EQ(expected[second].has_value(), found[second].has_value());
        if (!expected[second]) continue;
        const engine::Vector3 a = *expected[second], b = *found[second];
        EXPECT_LE(std::fabs(a.x - b.x), kMillimetre);
        EXPECT_LE(std::fabs(a.y - b.y), kMillimetre);
        EXPECT_LE(std::fabs(a.z - b.z), kMillimetre);
    }
}

TEST_F(SessionReplayTest, TheCarDrivesTheSameWayInEveryReplay) {
    std::ostringstream recording;
    const Track driven = Drive(
        "pref int SelectedCharacter 0\n"
        "wait 2.7\n"
        "pref int SelectedLevel 1\n"
        "load Gameplay\n"
        "wait 9.5\n"
        "key down UpArrow\n"
        "wait 3\n"
        "key down LeftArrow\n"
        "wait 1.5\n"
        "key up LeftArrow\n"
        "axis Horizontal 0.4\n"
        "wait 1\n"
        "axis Horizontal off\n"
        "key down Space\n"
        "wait 0.5\n"
        "key up Space\n"
        "key up UpArrow\n"
        "wait 1\n",
        "recorded", &recording);
    ASSERT_GE(driven.size(), 19u);
    // It did drive: the car moved more than a few metres over the held seconds.
    ASSERT_TRUE(driven[12] && driven.back());
    const engine::Vector3 moved = *driven.back() - *driven[12];
    EXPECT_GT(std::sqrt(moved.x * moved.x + moved.z * moved.z), 5.0f) << recording.str();

    const Track first = Drive(recording.str(), "first");
    const Track second = Drive(recording.str(), "second");
    ExpectSameTrack(driven, first);
    ExpectSameTrack(first, second);
}

}  // namespace
}  // namespace gametest
