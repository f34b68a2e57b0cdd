#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ProcessReset.h"
#include "level/MissionStartAnimation.h"
#include "level/TextCharacterByCharacterAppearance.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/services/Log.h"
#include "platform/ui/Text.h"

using namespace engine;
using zunk::MissionStartAnimation;
using zunk::TextCharacterByCharacterAppearance;

namespace {

// A level's intro as a scene sets it up: the level's own camera, intro cameras each on a child
// of its shot, the help label with its typer and the OK button.
class MissionIntroTest : public ::testing::Test {
protected:
    void SetUp() override { zunk::ResetProcessState(ProcessStart::NewDevice); }

    MissionStartAnimation* Intro(int cameras, std::vector<float> timings, float duration,
                                 std::vector<std::string> texts, float perSecond = 10.0f,
                                 float delay = 1.0f) {
        mainCamera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        GameObject* label = GameObject::Create("HelpLabel");
        help = label->AddComponent<Text>();
        label->AddComponent<TextCharacterByCharacterAppearance>()->CharactersChangedPerSecond = perSecond;
        ok = GameObject::Create("OkButton");
        auto* intro = GameObject::Create("LevelIntro")->AddComponent<MissionStartAnimation>();
        for (int i = 0; i < cameras; ++i) {
            GameObject* shot = GameObject::Create("Shot" + std::to_string(i));
            auto* camera =
                GameObject::Create("Camera" + std::to_string(i), &shot->transform())->AddComponent<Camera>();
            camera->depth = 1.0f;
            intro->MissionStartCameras.push_back(camera);
            shots.push_back(shot);
        }
        intro->MissionStartCamerasSwitchTimings = std::move(timings);
        intro->AnimDuration = duration;
        intro->MissionStartObjectiveTexts = std::move(texts);
        intro->HelpLabel = help;
        intro->NextHelpTextDelay = delay;
        intro->Ok_Button = ok;
        return intro;
    }
    // Runs to `seconds` of scaled time after the intro started (on the first frame).
    void RunTo(double seconds) {
        while (Time::timeAsDouble() < began + seconds) rt.Step();
    }
    void StartIntro() {
        rt.Step();
        began = Time::timeAsDouble() - Time::deltaTime();
    }
    // The camera that draws: an intro camera's index, or -1 for the level's own.
    int Drawing() {
        const Camera* drawing = Camera::Drawing(rt);
        if (drawing == mainCamera) return -1;
        for (std::size_t i = 0; i < shots.size(); ++i)
            if (drawing && &drawing->transform().parent()->gameObject() == shots[i])
                return static_cast<int>(i);
        return -2;
    }
    // Exactly the drawing camera's shot shows.
    void ExpectShotsShown(int drawing) {
        for (std::size_t i = 0; i < shots.size(); ++i)
            EXPECT_EQ(shots[i]->activeSelf(), static_cast<int>(i) == drawing) << "shot " << i;
    }

