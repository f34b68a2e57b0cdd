// The checkpoint chain, the floating marker, the progress bar and the driving read-outs, on real
// triggers, real preferences and the vehicle package's active player vehicle.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "LevelSceneFixture.h"
#include "level/CheckPoint.h"
#include "level/CheckPointsManager.h"
#include "level/Checking.h"
#include "level/DistanceBasedCheckpointPosition.h"
#include "level/DistanceTraveled.h"
#include "level/IndicatorDisplay.h"
#include "level/SetTargetProgressOnEnable.h"
#include "level/TargetProgress.h"
#include "level/TopSpeedRecord.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleDashboard.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;
using zunk::DistanceBasedCheckpointPosition;

// Shared base for the tests below. DrivablePlayer and ActivePlayer both store the car they build
// in playerCar, and PutPlayerAt moves whichever car was stored last, so one of the two has to run
// before it.
class CheckpointsTest : public leveltest::LevelTest {
protected:
    // The active player vehicle: a kinematic "Player" box with the car controller, so it stands
    // wherever a test puts it.
    // A real car on flat ground, with the player's keys, as the active player vehicle.
    engine::vehicle::CarController* DrivablePlayer() {
        playerCar = Vehicle("PlayerCar");
        playerCar->transform().SetPosition(Vector3(0.0f));
        engine::vehicle::CarController* car = MakeDrivable(*playerCar);
        car->MakeActiveVehicle();
        return car;
    }
    // Adds just the controller, without MakeDrivable. An earlier car is not destroyed here, so the
    // tests that loop over cases destroy playerCar at the end of each pass.
    engine::vehicle::CarController* ActivePlayer(Vector3 at = Vector3(0.0f)) {
        playerCar = Vehicle("PlayerCar");
        playerCar->transform().SetPosition(at);
        auto* car = playerCar->AddComponent<engine::vehicle::CarController>();
        car->MakeActiveVehicle();
        return car;
    }
    // The default of six frames gives the trigger zones time to report the car's arrival. Marker
    // tests pass 1 where they check the result of exactly one frame.
    void PutPlayerAt(Vector3 at, int frames = 6) {
        playerCar->transform().SetPosition(at);
        rt->RunFrames(frames);
    }
    // Points at the car built last and does not own it. After DestroyImmediate(playerCar) it is
    // stale until ActivePlayer or DrivablePlayer sets it again.
    GameObject* playerCar = nullptr;
};

// ---- checkpoint chain --------------------------------------------------------------------------

TEST_F(CheckpointsTest, OnlyTheNextCheckpointIsShownAndPassingItShowsTheOneAfter) {
    ActivePlayer(Vector3(-20.0f, 0.0f, 0.0f));
    GameObject* group = Object("Checkpoints");
    // The group stays inactive while the list is filled, so the SetActive(true) below starts the
    // chain with all three checkpoints already in it.
    group->SetActive(false);
    auto* chain = group->AddComponent<zunk::CheckPointsManager>();
    std::vector<GameObject*> points;
    for (int i = 0; i < 3; ++i) {
        GameObject* point = Zone("Checkpoint" + std::to_string(i), 10.0f * static_cast<float>(i + 1));
        point->transform().SetParent(&group->transform());
        point->AddComponent<zunk::CheckPoint>();
        chain->CheckPoints.push_back(point);
        points.push_back(point);
    }
    // Reads each point's own active flag, in chain order, so the answer does not depend on whether
    // the parent group is active.
    auto shown = [&] {
        std::vector<bool> out;
        for (GameObject* p : points) out.push_back(p->activeSelf());
        return out;
    };
    group->SetActive(true);
    rt->RunFrames(2);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(points[0]->GetComponent<zunk::CheckPoint>()->Next.get(), points[1]);
    EXPECT_FALSE(points[2]->GetComponent<zunk::CheckPoint>()->Next);

    // The third is hidden, so driving straight to it passes nothing.
    PutPlayerAt(Vector3(30.0f, 0.0f, 0.0f));
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    // Something that is not the player does not pass a checkpoint.
    GameObject* crate = Vehicle("Crate");
    // The crate comes from the same Vehicle helper as the player car and stands on the checkpoint
    // that is currently shown, so the changed tag is what has to keep it from passing.
    crate->tag = "Untagged";
    crate->transform().SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    rt->RunFrames(6);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));

    const std::vector<std::vector<bool>> after = {
        {false, true, false}, {false, false, true}, {false, false, false}};
    for (int i = 0; i < 3; ++i) {
        // Going back to x = -20 before each visit makes every arrival a fresh entry into the zone.
        // In the first pass it also takes the car away from x = 30, where the hidden-checkpoint
        // check left it.
        PutPlayerAt(Vector3(-20.0f, 0.0f, 0.0f));
        PutPlayerAt(Vector3(10.0f * static_cast<float>(i + 1), 0.0f, 0.0f));
        EXPECT_EQ(shown(), after[static_cast<std::size_t>(i)]) << "after checkpoint " << i;
    }

    // The chain starts over each time its object becomes active.
    group->SetActive(false);
    // No frame runs between this call and the check, so the chain has to reset itself while it is
    // being activated, not on a later update.
    group->SetActive(true);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
}

