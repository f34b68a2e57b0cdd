/*
 * Builds the level scene in memory, steps it frame by frame and checks how the level controller
 * behaves over time. A test stores its choices in PlayerPrefs, calls BuildLevel, steps the runtime
 * to a moment on the scaled clock, and then reads screens, time scale, prefs and log lines. The
 * timeline behind many of the numbers is the countdown at 1.5 s, play at 7.5 s and the objective's
 * hiding at 15 s. Prefs that choose a level or vehicle must be set before BuildLevel and the first
 * steps, since the controller takes them up as the scene starts.
 */
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "LevelSceneFixture.h"
#include "game/sounds/GameSounds.h"
#include "menus/SoundController.h"
#include "platform/render/RenderSettings.h"

using namespace engine;
using leveltest::LevelTest;

namespace {

// Adds to the shared level fixture a reader for the log lines that tell how long a level was
// played, so that tests can compare the number with a tolerance instead of matching the whole
// text.
class GameControllerTest : public LevelTest {
protected:
    // The seconds of "<what> after <seconds> s of its <limit> s", from the only such line.
    std::optional<double> PlayedS(const std::string& what, const std::string& limit) const {
        // With what "Level 0 failed" and limit "30", the line "Level 0 failed after 3.02 s of its
        // 30 s" starts with the head and ends with the tail, and the text left between them,
        // "3.02", is the result.
        const std::string head = what + " after ", tail = " s of its " + limit + " s";
        std::optional<double> found;
        for (const auto& line : log->Lines()) {
            const std::string& t = line.text;
            // The length test must come before the compare: on a shorter line t.size() -
            // tail.size() would wrap round, as both are unsigned. It also keeps head and tail from
            // sharing characters, so the number's length below cannot wrap either.
            if (t.rfind(head, 0) != 0 || t.size() < head.size() + tail.size() ||
                t.compare(t.size() - tail.size(), tail.size(), tail) != 0)
                continue;
            // A second matching line makes the answer empty, the same as no line at all, so a test
            // that asserts on the result also proves that the outcome was logged once and not
            // twice.
            if (found) return std::nullopt;
            found = std::stod(t.substr(head.size(), t.size() - head.size() - tail.size()));
        }
        return found;
    }
};

// Follows one untouched run from the first frame to just past 15 s. The first step is where the
// controller registers itself, shows the stored coins and the objective, hides the other screens
// and logs its choices.
TEST_F(GameControllerTest, ObjectiveCountdownAndPlayFollowTheTimeline) {
    PlayerPrefs::SetInt("TotalCoins", 75);
    BuildLevel();
    rt->Step();
    EXPECT_EQ(zunk::GameController::Instance.get(), controller);
    EXPECT_EQ(coins->text, "75");
    EXPECT_TRUE(objectiveScreen->activeSelf());
    EXPECT_EQ(objective->gameObject().GetComponent<zunk::TextAppearence>()->fullText, "Reach the check zone");
    EXPECT_FALSE(tryAgain->gameObject().activeSelf());
    EXPECT_FALSE(controller->GP_UI[0]->activeSelf());
    EXPECT_EQ(CountLines("LevelNum isssssssssssssssssssssssssss 0"), 1);
    EXPECT_EQ(CountLines("I m here in initVehiclessssssssssssssssssssss"), 1);
    EXPECT_EQ(CountLines("vehicleNo isssssssssssssssssssssssssss 0"), 1);
    EXPECT_EQ(controller->selectedVehicle->transform().position(), Vector3(leveltest::kStartX, 0.0f, 0.0f));

    struct Moment {
        double at;
        bool countDown, playing, objective;
    };
    // The moments lie 0.05 s either side of each change: 1.45 and 1.55 around the countdown at
    // 1.5, 7.45 and 7.55 around the start of play, 14.95 and 15.05 around the hiding of the
    // objective. They must stay in rising order, because the loop only steps forward.
    const Moment moments[] = {
        {1.45, false, false, true}, {1.55, true, false, true},  {7.45, true, false, true},
        {7.55, false, true, true},  {14.95, false, true, true}, {15.05, false, true, false},
    };
    for (const Moment& m : moments) {
        while (Time::timeAsDouble() < m.at) rt->Step();
        EXPECT_EQ(countDown->activeSelf(), m.countDown) << m.at;
        EXPECT_EQ(timerObject->activeSelf(), m.playing) << m.at;
        EXPECT_EQ(controller->GP_UI[0]->activeSelf(), m.playing) << m.at;
        EXPECT_EQ(objectiveScreen->activeSelf(), m.objective) << m.at;
    }
    EXPECT_TRUE(timer->isRunning);
    // CurrentTime counts down in sixtieths of a second, so 120 s start as 7200. At about 15.05 s
    // the clock has run 7.55 s, or 453 units, which leaves 6747; the expected value is 7200 - 450
    // = 6750 and the tolerance of 8 covers the difference.
    EXPECT_NEAR(timer->CurrentTime, 7200.0f - 7.5f * 60.0f, 8.0f) << "started with 7200 at 7.5 s";
}

// The clock starts from the chosen level's own limit when play starts at 7.5 s, and runs out at
// that limit: the time-up screen, the slowed time and a line telling how long the level ran. A
// limit no clock can show plays the two minutes.
TEST_F(GameControllerTest, TheClockStartsFromTheChosenLevelsLimitAndRunsOutThere) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* label;
        int level;
        float level0S, level1S;
        float startsFromS;
        bool error;
    };
    // Two limits are given in each case so that reading the wrong level's entry shows up: level 1
    // must start from 45 s, not 20 s. A limit left at its default plays 120 s without an error,
    // while zero, negative, not-a-number and 1440 s also play 120 s but log one.
    const Case cases[] = {
        {"level 0's limit", 0, 20.0f, 45.0f, 20.0f, false},
        {"level 1's limit", 1, 20.0f, 45.0f, 45.0f, false},
        {"a fraction of a second", 0, 12.5f, 45.0f, 12.5f, false},
        {"none set", 0, zunk::LevelInfo{}.timeLimitS, 45.0f, 120.0f, false},
        {"zero", 0, 0.0f, 45.0f, 120.0f, true},
        {"negative", 0, -30.0f, 45.0f, 120.0f, true},
        {"not a number", 0, nan, 45.0f, 120.0f, true},
        {"beyond what the display shows", 0, 1440.0f, 45.0f, 120.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case needs a scene, prefs and log of its own. gtest has already called SetUp once
        // for the test, so the loop tears that down first, and the last case is left for gtest's
        // own TearDown.
        TearDown();
        SetUp();
        PlayerPrefs::SetInt("SelectedLevel", c.level);
        BuildLevel();
        // The limits are changed after the scene is built and before its first step, so they are
        // in place when play starts and the clock reads them.
        controller->levelsInfo[0].timeLimitS = c.level0S;
        controller->levelsInfo[1].timeLimitS = c.level1S;
        const double playAt =
            zunk::GameController::kObjectiveToCountDown + zunk::GameController::kCountDownToPlay;
        while (Time::timeAsDouble() < playAt + 0.05) rt->Step();
        ASSERT_TRUE(timer->isRunning);
        // The check comes some 0.05 s into play, when about 3 units are gone: a 20 s limit gives
        // 1200 and may show 1197. The tolerance of 7 leaves room for a clock that moves in ticks
        // of several units.
        EXPECT_NEAR(timer->CurrentTime, c.startsFromS * 60.0f, 7.0f);
        EXPECT_FLOAT_EQ(timer->MaxTime, c.startsFromS * 60.0f) << "a reset restores the level's own time";
        EXPECT_EQ(ErrorsContaining("has a time limit of"), c.error ? 1 : 0);
        // The limit is turned to text by the same codec that field values use, so that 12.5
        // appears as "12.5" and 20 without a fraction. std::to_string would give "12.500000" and
        // match no line.
        const std::string limit = FieldCodec<float>::ToText(c.startsFromS);
        EXPECT_EQ(CountLines("Level " + std::to_string(c.level) + ": " + limit + " s on the clock"), 1);

        while (Time::timeAsDouble() < playAt + c.startsFromS - 0.2) rt->Step();
        EXPECT_FALSE(timeUpScreen->activeSelf());
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        while (Time::timeAsDouble() < playAt + c.startsFromS + 0.2) rt->Step();
        // The loop before this waits in scaled time, which creeps once the time-up screen slows
        // it. The last part of the wait therefore takes far more frames than the same span did
        // during play.
        EXPECT_TRUE(timeUpScreen->activeSelf());
        EXPECT_FLOAT_EQ(Time::timeScale(), zunk::GameController::kOutcomeTimeScale);
        const std::optional<double> ranS =
            PlayedS("Level " + std::to_string(c.level) + " ran out of time", limit);
        ASSERT_TRUE(ranS);
        // The clock may not run out early, and it may overshoot by at most one tick of 7 units and
        // a frame: for a 45 s limit the logged time must lie between 45 and about 45.137 s.
        EXPECT_GE(*ranS, c.startsFromS);
        EXPECT_LE(*ranS, c.startsFromS + 7.0 / 60.0 + 0.02) << "on the tick that reaches zero";
        EXPECT_FALSE(completeScreen->activeSelf());
    }
}