    Runtime rt;
    double began = 0.0;
    Camera* mainCamera = nullptr;
    Text* help = nullptr;
    GameObject* ok = nullptr;
    std::vector<GameObject*> shots;
};

TEST_F(MissionIntroTest, CamerasTakeOverAtTheRunningSumsOfTheTimingsUntilTheDuration) {
    struct Moment {
        double at;    // s after the start
        int drawing;  // intro camera, or -1 for the level's own
    };
    struct Case {
        const char* name;
        int cameras;
        std::vector<float> timings;
        float duration;
        std::vector<Moment> moments;
    };
    const Case cases[] = {
        {"timings 2, 3 with three cameras",
         3,
         {2.0f, 3.0f},
         8.0f,
         {{0.1, 0}, {1.9, 0}, {2.1, 1}, {4.9, 1}, {5.1, 2}, {7.9, 2}, {8.1, -1}, {20.0, -1}}},
        {"more timings than cameras: the last one stays",
         2,
         {1.0f, 1.0f, 1.0f, 1.0f},
         6.0f,
         {{0.5, 0}, {1.5, 1}, {2.5, 1}, {4.5, 1}, {5.9, 1}, {6.1, -1}}},
        {"a switch due after the end brings no intro camera back",
         3,
         {2.0f, 3.0f},
         3.0f,
         {{2.5, 1}, {3.1, -1}, {5.5, -1}, {9.0, -1}}},
        {"a single camera, no timings", 1, {}, 2.0f, {{0.1, 0}, {1.9, 0}, {2.1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Intro(c.cameras, c.timings, c.duration, {"Hi"});
        StartIntro();
        for (const Moment& m : c.moments) {
            RunTo(m.at);
            SCOPED_TRACE("at " + std::to_string(m.at) + " s");
            EXPECT_EQ(Drawing(), m.drawing);
            ExpectShotsShown(m.drawing);
        }
        rt.ForEachObject([](GameObject& go) { Destroy(&go); });
        rt.Step();
        shots.clear();
    }
}

TEST_F(MissionIntroTest, HelpTextsFollowOneAnotherAndTheOkShowsADelayAfterTheLast) {
    // Two characters at ten a second: each text is whole 0.2 s after it starts; the next starts
    // a second later.
    MissionStartAnimation* intro = Intro(1, {}, 1.0f, {"Ab", "Cd", "Ef"}, 10.0f, 1.0f);
    ok->SetActive(true);
    StartIntro();
    EXPECT_FALSE(ok->activeSelf()) << "hidden until the texts are read";
    struct Moment {
        double at;
        std::string shown;
        int index;
        bool ok;
    };
    const Moment moments[] = {
        {0.05, "", 0, false},   {0.15, "A", 0, false},  {0.25, "Ab", 0, false}, {1.15, "Ab", 0, false},
        {1.25, "", 1, false},   {1.45, "Cd", 1, false}, {2.45, "", 2, false},   {2.65, "Ef", 2, false},
        {3.55, "Ef", 2, false}, {3.65, "Ef", 3, true},  {30.0, "Ef", 3, true},
    };
    for (const Moment& m : moments) {
        RunTo(m.at);
        SCOPED_TRACE("at " + std::to_string(m.at) + " s");
        EXPECT_EQ(help->text, m.shown);
        EXPECT_EQ(intro->CurrentHelpTextIndex, m.index);
        EXPECT_EQ(ok->activeSelf(), m.ok);
    }
    EXPECT_EQ(intro->CBCApearance.get(), help->GetComponent<TextCharacterByCharacterAppearance>());
    EXPECT_EQ(intro->CBCApearance->Target.get(), &intro->gameObject());
    // A call past the end (a script, a second message) keeps the end.
    intro->ShowNextHelpText();
    EXPECT_EQ(intro->CurrentHelpTextIndex, 3);
    EXPECT_TRUE(ok->activeSelf());
}

TEST_F(MissionIntroTest, LogsItsStartInOrder) {
    LogCapture log;
    Intro(2, {1.0f}, 2.0f, {"Hi"});
    StartIntro();
    std::vector<std::string> lines;
    for (const auto& line : log.Lines())
        if (line.text.rfind("Mission Start Animation", 0) == 0) lines.push_back(line.text);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Mission Start Animation 1LevelIntro", "Mission Start Animation 1.5",
                                        "Mission Start Animation 2", "Mission Start Animation 3"}));
    EXPECT_EQ(log.CountErrors(), 0);
}

// Misconfigured scenes are logged; the player still gets the OK button and the level's camera.
TEST_F(MissionIntroTest, AMissingPartIsLoggedAndTheIntroStillEnds) {
    struct Case {
        const char* name;
        void (*spoil)(MissionStartAnimation&);
        const char* error;
    };
    const Case cases[] = {
        {"no help texts", [](MissionStartAnimation& a) { a.MissionStartObjectiveTexts.clear(); },
         "no help text 0"},
        {"no help label", [](MissionStartAnimation& a) { a.HelpLabel = nullptr; }, "HelpLabel is not set"},
        {"a label without a typer",
         [](MissionStartAnimation& a) {
             DestroyImmediate(a.HelpLabel->GetComponent<TextCharacterByCharacterAppearance>());
         },
         "has no TextCharacterByCharacterAppearance"},
        {"a negative duration", [](MissionStartAnimation& a) { a.AnimDuration = -1.0f; }, "AnimDuration -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        MissionStartAnimation* intro = Intro(2, {1.0f}, 2.0f, {"Hi", "There"}, 10.0f, 0.5f);
        c.spoil(*intro);
        StartIntro();
        RunTo(4.0);
        EXPECT_TRUE(ok->activeSelf());
        EXPECT_EQ(Drawing(), -1);
        EXPECT_GE(log.CountErrors(), 1);
        EXPECT_TRUE(log.Contains(c.error));
        rt.ForEachObject([](GameObject& go) { Destroy(&go); });
        rt.Step();
        shots.clear();
    }
}

// Every step is a delayed call on scaled time: a slowed game slows the intro with it.
TEST_F(MissionIntroTest, ASlowedGameStretchesTheIntro) {
    MissionStartAnimation* intro = Intro(2, {2.0f}, 4.0f, {"Ab"}, 10.0f, 2.0f);
    StartIntro();
    RunTo(1.0);
    Time::SetTimeScale(0.01f);
    rt.RunFor(50.0);  // half a second of game time
    EXPECT_EQ(Drawing(), 0);
    EXPECT_FALSE(ok->activeSelf());
    Time::SetTimeScale(1.0f);
    RunTo(2.1);
    EXPECT_EQ(Drawing(), 1);
    EXPECT_FALSE(ok->activeSelf());
    RunTo(2.3);
    EXPECT_TRUE(ok->activeSelf());
    RunTo(4.1);
    EXPECT_EQ(Drawing(), -1);
    EXPECT_EQ(intro->currentSelectedMissionStartCamera, 1);
}

TEST_F(MissionIntroTest, FieldsAndStepsAreReachableByName) {
    std::vector<std::string> names;
    for (const FieldInfo& f : MissionStartAnimation::StaticType().fields) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "AnimDuration", "MissionStartObjectiveTexts", "HelpLabel", "CBCApearance",
                         "CurrentHelpTextIndex", "NextHelpTextDelay", "Ok_Button", "MissionStartCameras",
                         "MissionStartCamerasSwitchTimings", "currentSelectedMissionStartCamera"}));
    for (const char* method :
         {"ShowCurrentHelpTextFromStart", "ShowNextHelpText", "RefreshMissionStartCameras",
          "SwitchToNextCamera", "BackToNormalAfterMissionStartAnim",
          "TextCompletelyShownWithCharacterIncrement"})
        EXPECT_NE(MissionStartAnimation::StaticType().FindMethod(method), nullptr) << method;
    EXPECT_EQ(MissionStartAnimation().NextHelpTextDelay, 5.0f);
}

}  // namespace
