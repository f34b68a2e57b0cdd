// The mission intros of the shipped levels in the gameplay scene, and what a player does at the
// wrong moment around them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/content/LevelReader.h"
#include "game/scenes/SceneBuilders.h"
#include "level/GameController.h"
#include "level/GameplayScreensHandler.h"
#include "level/MissionStartAnimation.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/services/Application.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "support/FreshRuntime.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

constexpr double kPlayStarts = 7.5;  // s: the objective's 1.5 s and the countdown's 6 s

class MissionIntroSceneTest : public testsupport::FreshRuntimeTest {
protected:
    MissionIntroSceneTest() : FreshRuntimeTest("missionintro") {}

    void Play(int level) {
        engine::PlayerPrefs::SetInt("SelectedLevel", level);
        zunk::scenes::BuildGameplay();
        rt->Step();
        began = engine::Time::timeAsDouble();
    }
    // Runs to `seconds` of game time since the level opened.
    void RunTo(double seconds) {
        while (engine::Time::timeAsDouble() < began + seconds) rt->Step();
    }
    // The name of the object whose camera draws.
    std::string Drawing() const {
        const engine::Camera* camera = engine::Camera::Drawing(*rt);
        return camera ? camera->gameObject().name : "none";
    }
    bool Shown(const char* name) const { return GameObject::Find(name) != nullptr; }
    bool Press(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go && engine::EventSystem::Click(*go->GetComponent<engine::Button>());
    }
    zunk::MissionStartAnimation* Intro() const {
        return engine::FindObjectOfType<zunk::MissionStartAnimation>();
    }

    double began = 0.0;
};

// Where a point lies in a camera's picture: true when it is in front and inside the frame.
bool Sees(const engine::Camera& camera, engine::Vector3 point) {
    const glm::vec4 clip = camera.Projection(16.0f / 9.0f) * camera.View() * glm::vec4(point, 1.0f);
    return clip.w > 0.0f && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w;
}