// Completion and failure tell how long the played part of the level took, against its limit.
TEST_F(GameControllerTest, AnOutcomeTellsHowLongThePlayTookOfTheLimit) {
    struct Case {
        const char* outcome;
        const char* line;
    };
    // The outcomes are called by method name, as a scene's events would do it, and each has its
    // own wording at the start of the log line.
    const Case cases[] = {{"GameComplete", "Level 0 completed"}, {"GameFailed", "Level 0 failed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        TearDown();
        SetUp();
        BuildLevel();
        controller->levelsInfo[0].timeLimitS = 30.0f;
        // Play starts at 7.5 s, so 10.5 s into the scene the level has been played for 3 s. The
        // logged time must be near 3.0, not 10.5: the objective and the countdown do not count.
        RunSeconds(7.5 + 3.0);
        CallMethod(*controller, c.outcome);
        const std::optional<double> playedS = PlayedS(c.line, "30");
        ASSERT_TRUE(playedS);
        EXPECT_NEAR(*playedS, 3.0, 0.05);
        RunSeconds(40.0);
        EXPECT_FALSE(timeUpScreen->activeSelf()) << "the outcome stopped the clock";
    }
}

TEST_F(GameControllerTest, CloseObjectiveHidesItAndRestoresTheTimeScale) {
    BuildLevel();
    rt->Step();
    // No slowing screen is up here, so the low scale belongs to nothing the controller knows of,
    // and closing the objective puts it back to 1. The pause case in the next test is the
    // opposite.
    Time::SetTimeScale(0.01f);
    controller->CloseObjective();
    EXPECT_FALSE(objectiveScreen->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

// Closing the objective early takes its scheduled hiding with it, and pressing its button while
// a slowing screen is up leaves that screen's time alone.
TEST_F(GameControllerTest, ClosingTheObjectiveEarlyCancelsItsHiding) {
    BuildLevel();
    RunSeconds(3.0);
    controller->CloseObjective();
    EXPECT_FALSE(objectiveScreen->activeSelf());
    // If the hiding stayed scheduled it would come due at 15 s and set the time scale back to 1
    // under whatever had slowed the game by then.
    EXPECT_FALSE(controller->IsInvoking("hideObjective"));
    // At 3 s the countdown has already begun at 1.5 s, so the call still waiting is the start of
    // play at 7.5 s. Closing the objective must cancel its own hiding alone, not every scheduled
    // call.
    EXPECT_TRUE(controller->IsInvoking("StartCountDown") || controller->IsInvoking("StartGameplay"))
        << "the countdown goes on";
    // A dialog the level does not know of slows time past the 15 s mark: nothing undoes it.
    Time::SetTimeScale(0.1f);
    while (Time::timeAsDouble() < zunk::GameController::kObjectiveShown + 0.05) rt->Step();
    // At a scale of 0.1 the 12.05 scaled seconds from 3.0 to 15.05 take some 120 s of frames. The
    // scale is still 0.1 at the end, which shows that nothing ran at the 15 s mark to restore it.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);

    Time::SetTimeScale(1.0f);
    // With the pause screen up the same call must keep its 0.01, or the game would run on behind
    // the pause screen.
    screens->PauseButtonPressed();
    controller->CloseObjective();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    EXPECT_TRUE(pauseScreen->activeSelf());
}

// A screen that slows the game is up when the objective's hiding comes due at 15 s: the objective
// goes, the screen and its time scale stay until its own button is pressed.
TEST_F(GameControllerTest, TheObjectivesHidingLeavesAScreensSlowedTimeAlone) {
    struct Case {
        const char* name;
        double at;  // scaled seconds into the scene
        std::function<void()> act;
        // The screen is looked up through a function because each case builds a new scene. A
        // pointer stored in the table would be taken before the loop's SetUp and BuildLevel and
        // would not point at that case's screen.
        std::function<GameObject*()> screen;
        float scale;
        bool timerStops;
    };
    // The act runs at 11.9 or 14.9 s, which leaves 3.1 or 0.1 scaled seconds until the hiding at
    // 15 s. The expected scale depends on who shows the screen: the controller's failures and
    // time-up use 0.001, the pause, completion and card screens 0.01, and the handler's own
    // failure 0.01 although it shows the same screen as the controller's.
    const Case cases[] = {
        {"pause", 14.9, [&] { screens->PauseButtonPressed(); }, [&] { return pauseScreen; }, 0.01f, false},
        {"completion", 11.9, [&] { controller->GameComplete(); }, [&] { return completeScreen; }, 0.01f,
         true},
        {"card gift", 11.9,
         [&] {
             // The flag is set just before completion, so the card screen takes the place of the
             // completion screen for this case.
             screens->GiveCardOnLevelComplete = true;
             controller->GameComplete();
         },
         [&] { return cardScreen; }, 0.01f, true},
        {"obstacle failure", 11.9, [&] { controller->GameFailed(); }, [&] { return failScreen; }, 0.001f,
         true},
        {"fail trigger", 14.9, [&] { controller->GameFailedNow(); }, [&] { return failScreen; }, 0.001f,
         true},
        {"handler's failure", 14.9, [&] { zunk::GameplayScreensHandler::LevelDidFailed(); },
         [&] { return failScreen; }, 0.01f, false},
        {"time up", 14.9, [&] { controller->timeUp(); }, [&] { return timeUpScreen; }, 0.001f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        BuildLevel();
        while (Time::timeAsDouble() < c.at) rt->Step();
        c.act();
        while (Time::timeAsDouble() < zunk::GameController::kObjectiveShown + 0.05) rt->Step();
        EXPECT_FALSE(objectiveScreen->activeSelf());
        EXPECT_TRUE(c.screen()->activeSelf());
        EXPECT_FLOAT_EQ(Time::timeScale(), c.scale);
        // Only the controller's own outcomes stop the level clock. Pause, the handler's failure
        // and the direct time-up call are not checked for it.
        if (c.timerStops) {
            EXPECT_FALSE(timer->IsInvoking("TimerTickMS")) << "the level clock stops";
        }
        // The time-up screen may be active in its own case and in no other: a clock that ran on
        // behind another screen would bring it up as well.
        EXPECT_FALSE(timeUpScreen->activeSelf() && c.screen() != timeUpScreen);
    }
}

// A player holding the accelerator from the first frame gets the car only when play starts.
TEST_F(GameControllerTest, HeldThrottleDrivesTheCarOnlyOncePlayStarts) {
    BuildLevel();
    // The car of the plain scene has to be made drivable first; without a working drive it would
    // stand still for the wrong reason and the first half of the test would prove nothing.
    vehicle::CarController* drive = MakeDrivable(*controller->vehicles[0]);
    GameObject* car = controller->vehicles[0].get();
    Input::SetAxisOverride("Vertical", 1.0f);
    const double playStarts =
        zunk::GameController::kObjectiveToCountDown + zunk::GameController::kCountDownToPlay;
    rt->Step();
    const Vector3 start = car->transform().position();
    while (Time::timeAsDouble() < playStarts - 0.05) {
        rt->Step();
        // Height is left out of the distance, since a car with physics may settle on its wheels
        // while it waits. Just movement along the ground counts as driving.
        const Vector3 moved = car->transform().position() - start;
        ASSERT_LT(glm::length(Vector3(moved.x, 0.0f, moved.z)), 0.05f)
            << "at " << Time::timeAsDouble() << " s";
        ASSERT_LT(drive->speed, 1.0f) << "at " << Time::timeAsDouble() << " s";
    }
    // The loop ends 0.05 s before play starts, so these 2 s contain about 1.95 s of driving with
    // the throttle already held. The car must take up the held axis without a new press.
    RunSeconds(2.0);
    EXPECT_GT(drive->speed, 10.0f);
    EXPECT_GT(car->transform().position().z - start.z, 3.0f);
}

TEST_F(GameControllerTest, KeepsTheChosenLevelAndVehicleAndRemovesTheRest) {
    PlayerPrefs::SetInt("SelectedLevel", 1);
    PlayerPrefs::SetInt("SelectedVehicleNum", 1);
    BuildLevel(3);
    Ref<GameObject> completionRef(completion);
    // Copies of the references are kept because the controller removes the cars it does not need.
    // A Ref tests false once its object is destroyed, which is how the checks below tell a removed
    // car from a hidden one.
    std::vector<Ref<GameObject>> cars = controller->vehicles;
    rt->RunFrames(2);
    EXPECT_EQ(controller->levelNo, 1);
    EXPECT_EQ(controller->vehicleNo, 1);
    EXPECT_TRUE(otherProp && otherProp->activeSelf());
    // Level 0 is cleared away while level 1 is kept, and this object is in both lists. Destroying
    // everything the other levels list, without looking at the chosen one, would take it too.
    EXPECT_TRUE(sharedProp->activeSelf()) << "listed by both levels, it stays";
    EXPECT_FALSE(completionRef) << "level 0's own objects are destroyed";
    EXPECT_FALSE(cars[0]);
    EXPECT_FALSE(cars[2]);
    ASSERT_TRUE(cars[1]);
    EXPECT_EQ(controller->selectedVehicle.get(), cars[1].get());
    EXPECT_EQ(cars[1]->transform().position(), Vector3(0.0f, 0.0f, 50.0f));
    EXPECT_EQ(controller->activeSkyBox(), "NightSky");
    EXPECT_EQ(objective->gameObject().GetComponent<zunk::TextAppearence>()->fullText, "Second level");
    EXPECT_EQ(log->CountErrors(), 0);
}

// The chosen level's sky is drawn when a material of that name exists; else the scene's stays.
class LevelSkyTest : public LevelTest, public ::testing::WithParamInterface<bool> {};

// Runs once with the material registered and once without. In the second run the scene's own
// material must stay in place and one line must name the sky that was not found.
TEST_P(LevelSkyTest, TheChosenLevelsSkyMaterialIsDrawnAndAMissingOneKeepsTheScenesSky) {
    const bool known = GetParam();
    auto sceneSky = std::make_shared<Material>("DaySky");
    RenderSettings::skybox = sceneSky;
    std::shared_ptr<Material> night;
    // The material has to be in the library before the controller starts, as the chosen level
    // names its sky by text and the lookup happens during the first frames.
    if (known) night = MaterialLibrary::GetOrCreate("NightSky", Color::black());
    PlayerPrefs::SetInt("SelectedLevel", 1);
    BuildLevel();
    rt->RunFrames(2);
    EXPECT_EQ(RenderSettings::skybox, known ? night : sceneSky);
    EXPECT_EQ(log->Count("Level 1: no sky material named \"NightSky\"; the scene's sky stays"),
              known ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(KnownOrNot, LevelSkyTest, ::testing::Bool());

// A stored choice the scene's lists do not cover plays the first entry, with an error logged.
TEST_F(GameControllerTest, OutOfRangeSelectionsPlayLevelAndVehicleZero) {
    struct Case {
        int level, vehicle;
        int expectLevel, expectVehicle;
        int errors;
        int storedLevel;  // what "SelectedLevel" holds afterwards
    };
    // The scene has two levels and two vehicles, so 2 is the first index out of range. Level and
    // vehicle are corrected apart: {2, 1} plays level 0 with vehicle 1 and logs one error, {1, 2}
    // plays level 1 with vehicle 0 and logs one, {7, 5} logs two.
    const Case cases[] = {
        {7, 5, 0, 0, 2, 0}, {-1, -3, 0, 0, 2, 0}, {2, 1, 0, 1, 1, 0}, {1, 2, 1, 0, 1, 1}, {1, 1, 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", vehicle " + std::to_string(c.vehicle));
        TearDown();
        SetUp();
        PlayerPrefs::SetInt("SelectedLevel", c.level);
        PlayerPrefs::SetInt("SelectedVehicleNum", c.vehicle);
        BuildLevel(2);
        std::vector<Ref<GameObject>> cars = controller->vehicles;
        rt->RunFrames(2);
        EXPECT_EQ(controller->levelNo, c.expectLevel);
        EXPECT_EQ(controller->vehicleNo, c.expectVehicle);
        EXPECT_EQ(ErrorsContaining("GameController"), c.errors);
        EXPECT_EQ(controller->selectedVehicle.get(), cars[static_cast<std::size_t>(c.expectVehicle)].get());
        // With two cars, 1 - expectVehicle is the index of the other one, which must be gone.
        EXPECT_FALSE(cars[static_cast<std::size_t>(1 - c.expectVehicle)]);
        EXPECT_EQ(objective->gameObject().GetComponent<zunk::TextAppearence>()->fullText,
                  c.expectLevel == 0 ? "Reach the check zone" : "Second level");
        EXPECT_EQ(CountLines("LevelNum isssssssssssssssssssssssssss " + std::to_string(c.expectLevel)), 1);
        // The fallback of -100 is no valid level, so a missing key cannot pass for a stored 0.
        EXPECT_EQ(PlayerPrefs::GetInt("SelectedLevel", -100), c.storedLevel);
    }
}

// The corrected level is the one "Next" and the unlock rule go on from.
TEST_F(GameControllerTest, AnOutOfRangeLevelIsStoredAsTheLevelPlayed) {
    PlayerPrefs::SetInt("SelectedLevel", 7);
    PlayerPrefs::SetInt("UnlockedLevelsCount", 1);
    PlayerPrefs::SetInt("TotalLevels", 10);
    BuildLevel();
    rt->RunFrames(2);
    // Level 0 is the newest unlocked one with a count of 1, so completing it raises the count to
    // 2, and "Next" then goes from 0 to 1. Had the stored 7 stayed, the unlock would not fit the
    // count and "Next" would lead to 8.
    zunk::GameplayScreensHandler::ShowLevelCompleteScreen();
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevelsCount"), 2) << "level 0 was played, so level 1 opens";
    screens->NextLevelButtonPressed();
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedLevel"), 1);
}

TEST_F(GameControllerTest, CoinsCreditedOrAddedElsewhereShowOnTheNextFrameAndStay) {
    PlayerPrefs::SetInt("TotalCoins", 10);
    BuildLevel();
    rt->Step();
    controller->IncreamentScore(40);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 50);
    // The coins go 10, then 50 after the credit, then 1050 by a write that bypasses the
    // controller. The next frame must take over the stored sum; a controller that wrote back its
    // own 50 would lose the added coins.
    PlayerPrefs::SetInt("TotalCoins", PlayerPrefs::GetInt("TotalCoins") + 1000);  // a rewarded video
    rt->Step();
    EXPECT_EQ(controller->TotalScore, 1050);
    EXPECT_EQ(coins->text, "1050");
    // Closing and reopening the database shows that the sum reached the file and was not just held
    // in memory.
    PlayerPrefs::Close();
    PlayerPrefs::Open(dataDir / "prefs.sqlite");
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 1050);
}

TEST_F(GameControllerTest, CreditedCoinsPlayTheCoinSound) {
    auto* sound = engine::GameObject::Create("Sounds")->AddComponent<zunk::SoundController>();
    sound->CoinAudioClip = zunk::sounds::Clip(zunk::sounds::kCoin);
    BuildLevel();
    controller->sound = sound;
    // The sound controller gets its audio source during the first step, so the credit comes after
    // it.
    rt->Step();
    ASSERT_NE(sound->CoinAudioSource.get(), nullptr);
    // A credit of nothing is silent; the sound goes with coins really gained.
    controller->IncreamentScore(0);
    EXPECT_FALSE(sound->CoinAudioSource->isPlaying());
    controller->IncreamentScore(40);
    EXPECT_TRUE(sound->CoinAudioSource->isPlaying());
}

TEST_F(GameControllerTest, ASecondOutcomeSignalHasNoEffect) {
    struct Case {
        const char* first;
        const char* second;
        bool completes;
    };
    const Case cases[] = {{"GameComplete", "GameFailed", true}, {"GameFailed", "GameComplete", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        TearDown();
        SetUp();
        BuildLevel();
        RunSeconds(1.0);
        CallMethod(*controller, c.first);
        // The second signal comes 1 s after the first, and the checks at 2.5 s and 5 s later catch
        // a second screen that shows up late as well as one that shows at once.
        RunSeconds(1.0);
        CallMethod(*controller, c.second);
        RunSeconds(2.5);
        EXPECT_EQ(completeScreen->activeSelf(), c.completes);
        EXPECT_EQ(failScreen->activeSelf(), !c.completes);
        RunSeconds(5.0);
        EXPECT_EQ(completeScreen->activeSelf(), c.completes);
        EXPECT_EQ(failScreen->activeSelf(), !c.completes);
    }
}

}  // namespace

namespace {

// The reset button puts a slow car back on the start point; at 30 km/h or more it does nothing.
TEST_F(GameControllerTest, ResetVehicleMovesOnlyASlowCarBackToTheStart) {
    struct Case {
        float speed;
        bool reset;
    };
    // 29.9 and 30.0 pin the limit down: the reset works strictly below 30.
    const Case cases[] = {{0.0f, true}, {29.9f, true}, {30.0f, false}, {85.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        TearDown();
        SetUp();
        BuildLevel();
        GameObject* car = controller->vehicles[0].get();
        car->GetComponent<Rigidbody>()->isKinematic = false;
        auto* drive = car->AddComponent<vehicle::CarController>();
        rt->RunFrames(2);
        EXPECT_EQ(vehicle::VehicleManager::ActiveVehicle(), drive) << "the chosen car is the player's";
        car->transform().SetPosition(Vector3(60.0f, 0.0f, 3.0f));
        // The speed is written straight before the call with no frame between, since a step of the
        // car could work out its own speed and replace it.
        drive->speed = c.speed;
        controller->ResetVehicle();
        // The comparison itself is the result under test: a slow car must be exactly on the start
        // point, and a fast one must not be there, having been put at (60, 0, 3).
        EXPECT_EQ(car->transform().position() == Vector3(leveltest::kStartX, 0.0f, 0.0f), c.reset);
        EXPECT_EQ(CountLines("Vehicle is Reset Now....!!!"), c.reset ? 1 : 0);
    }
}

}  // namespace

namespace {

// Content files set the levels by name: start point, objects, objective (quoted), sky.
TEST_F(GameControllerTest, LevelsAreSetAndReadByNameAsText) {
    // Each level is written as a list of start, objects, objective text and sky, with an optional
    // fifth entry for the time limit. Names are looked up among the scene's objects, so the scene
    // has to be built first.
    BuildLevel();
    const TypeInfo* type = TypeRegistry::Find("GameController");
    ASSERT_NE(type, nullptr);
    const FieldInfo* levels = type->FindField("levelsInfo");
    ASSERT_NE(levels, nullptr);
    ASSERT_TRUE(levels->set(controller,
                            R"([[Start0, [CompletionZone, SharedProp], "Reach it, then stop", NightSky]])"));
    ASSERT_EQ(controller->levelsInfo.size(), 1u);
    const zunk::LevelInfo& level = controller->levelsInfo[0];
    EXPECT_EQ(level.playerPos.get(), &start0->transform());
    ASSERT_EQ(level.levelObjects.size(), 2u);
    EXPECT_EQ(level.levelObjects[1].get(), sharedProp);
    // The comma inside the quotes belongs to the text and must not split the entry into another
    // field.
    EXPECT_EQ(level.levelObjText, "Reach it, then stop");
    EXPECT_EQ(level.SkyBox, "NightSky");

    // What get writes must be accepted by set and give the same level, or saving and loading
    // content would change it. The text with a comma is the hard part, as it has to come out
    // quoted again.
    const std::string text = levels->get(controller);
    ASSERT_TRUE(levels->set(controller, text)) << text;
    EXPECT_EQ(controller->levelsInfo[0].levelObjText, "Reach it, then stop");
    EXPECT_EQ(controller->levelsInfo[0].levelObjects[0].get(), completion);

    EXPECT_FALSE(levels->set(controller, "[[NoSuchStart, [], \"x\", \"\"]]"))
        << "an unknown object is refused";
    // A refused text changes nothing: the list is replaced after the whole text has been read, so
    // one bad name or number cannot leave half a list behind.
    EXPECT_EQ(controller->levelsInfo.size(), 1u) << "and the levels stay";
    EXPECT_EQ(controller->levelsInfo[0].timeLimitS, 120.0f) << "a level that names no time limit";
    ASSERT_TRUE(levels->set(controller, R"([[Start0, [], "Hurry", "", 45.5]])"));
    EXPECT_EQ(controller->levelsInfo[0].timeLimitS, 45.5f);
    EXPECT_EQ(controller->levelsInfo[0].levelObjText, "Hurry");
    EXPECT_FALSE(levels->set(controller, R"([[Start0, [], "Hurry", "", soon]])")) << "a time is a number";
    EXPECT_EQ(controller->levelsInfo[0].timeLimitS, 45.5f);

    const FieldInfo* instance = type->FindField("Instance");
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->isStatic);
    // A static field is read without an object, hence the null. It gives the controller's object
    // name while the scene runs and "null" once the class state is reset.
    EXPECT_EQ(instance->get(nullptr), "GameController");
    TypeRegistry::ResetClassState();
    EXPECT_EQ(instance->get(nullptr), "null");
}

}  // namespace