// ---- distance marker ---------------------------------------------------------------------------

TEST_F(CheckpointsTest, MapBetweenRangeCarriesTheInputOntoTheOutputRange) {
    struct Case {
        float outLow, outHigh, inLow, inHigh, input, expected;
    };
    // The result is outLow + (outHigh - outLow) * (input - inLow) / (inHigh - inLow). For 60 in
    // 20..100 that is 40/80 = 0.5, giving 5 on 0..10; for 140 it is 120/80 = 1.5. With 100..20
    // both differences are negative, so 60 still gives 0.5. An empty range would divide by zero,
    // so the result there jumps from the low end to the high end once the input reaches 50.
    const Case cases[] = {
        {0, 10, 20, 100, 60, 5},     // halfway
        {1, 11, 20, 100, 20, 1},     // the low end
        {0, 1, 20, 100, 140, 1.5f},  // not clamped
        {0, 30, 100, 20, 60, 15},    // a range given high to low
        {0, 1, 50, 50, 40, 0},       // an empty range: the end the input has reached
        {0, 1, 50, 50, 50, 1},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(
            DistanceBasedCheckpointPosition::MapBetweenRange(c.outLow, c.outHigh, c.inLow, c.inHigh, c.input),
            c.expected)
            << c.input << " in " << c.inLow << ".." << c.inHigh;
}

// Plain pointers to the parts of one marker, which belong to their game objects. They are stale
// once the marker object is destroyed.
struct Marker {
    DistanceBasedCheckpointPosition* sign;
    engine::CanvasGroup* whole;
    engine::CanvasGroup* part;
    engine::Text* distance;
};

class MarkerTest : public CheckpointsTest {
protected:
    // A marker with default settings at the origin, tilted a little, with both fades and the text.
    Marker MakeMarker() {
        GameObject* go = Object("Marker");
        // The tilt gives the facing check something to preserve: after the marker has turned
        // toward the player, x must still read 10.
        go->transform().SetLocalEulerAngles(Vector3(10.0f, 0.0f, 0.0f));
        // Braced initialisation runs left to right, so the components are added in the order of
        // the struct's fields. The whole-marker fade sits on the marker itself, the partial one on
        // its child "Flag".
        Marker m{go->AddComponent<DistanceBasedCheckpointPosition>(), go->AddComponent<engine::CanvasGroup>(),
                 Object("Flag", go)->AddComponent<engine::CanvasGroup>(), Label("Distance", go)};
        // The references are wired before the first frame, so the marker already has them when it
        // starts.
        m.sign->AlphaGroup = m.whole;
        m.sign->IndicatorAlphaGroup = m.part;
        m.sign->RawDistanceDisplay = m.distance;
        return m;
    }
};

// Each case gets a new car on the x axis and a new marker at the origin, runs one frame, and
// compares scale, height, both fades, text and facing with values worked out by hand.
TEST_F(MarkerTest, GrowsRisesAndFadesWithThePlayersDistance) {
    struct Case {
        float distance;
        float scale;   // MinScale 1 .. MaxScale 11
        float height;  // MinY 0 .. MaxY 30
        float whole;   // -1: as the appearance left it
        float part;    // -1: untouched (still 1)
        const char* text;
    };
    // Scale, height and the partial fade follow the distance over 20..100 m. At 60 m the fraction
    // is 40/80 = 0.5, so scale is 1 + 10 * 0.5 = 6 and height is 15. At 10 m and 150 m, scale and
    // height stop at their ends. At 37.9 m the fraction is about 0.224, and the text drops the
    // decimals instead of rounding to 38.
    const Case cases[] = {
        {10.0f, 1.0f, 0.0f, 0.0f, 0.0f, "10m"},
        {60.0f, 6.0f, 15.0f, -1.0f, 0.5f, "60m"},
        {150.0f, 11.0f, 30.0f, -1.0f, -1.0f, "150m"},
        {37.9f, 1.0f + 10.0f * 17.9f / 80.0f, 30.0f * 17.9f / 80.0f, -1.0f, 17.9f / 80.0f, "37m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        ActivePlayer(Vector3(c.distance, 0.0f, 0.0f));
        const Marker m = MakeMarker();
        rt->Step();  // start, then one frame measured from where the marker stood
        EXPECT_FLOAT_EQ(m.sign->MinScale, 1.0f);
        EXPECT_FLOAT_EQ(m.sign->MaxScale, 11.0f);
        EXPECT_FLOAT_EQ(m.sign->RawDistance, c.distance);
        EXPECT_NEAR(m.sign->ScaleValue, c.scale, 1e-4f);
        EXPECT_NEAR(m.sign->transform().localScale().x, c.scale, 1e-4f);
        EXPECT_NEAR(m.sign->transform().localScale().z, c.scale, 1e-4f);
        EXPECT_NEAR(m.sign->transform().localPosition().y, c.height, 1e-3f);
        // The appearance adds 1.5 alpha per second, so a single 1/60 s frame brings the hidden
        // marker to 0.025. This is the value expected wherever a case gives -1 for the whole fade.
        const float appeared = 1.5f * engine::Time::deltaTime();
        EXPECT_NEAR(m.whole->alpha, c.whole < 0.0f ? appeared : c.whole, 1e-5f);
        EXPECT_NEAR(m.part->alpha, c.part < 0.0f ? 1.0f : c.part, 1e-5f);
        EXPECT_EQ(m.distance->text, c.text);
        // Turned to face the player about the vertical axis only.
        const Vector3 euler = m.sign->transform().localEulerAngles();
        EXPECT_NEAR(euler.x, 10.0f, 1e-2f);
        // The player stands on the +x side of the marker, which is a yaw of 90 degrees.
        EXPECT_NEAR(euler.y, 90.0f, 1e-2f);
        EXPECT_NEAR(euler.z, 0.0f, 1e-2f);
        // Both objects go before the next case, so that neither the old car nor a marker that has
        // already appeared carries over.
        engine::DestroyImmediate(playerCar);
        engine::DestroyImmediate(&m.sign->gameObject());
    }
}

TEST_F(MarkerTest, FadesInOnceWhenItAppears) {
    ActivePlayer(Vector3(60.0f, 0.0f, 0.0f));
    const Marker m = MakeMarker();
    // Risen by 15 m, the marker would be about 61.8 m from the player in a straight line although
    // the ground distance is 60 m. Without the rise the distance stays the same from frame to
    // frame.
    m.sign->useMoveYBy = false;  // measured on the level
    rt->Step();
    EXPECT_FALSE(m.sign->Appeared);
    // At 0.025 alpha a frame, the first step plus these 30 frames give 0.775, which is not yet
    // full. The 15 frames after that would reach 1.15, so alpha stops at 1 and Appeared is set.
    RunSeconds(0.5);
    EXPECT_FALSE(m.sign->Appeared);
    EXPECT_GT(m.whole->alpha, 0.7f);
    RunSeconds(0.25);
    EXPECT_TRUE(m.sign->Appeared);
    EXPECT_FLOAT_EQ(m.whole->alpha, 1.0f);
    // Close by it fades out, and back in as the player leaves; the appearance does not run again.
    PutPlayerAt(Vector3(15.0f, 0.0f, 0.0f), 1);
    EXPECT_NEAR(m.whole->alpha, 0.5f, 0.02f);
    // The car jumps from 15 m to 60 m in one frame, so no frame falls in the rest of the fade
    // range and nothing raises alpha again. If the appearance ran a second time, alpha would climb
    // from here.
    PutPlayerAt(Vector3(60.0f, 0.0f, 0.0f), 1);
    EXPECT_NEAR(m.whole->alpha, 0.5f, 0.02f) << "beyond the fade it is left as it was";
}

TEST_F(MarkerTest, WithoutAnActiveVehicleNothingChangesThatFrame) {
    ActivePlayer(Vector3(60.0f, 0.0f, 0.0f));
    const Marker m = MakeMarker();
    // A text the marker does not produce itself, so finding it unchanged later shows that the
    // label was not written.
    m.distance->text = "--";
    engine::vehicle::VehicleManager::ClearActiveVehicle();
    rt->RunFrames(3);
    EXPECT_FLOAT_EQ(m.sign->ScaleValue, 0.0f);
    EXPECT_FLOAT_EQ(m.whole->alpha, 0.0f) << "hidden at start, not yet appearing";
    EXPECT_EQ(m.distance->text, "--");
    EXPECT_NEAR(m.sign->transform().localEulerAngles().y, 0.0f, 1e-3f);
    // The car switched off counts as none too.
    playerCar->GetComponent<engine::vehicle::CarController>()->MakeActiveVehicle();
    // Here the manager still has a vehicle set, but its object is inactive. That is a different
    // case from the cleared vehicle above and must have the same result.
    playerCar->SetActive(false);
    rt->RunFrames(1);
    EXPECT_EQ(m.distance->text, "--");
    playerCar->SetActive(true);
    rt->RunFrames(1);
    EXPECT_EQ(m.distance->text, "60m");
}

TEST_F(MarkerTest, FadeDistancesTheWrongWayRoundAreReported) {
    ActivePlayer(Vector3(60.0f, 0.0f, 0.0f));
    Marker m = MakeMarker();
    // This puts the fade's start below its default end. It has to be set before the step, because
    // the distances are checked once the marker runs.
    m.sign->IndicatorFadeStartDistance = 10.0f;
    rt->Step();
    EXPECT_EQ(CountLines("Indicator Fade End Distance Cannot Be Greater Than Indicator Fade End Distance"),
              1);
    Marker fine = MakeMarker();
    (void)fine;
    rt->Step();
    // The count is still 1 after a second marker has started and the first has run another frame,
    // so the report is neither repeated nor made for default distances.
    EXPECT_EQ(Count("Indicator Fade End Distance"), 1) << "the default distances are in order";
}

// ---- progress bar ------------------------------------------------------------------------------

class ProgressTest : public CheckpointsTest {
protected:
    // The base SetUp has to come first, since the objects made here need the scene it prepares.
    void SetUp() override {
        CheckpointsTest::SetUp();
        GameObject* hud = Object("HUD");
        progress = Object("TargetProgress")->AddComponent<zunk::TargetProgress>();
        bar = Object("Bar", hud)->AddComponent<engine::Slider>();
        // With a maximum of 100 the slider holds the percentage itself, so the tests can compare
        // bar->value with ProgressPercentage directly.
        bar->maxValue = 100.0f;
        progress->ProgressDisplay = bar;
        progress->ProgressDisplayText = Label("Percent", hud);
    }
    // A goal that points the bar at itself when shown.
    GameObject* Goal(const std::string& name, Vector3 at) {
        GameObject* goal = Object(name);
        // Switched off before the component is added, so its enable step waits until a test shows
        // the goal, by which time the goal is at its final position.
        goal->SetActive(false);
        goal->transform().SetPosition(at);
        goal->AddComponent<zunk::SetTargetProgressOnEnable>();
        return goal;
    }
    zunk::TargetProgress* progress = nullptr;
    engine::Slider* bar = nullptr;
};

TEST_F(ProgressTest, ShowsHowMuchOfTheWayToTheShownGoalIsCovered) {
    ActivePlayer();
    rt->Step();  // the bar takes the player vehicle on first use
    EXPECT_EQ(progress->Source.get(), &playerCar->transform());
    GameObject* goal = Goal("Checkpoint0", Vector3(0.0f, 0.0f, 200.0f));
    goal->SetActive(true);
    EXPECT_EQ(progress->Target.get(), &goal->transform());
    // No frame has run since the goal was shown. As the source is already known, the total is
    // measured during activation.
    EXPECT_FLOAT_EQ(progress->TotalDistance, 200.0f);
    struct Case {
        float z;
        float percent;
        const char* text;
    };
    // The percentage is the covered part of the starting distance. At z = 150, 50 m of 200 remain,
    // giving 75%. At z = -50, 250 m remain, which would be -25% and is held at 0. The text cuts
    // off decimals, so 99.75 shows as 99%, and 100% appears on arrival.
    const Case cases[] = {{0.0f, 0.0f, "0%"},
                          {150.0f, 75.0f, "75%"},
                          {-50.0f, 0.0f, "0%"},  // farther than at the start
                          {199.5f, 99.75f, "99%"},
                          {200.0f, 100.0f, "100%"}};
    for (const Case& c : cases) {
        playerCar->transform().SetPosition(Vector3(0.0f, 0.0f, c.z));
        rt->Step();
        EXPECT_FLOAT_EQ(progress->ProgressPercentage, c.percent) << c.z;
        EXPECT_FLOAT_EQ(bar->value, c.percent) << c.z;
        EXPECT_EQ(progress->ProgressDisplayText->text, c.text) << c.z;
    }
    // The next goal shown starts the bar again from where the player is.
    playerCar->transform().SetPosition(Vector3(0.0f, 0.0f, 200.0f));
    Goal("Checkpoint1", Vector3(100.0f, 0.0f, 200.0f))->SetActive(true);
    rt->Step();
    EXPECT_FLOAT_EQ(progress->TotalDistance, 100.0f);
    EXPECT_EQ(progress->ProgressDisplayText->text, "0%");
    // ResetTarget does the same for a goal given directly.
    progress->ResetTarget(&goal->transform());
    EXPECT_FLOAT_EQ(progress->TotalDistance, 0.0f);
    playerCar->transform().SetPosition(Vector3(0.0f, 0.0f, 150.0f));
    rt->Step();
    EXPECT_EQ(progress->ProgressDisplayText->text, "0%") << "a goal set where the player stood, now left";
    EXPECT_FALSE(std::isnan(progress->ProgressPercentage));
}

TEST_F(ProgressTest, WithoutAnActiveVehicleTheBarWaitsForOne) {
    GameObject* goal = Goal("Checkpoint0", Vector3(0.0f, 0.0f, 200.0f));
    progress->ProgressDisplayText->text = "--";
    goal->SetActive(true);
    rt->RunFrames(3);
    EXPECT_FALSE(progress->Source);
    EXPECT_EQ(progress->ProgressDisplayText->text, "--");
    // The goal was shown while there was no vehicle to measure from. The total therefore runs from
    // where the car turns up, z = 100, to the goal at z = 200.
    ActivePlayer(Vector3(0.0f, 0.0f, 100.0f));
    rt->Step();
    EXPECT_FLOAT_EQ(progress->TotalDistance, 100.0f) << "measured once there is a player vehicle";
    EXPECT_EQ(progress->ProgressDisplayText->text, "0%");
}

// ---- odometer ----------------------------------------------------------------------------------

class OdometerTest : public CheckpointsTest {
protected:
    zunk::DistanceTraveled* Odometer(float saveEvery = 5.0f) {
        auto* odometer = Object("Dashboard")->AddComponent<zunk::DistanceTraveled>();
        odometer->AutoSaveInterval = saveEvery;
        odometer->Display = Label("Odometer");
        return odometer;
    }
    // Frames of `seconds` at `kmh`, as the vehicle package would report them.
    void Drive(zunk::DistanceTraveled& odometer, float kmh, double seconds) {
        // Adding 0.5 rounds to the nearest frame. A product such as 35.9 * 60 may fall just under
        // 2154 in floating point, and plain truncation would then lose a frame.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            // The step comes first so that AddDistanceFromSpeed uses the current frame time. The
            // car itself stands still in these tests, so the distance comes from the speed passed
            // in.
            rt->Step();
            odometer.AddDistanceFromSpeed(kmh);
        }
    }
};

// 100 km/h is 27.78 m/s, so 36 s cover 1000 m. After 35.9 s the total is about 0.997 km and the
// display, which cuts off decimals, still shows 0. The sum of 2160 small steps must not end just
// below 1, or the last digit would not turn.
TEST_F(OdometerTest, A100KmhDriveOf36SecondsAddsOneKilometre) {
    ActivePlayer();
    auto* odometer = Odometer();
    Drive(*odometer, 100.0f, 35.9);
    EXPECT_EQ(odometer->Display->text, "000000");
    Drive(*odometer, 100.0f, 0.1);
    EXPECT_NEAR(odometer->totalDistance, 1.0f, 1e-4f);
    EXPECT_GE(odometer->totalDistance, 1.0f);
    EXPECT_EQ(odometer->Display->text, "000001");
}

// Near 9000 neighbouring floats are about 0.00098 apart, while one frame at 100 km/h adds about
// 0.00046 km. Added straight to a float total, each step would be rounded away and the odometer
// would stand still, so the small steps have to be accumulated with more precision.
TEST_F(OdometerTest, AWellTravelledCarStillCountsEveryKilometre) {
    ActivePlayer();
    PlayerPrefs::SetFloat("PlayerCarTotalDistanceTravelled", 9000.0f);
    auto* odometer = Odometer();
    rt->Step();
    Drive(*odometer, 100.0f, 36.0);
    EXPECT_NEAR(odometer->totalDistance, 9001.0f, 2e-3f);
    EXPECT_EQ(odometer->Display->text, "009001");
}

TEST_F(OdometerTest, KeepsEachCarsTotalUnderItsNameAndSavesItAtIntervals) {
    ActivePlayer();
    PlayerPrefs::SetFloat("PlayerCarTotalDistanceTravelled", 12.5f);
    PlayerPrefs::SetFloat("OtherCarTotalDistanceTravelled", 99.0f);
    auto* odometer = Odometer(2.0f);
    rt->Step();
    EXPECT_EQ(odometer->Prefix, "PlayerCar");
    EXPECT_FLOAT_EQ(odometer->totalDistance, 12.5f);
    EXPECT_EQ(CountLines("Geting Saved Distance12.5"), 1);
    // With the step above, this comes to about 1.92 s, just short of the 2 s interval. The next
    // 0.2 s cross it, and the saved value is 12.5 km plus 2 s at 0.01 km/s, which is 12.52.
    Drive(*odometer, 36.0f, 1.9);  // 10 m a second
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("PlayerCarTotalDistanceTravelled"), 12.5f) << "not saved yet";
    Drive(*odometer, 36.0f, 0.2);
    EXPECT_NEAR(PlayerPrefs::GetFloat("PlayerCarTotalDistanceTravelled"), 12.52f, 5e-4f) << "2 s at 10 m/s";
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("OtherCarTotalDistanceTravelled"), 99.0f);
    EXPECT_EQ(Count("Geting Saved Distance"), 1) << "read once, on first use";
}