TEST_F(MissionIntroSceneTest, EachShippedIntroShowsTheRouteAndTheGoalThenGivesTheViewBackForPlay) {
    zunk::content::Problems problems;
    const auto levels =
        zunk::content::ReadLevelsFile(engine::Application::dataPath() / zunk::content::kLevelsFile, problems);
    EXPECT_EQ(problems.Lines(), std::vector<std::string>{});
    for (int level : {3, 6, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const zunk::content::LevelRecord& record = levels[static_cast<std::size_t>(level)];
        ASSERT_TRUE(record.intro);
        Play(level);
        zunk::MissionStartAnimation* intro = Intro();
        ASSERT_NE(intro, nullptr);
        EXPECT_GE(intro->MissionStartCameras.size(), 2u);
        EXPECT_LE(intro->MissionStartCameras.size(), 3u);
        EXPECT_GE(intro->MissionStartObjectiveTexts.size(), 2u);
        EXPECT_LE(intro->MissionStartObjectiveTexts.size(), 3u);
        EXPECT_EQ(Drawing(), "IntroCamera0");
        bool startSeen = false, goalSeen = false;
        for (const auto& camera : intro->MissionStartCameras) {
            int waypoints = 0;
            for (const engine::Vector3& point : record.waypointsM) waypoints += Sees(*camera, point);
            EXPECT_GE(waypoints, 1) << camera->gameObject().name << " shows some of the route";
            startSeen |= Sees(*camera, record.startPositionM);
            goalSeen |= Sees(*camera, record.completion.positionM) && Sees(*camera, record.check.positionM);
        }
        EXPECT_TRUE(startSeen) << "a camera shows where the car starts";
        EXPECT_TRUE(goalSeen) << "a camera shows the completion and check zones";
        // Every switch falls before play starts, and the level's own camera draws from then on.
        float at = 0.0f;
        for (float timing : intro->MissionStartCamerasSwitchTimings) {
            at += timing;
            EXPECT_LE(at, intro->AnimDuration);
        }
        EXPECT_LE(intro->AnimDuration, kPlayStarts);
        RunTo(kPlayStarts + 0.1);
        EXPECT_EQ(Drawing(), "Main Camera");
        RunTo(20.0);
        EXPECT_EQ(Drawing(), "Main Camera");
        EXPECT_TRUE(Shown("MissionHelpOkButton"));
        EXPECT_EQ(intro->CurrentHelpTextIndex, static_cast<int>(intro->MissionStartObjectiveTexts.size()));
        EXPECT_EQ(GameObject::Find("MissionHelpText")->GetComponent<engine::Text>()->text,
                  intro->MissionStartObjectiveTexts.back());
        rt->ForEachObject([](GameObject& go) { engine::Destroy(&go); });
        rt->Step();
    }
}

TEST_F(MissionIntroSceneTest, ALevelWithoutAnIntroHasNoIntroCamerasNorPanels) {
    Play(4);
    EXPECT_EQ(Intro(), nullptr);
    EXPECT_EQ(Drawing(), "Main Camera");
    for (const char* name : {"IntroShot0", "MissionHelpPanel", "IntroTitlePanel"})
        EXPECT_EQ(GameObject::FindIncludingInactive(name), nullptr) << name;
}

// Level 5's title shot: its camera and caption for five seconds, the damage panel hidden, then
// the follow camera and the damage panel, well before play starts.
TEST_F(MissionIntroSceneTest, TheTitleShotGivesWayToTheFollowCameraAfterFiveSeconds) {
    Play(5);
    RunTo(1.0);
    EXPECT_EQ(Drawing(), "IntroCamera0");
    EXPECT_TRUE(Shown("IntroTitlePanel"));
    EXPECT_EQ(GameObject::Find("IntroTitleText")->GetComponent<engine::Text>()->text, "Market Square");
    EXPECT_FALSE(Shown("DamagePanel"));
    EXPECT_FALSE(Shown("Main Camera"));
    RunTo(5.1);
    EXPECT_EQ(Drawing(), "Main Camera");
    EXPECT_FALSE(Shown("IntroTitlePanel"));
    EXPECT_TRUE(Shown("DamagePanel"));
    EXPECT_TRUE(Shown("CountDown"));
}

// The objective's OK closes the objective only: the intro goes on at its own pace.
TEST_F(MissionIntroSceneTest, ClosingTheObjectiveDuringTheIntroLeavesTheIntroRunning) {
    Play(3);
    RunTo(1.0);
    ASSERT_TRUE(Press("CloseObjectiveButton"));
    rt->Step();
    EXPECT_FALSE(Shown("ObjectiveScreen"));
    EXPECT_TRUE(Shown("MissionHelpPanel"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    RunTo(2.4);
    EXPECT_EQ(Drawing(), "IntroCamera0");
    RunTo(2.6);
    EXPECT_EQ(Drawing(), "IntroCamera1");
    RunTo(kPlayStarts + 0.1);
    EXPECT_EQ(Drawing(), "Main Camera");
}

// The back key's dialog almost stops the game: the intro waits with it and goes on after No.
TEST_F(MissionIntroSceneTest, TheExitDialogDuringTheIntroHoldsItUntilClosed) {
    Play(3);
    RunTo(2.0);
    engine::Input::PressKeyOnce(engine::KeyCode::Escape);
    rt->RunFrames(2);
    ASSERT_TRUE(Shown("ExitGameplayNoButton"));
    rt->RunFor(20.0);
    EXPECT_EQ(Drawing(), "IntroCamera0") << "20 s at the dialog's scale are far less than the 0.5 s left";
    ASSERT_TRUE(Press("ExitGameplayNoButton"));
    rt->RunFrames(2);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    rt->RunFor(0.7);
    EXPECT_EQ(Drawing(), "IntroCamera1");
}

// Pausing while the help texts are still typed: the pause screen covers the panel, its OK cannot
// be pressed through it, the typing waits, and Resume carries on where it was.
TEST_F(MissionIntroSceneTest, PausingBeforeTheLastHelpTextHoldsItUnderThePauseScreen) {
    Play(3);
    RunTo(8.0);
    ASSERT_FALSE(Shown("MissionHelpOkButton"));
    ASSERT_TRUE(Press("PauseButton"));
    rt->RunFor(30.0);
    EXPECT_TRUE(Shown("PauseScreen"));
    EXPECT_FALSE(Shown("MissionHelpOkButton")) << "0.3 s of game time went by";
    GameObject* panel = GameObject::Find("MissionHelpPanel");
    GameObject* pause = GameObject::Find("PauseScreen");
    ASSERT_EQ(panel->transform().parent(), pause->transform().parent());
    EXPECT_LT(panel->transform().GetSiblingIndex(), pause->transform().GetSiblingIndex())
        << "drawn under the pause screen";
    ASSERT_TRUE(Press("ResumeButton"));
    RunTo(12.0);
    EXPECT_TRUE(Shown("MissionHelpOkButton"));
    // Paused again over the OK button: the pause screen takes the press.
    ASSERT_TRUE(Press("PauseButton"));
    rt->RunFrames(30);
    EXPECT_FALSE(Press("MissionHelpOkButton"));
    EXPECT_TRUE(Shown("MissionHelpPanel"));
    ASSERT_TRUE(Press("ResumeButton"));
    rt->Step();
    // The help's OK closes the help panel, nothing else.
    ASSERT_TRUE(Press("MissionHelpOkButton"));
    rt->Step();
    EXPECT_FALSE(Shown("MissionHelpPanel"));
    EXPECT_TRUE(Shown("HUD"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Drawing(), "Main Camera");
}

// Switches that outlast the intro's end never bring an intro camera back over the driving.
TEST_F(MissionIntroSceneTest, SwitchesDueAfterTheIntroEndsLeaveTheFollowCameraDuringPlay) {
    const fs::path content = process_->folder() / "content";
    fs::create_directories(content);
    fs::copy(engine::Application::dataPath(), content, fs::copy_options::recursive);
    const std::string intro = R"({"cameras": [
        {"position": [0, 10, -10], "lookAt": [0, 0, 30]}, {"position": [5, 8, 20], "lookAt": [0, 0, 40]},
        {"position": [0, 6, 80], "lookAt": [0, 0, 50]}],
        "switchTimings": [1, 7], "animDuration": 2, "helpTexts": ["Go"]})";
    std::ofstream(content / "levels.json")
        << R"({"levels": [{"name": "Short", "start": {"position": [0, 0, 0]},
        "completion": {"position": [0, 1.5, 40]}, "check": {"position": [0, 1.5, 70]}, "intro": )"
        << intro << "}]}";
    engine::Application::SetDataPath(content);
    Play(0);
    RunTo(1.5);
    EXPECT_EQ(Drawing(), "IntroCamera1");
    for (double at : {2.1, kPlayStarts + 0.1, 8.5, 12.0}) {
        RunTo(at);
        EXPECT_EQ(Drawing(), "Main Camera") << "at " << at << " s";
        EXPECT_FALSE(Shown("IntroShot2"));
    }
}

}  // namespace