TEST_F(OdometerTest, CountsWhatTheCarReallyDrives) {
    ASSERT_NE(DrivablePlayer(), nullptr);
    auto* odometer = Odometer();
    rt->Step();
    const Vector3 start = playerCar->transform().position();
    engine::Input::SetAxisOverride("Vertical", 1.0f);
    RunSeconds(6.0);
    engine::Input::ClearAxisOverride("Vertical");
    // This is the straight line from start to end, which matches the distance driven because the
    // car is not steered. The 3% tolerance allows for adding up speed frame by frame, and the 30 m
    // minimum keeps that tolerance meaningful.
    const float drivenM = glm::length(playerCar->transform().position() - start);
    ASSERT_GT(drivenM, 30.0f);
    EXPECT_NEAR(odometer->totalDistance * 1000.0f, drivenM, drivenM * 0.03f);
}

TEST_F(OdometerTest, ABrokenStoredTotalOrSpeedIsNotCounted) {
    struct Case {
        float stored;
        float speed;
        bool reported;
    };
    // A stored total that is NaN, negative or infinite is reported and replaced by 0, and counting
    // goes on from there. A bad speed is ignored without a report and leaves a good total alone.
    // NaN needs its own case because every ordered comparison with it is false, so a plain "below
    // zero" test would let it through.
    const Case cases[] = {{std::nanf(""), 100.0f, true},
                          {-5.0f, 100.0f, true},
                          {std::numeric_limits<float>::infinity(), 100.0f, true},
                          {3.0f, -100.0f, false},
                          {3.0f, std::nanf(""), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " km, " + std::to_string(c.speed) + " km/h");
        log->Clear();
        ActivePlayer();
        PlayerPrefs::SetFloat("PlayerCarTotalDistanceTravelled", c.stored);
        auto* odometer = Odometer();
        rt->Step();
        const float from = c.reported ? 0.0f : c.stored;
        EXPECT_EQ(ErrorsContaining("PlayerCarTotalDistanceTravelled"), c.reported ? 1 : 0);
        EXPECT_FLOAT_EQ(odometer->totalDistance, from);
        odometer->AddDistanceFromSpeed(c.speed);
        EXPECT_FLOAT_EQ(odometer->totalDistance,
                        c.reported ? from + 100.0f * engine::Time::deltaTime() / 3600.0f : from);
        EXPECT_EQ(odometer->Display->text, c.reported ? "000000" : "000003");
        engine::DestroyImmediate(playerCar);
        engine::DestroyImmediate(&odometer->gameObject());
    }
}

TEST_F(OdometerTest, WithoutAnActiveVehicleNothingIsReadOrSaved) {
    // At this interval an autosave would fall due within the second that follows, so IsInvoking
    // returning false shows that the timer was not started at all.
    auto* odometer = Odometer(0.5f);
    odometer->Display->text = "--";
    RunSeconds(1.0);
    EXPECT_FALSE(odometer->Source);
    EXPECT_FALSE(odometer->IsInvoking("AutoSave"));
    EXPECT_EQ(odometer->Display->text, "--");
    EXPECT_EQ(Count("Geting Saved Distance"), 0);
}

// ---- top speed ---------------------------------------------------------------------------------

TEST_F(CheckpointsTest, TheTopSpeedIsKeptInWholeKilometresPerHourAndNeverLowered) {
    struct Case {
        int stored;  // -1: none yet
        float speed;
        int kept;
    };
    const Case cases[] = {{-1, 120.7f, 120},  // the first record, from none stored
                          {150, 120.7f, 150},
                          {100, 100.9f, 100},
                          {100, std::nanf(""), 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // A stored value of -1 leaves the store untouched, so that case has to stay first: later
        // ones would find the record left by the case before.
        if (c.stored >= 0) PlayerPrefs::SetInt("TopSpeed", c.stored);
        engine::vehicle::CarController* car = ActivePlayer();
        auto* record = Object("TopSpeed")->AddComponent<zunk::TopSpeedRecord>();
        record->Display = Label("TopSpeedText");
        rt->Step();
        // LateUpdate is called by hand right after the speed is set, with no frame between them in
        // which the car could replace the value.
        car->speed = c.speed;
        record->LateUpdate();
        EXPECT_EQ(PlayerPrefs::GetInt("TopSpeed", -1), c.kept);
        EXPECT_EQ(record->Display->text, std::to_string(c.kept));
        engine::DestroyImmediate(playerCar);
        engine::DestroyImmediate(&record->gameObject());
    }
    // With no player vehicle the stored record is still shown.
    engine::vehicle::VehicleManager::ClearActiveVehicle();
    auto* record = Object("TopSpeed")->AddComponent<zunk::TopSpeedRecord>();
    record->Display = Label("TopSpeedText");
    rt->Step();
    // The 100 comes from the last case of the loop, which left it in the store.
    EXPECT_EQ(record->Display->text, "100");
}

// The record is read again whenever the store changed, however it was written, and its label is
// put right when something else wrote it.
TEST_F(CheckpointsTest, TheTopSpeedShownFollowsTheStoreAndMendsItsLabel) {
    engine::vehicle::VehicleManager::ClearActiveVehicle();
    PlayerPrefs::SetInt("TopSpeed", 90);
    auto* record = Object("TopSpeed")->AddComponent<zunk::TopSpeedRecord>();
    record->Display = Label("TopSpeedText");
    rt->Step();
    EXPECT_EQ(record->Display->text, "90");
    // The changes build on one another. The second leaves a float under the key, which reads as 0
    // for a whole-number record, and the third expects that same 0 after only the label has been
    // overwritten.
    const struct {
        const char* what;
        std::function<void()> change;
        const char* shown;
    } cases[] = {
        {"lowered by another writer", [] { PlayerPrefs::SetInt("TopSpeed", 40); }, "40"},
        {"stored as another kind", [] { PlayerPrefs::SetFloat("TopSpeed", 120.5f); }, "0"},
        {"label overwritten", [&] { record->Display->text = "fast"; }, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        rt->Step();
        EXPECT_EQ(record->Display->text, c.shown);
    }
}

// ---- turn-indicator lamps ----------------------------------------------------------------------

TEST_F(CheckpointsTest, TheDashboardLampsBlinkWithTheIndicatorTheKeysChoose) {
    engine::vehicle::CarController* car = DrivablePlayer();
    GameObject* dashboard = Object("Dashboard");
    auto* lamps = dashboard->AddComponent<engine::vehicle::VehicleDashboard>();
    std::vector<zunk::IndicatorDisplay*> displays;
    for (const char* name : {"LeftLamp", "RightLamp"}) {
        GameObject* lamp = Object(name, dashboard);
        lamp->AddComponent<engine::Image>();
        displays.push_back(lamp->AddComponent<zunk::IndicatorDisplay>());
    }
    lamps->leftIndicatorLamp = &displays[0]->gameObject();
    lamps->rightIndicatorLamp = &displays[1]->gameObject();
    const engine::Color on = displays[0]->OnColor, off = displays[0]->OffColor;
    // Reads the images at the time of each call, left lamp first, so every check sees the current
    // colours.
    auto colours = [&] {
        return std::vector<engine::Color>{displays[0]->Display->color, displays[1]->Display->color};
    };
    rt->RunFrames(2);
    EXPECT_EQ(colours(), (std::vector<engine::Color>{off, off}));

    engine::Input::PressKeyOnce(engine::KeyCode::Q);
    // Ten frames are about 0.17 s, inside the lit half of the one-second blink. Another 0.5 s
    // lands at about 0.67 s, in the dark half, and 0.5 s more at about 1.17 s, lit again.
    rt->RunFrames(10);
    EXPECT_TRUE(displays[0]->isOn);
    EXPECT_EQ(colours(), (std::vector<engine::Color>{on, off})) << "lit in the first half second";
    RunSeconds(0.5);
    EXPECT_EQ(colours(), (std::vector<engine::Color>{off, off})) << "dark in the second";
    RunSeconds(0.5);
    EXPECT_EQ(colours(), (std::vector<engine::Color>{on, off}));

    engine::Input::PressKeyOnce(engine::KeyCode::E);
    rt->RunFrames(10);
    EXPECT_EQ(colours(), (std::vector<engine::Color>{off, on}));
    // The first E moved the signal from left to right; pressing the key of the side already chosen
    // switches it off.
    engine::Input::PressKeyOnce(engine::KeyCode::E);
    rt->RunFrames(10);
    EXPECT_FALSE(displays[1]->isOn);
    EXPECT_EQ(colours(), (std::vector<engine::Color>{off, off}));

    // Without a player vehicle the lamps keep what they show.
    car->SetIndicator(engine::vehicle::TurnIndicator::All);
    rt->RunFrames(2);
    EXPECT_EQ(colours(), (std::vector<engine::Color>{on, on}));
    engine::vehicle::VehicleManager::ClearActiveVehicle();
    // 0.6 s is longer than the lit half second, so lamps that still blinked would have gone dark
    // by now.
    RunSeconds(0.6);
    EXPECT_EQ(colours(), (std::vector<engine::Color>{on, on}));
}

// ---- follow --------------------------------------------------------------------------------------

TEST_F(CheckpointsTest, NowEasesTheCubeFromHereTowardTheFollowedPoint) {
    GameObject* self = Object("Follower");
    self->transform().SetPosition(Vector3(0.0f, 0.0f, 0.0f));
    auto* follow = self->AddComponent<zunk::Checking>();
    follow->cube = Object("Cube");
    follow->cube->transform().SetPosition(Vector3(50.0f, 50.0f, 50.0f));
    follow->pos1 = &Object("Point")->transform();
    follow->pos1->SetPosition(Vector3(0.0f, 0.0f, 30.0f));
    rt->Step();
    follow->Now();
    // The cube starts at (50, 50, 50) but ends near (0, 0, 1), because Now eases from the
    // follower's own position and not from the cube's. The fraction is 2 * deltaTime, so with 1/60
    // s frames the cube goes 30 * 2/60 = 1 along z.
    EXPECT_NEAR(follow->cube->transform().position().z, 30.0f * 2.0f * engine::Time::deltaTime(), 1e-4f);
    EXPECT_NEAR(follow->cube->transform().position().y, 0.0f, 1e-5f);
    follow->pos1 = nullptr;
    follow->Now();  // nothing to follow: nothing moves
    EXPECT_NEAR(follow->cube->transform().position().z, 1.0f, 1e-3f);
}

}  // namespace
