/*
 * Drives a box through the zones of a small level and checks what follows: log lines, saved
 * preferences, screens, time scale and ad requests. Most tests share one pattern: DriveTo jumps
 * the vehicle to a station, frames run until the physics has reported the touch, and game time is
 * then stepped to just before and just after the expected moment. The delayed outcomes are
 * measured from the frame in which their cause was seen. A second group of tests checks the relay
 * that calls listeners by name, using a bare post and a moving box instead of the level.
 */
#include "LevelSceneFixture.h"

using namespace engine;
using leveltest::LevelTest;

namespace {

// CountLines compares the whole text, so every dot and exclamation mark here has to match the
// logged line.
constexpr const char* kCompletedLine = "Game is Completed .......!!!!!!!!!!";
constexpr const char* kFailedLine = "Game is Failed .......!!!!!!!!!!";
constexpr const char* kCompleteAd = "Trying To Show AdGameComplete";
constexpr const char* kFailAd = "Trying To Show AdGameFail";

class LevelOutcomeTest : public LevelTest {
protected:
    // A player on the first unlocked level of ten, with some coins, two seconds into the level.
    void SetUp() override {
        // The base set-up opens the preference store, so it has to come before the SetInt calls.
        // The preferences in turn are written before BuildLevel, so that components find them from
        // their first frame.
        LevelTest::SetUp();
        PlayerPrefs::SetInt("UnlockedLevelsCount", 1);
        PlayerPrefs::SetInt("TotalLevels", 10);
        PlayerPrefs::SetInt("TotalCoins", 50);
        BuildLevel();
        // BuildLevel fills the vehicles list but does not set selectedVehicle itself, and DriveTo
        // dereferences that pointer, so the frames here must run before a test moves the player.
        RunSeconds(2.0);
    }
};

TEST_F(LevelOutcomeTest, CompletionPaysOnceUnlocksAndShowsTheRewardThreeSecondsLater) {
    DriveTo(leveltest::kCompletionX);
    EXPECT_FALSE(completion->activeSelf()) << "the completion zone closes behind the player";
    EXPECT_TRUE(completion->GetComponent<zunk::GameComplete>()->isCollided);

    // Only one frame is run here, and the loop below stops at the frame that logs the line. This
    // keeps completedAt close enough to the signal for the narrow 2.9 to 3.05 second window.
    DriveTo(leveltest::kCheckX, 1);
    // The frame that reached the check zone may not have stepped the physics yet.
    for (int i = 0; i < 3 && Count(kCompletedLine) == 0; ++i) rt->Step();
    ASSERT_EQ(CountLines(kCompletedLine), 1);
    const double completedAt = Time::timeAsDouble();
    // The 50 coins from SetUp plus the reward of 300 are already saved at the signal, well before
    // the screen appears.
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 350);
    EXPECT_EQ(PlayerPrefs::GetInt("GameCompleteReward"), 300);
    EXPECT_TRUE(controller->gameFailedOrCompleted);

    // Out of the check zone and back in: the line and the signal again, the reward not.
    DriveTo(leveltest::kCheckX + 5.0f);
    // At x 25 the 1 m box spans 24.5 to 25.5, clear of the check zone (19 to 21) and of the
    // obstacle at 30. Coming back is therefore a new entry.
    DriveTo(leveltest::kCheckX);
    EXPECT_EQ(CountLines(kCompletedLine), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 350) << "the reward is paid once per level run";
    EXPECT_EQ(PlayerPrefs::GetInt("GameCompleteReward"), 300);
    rt->Step();
    EXPECT_EQ(coins->text, "350");

    while (Time::timeAsDouble() < completedAt + 2.9) rt->Step();
    EXPECT_FALSE(completeScreen->activeSelf());
    EXPECT_EQ(Count(kCompleteAd), 0);
    // The unlock belongs to the delayed part of the outcome: the count is still 1 at 2.9 seconds
    // and becomes 2 by 3.05, unlike the coins.
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevelsCount"), 1);

    while (Time::timeAsDouble() < completedAt + 3.05) rt->Step();
    EXPECT_TRUE(completeScreen->activeSelf());
    EXPECT_EQ(reward->text, "300");
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevelsCount"), 2);
    EXPECT_EQ(Count(kCompleteAd), 2) << "the screen and the controller each ask for the ad";
    EXPECT_FALSE(failScreen->activeSelf());

    // The time scale of 0.01 stretches everything; the outcome does not repeat.
    RunSeconds(5.0);
    // RunSeconds counts frames, so these 300 frames amount to only about 0.05 seconds of game time
    // at a scale of 0.01.
    EXPECT_EQ(Count(kCompleteAd), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevelsCount"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 350);
}

TEST_F(LevelOutcomeTest, ObstacleFailsAfterThreeSecondsAndBarsTheCompletionZone) {
    DriveTo(leveltest::kObstacleX, 3);
    // The obstacle check is a component of the vehicle, not of the obstacle, so the flag is read
    // from the selected car.
    auto* fail = controller->selectedVehicle->GetComponent<zunk::GameFailOnObjects>();
    for (int i = 0; i < 3 && !fail->isGameOver; ++i) rt->Step();
    ASSERT_TRUE(fail->isGameOver);
    const double hitAt = Time::timeAsDouble();
    EXPECT_TRUE(tryAgain->gameObject().activeSelf());
    // The fixture supplies two texts and the test accepts either, so it does not depend on which
    // one is picked.
    EXPECT_TRUE(tryAgain->text == "Watch the road" || tryAgain->text == "Try again") << tryAgain->text;

    DriveTo(leveltest::kCompletionX);
    EXPECT_TRUE(completion->activeSelf()) << "a vehicle that hit an obstacle cannot pass";
    EXPECT_FALSE(completion->GetComponent<zunk::GameComplete>()->isCollided);
    DriveTo(leveltest::kCheckX);
    EXPECT_EQ(CountLines(kFailedLine), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 50);

    while (Time::timeAsDouble() < hitAt + 2.9) rt->Step();
    EXPECT_FALSE(failScreen->activeSelf());
    while (Time::timeAsDouble() < hitAt + 3.05) rt->Step();
    // The two drives after the hit take 12 frames, and the check zone is reached at least 0.1
    // seconds after it. A delay counted from the check zone would end after about 3.1 seconds, so
    // a screen at 3.05 shows that the hit started the wait.
    EXPECT_TRUE(failScreen->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
    EXPECT_FALSE(tryAgain->gameObject().activeSelf());
    // The hit and the check zone both report a failure, yet the ad is asked for once.
    EXPECT_EQ(Count(kFailAd), 1);
    EXPECT_EQ(Count(kCompleteAd), 0);
    EXPECT_FALSE(completeScreen->activeSelf());
}

TEST_F(LevelOutcomeTest, CheckZoneWithoutTheCompletionZoneFailsAfterThreeSeconds) {
    DriveTo(leveltest::kCheckX, 1);
    for (int i = 0; i < 3 && Count(kFailedLine) == 0; ++i) rt->Step();
    ASSERT_EQ(CountLines(kFailedLine), 1);
    const double failedAt = Time::timeAsDouble();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 50);
    // HasKey tells a reward that was never written from one saved as 0.
    EXPECT_FALSE(PlayerPrefs::HasKey("GameCompleteReward"));

    // Passing the completion zone now changes nothing: the first outcome stands.
    DriveTo(leveltest::kCompletionX);
    DriveTo(leveltest::kCheckX);
    // The check zone still logs a completion once the completion zone has been passed. The screens
    // and ads below show that the controller keeps the earlier failure.
    EXPECT_EQ(CountLines(kCompletedLine), 1);

    while (Time::timeAsDouble() < failedAt + 3.05) rt->Step();
    EXPECT_TRUE(failScreen->activeSelf());
    EXPECT_FALSE(completeScreen->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
    EXPECT_EQ(Count(kFailAd), 1);
    EXPECT_EQ(Count(kCompleteAd), 0) << "the completion signal came after the failure and was ignored";
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevelsCount"), 1);
}

TEST_F(LevelOutcomeTest, FailTriggerFailsAtOnceAndHidesItsObject) {
    DriveTo(leveltest::kFailX);
    // DriveTo has run only six frames, about 0.1 seconds, so a failure with the three-second delay
    // could not show its screen yet.
    EXPECT_TRUE(failScreen->activeSelf());
    EXPECT_FALSE(failMarker->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
    EXPECT_EQ(Count(kFailAd), 1);
    EXPECT_FALSE(controller->gameFailedOrCompleted) << "the immediate failure sets no outcome flag";
}

// A race's opponents share the level with the player: an opponent's car through every zone and
// into the obstacle is no player, so nothing of the level's outcome hears of it.
TEST_F(LevelOutcomeTest, AnOpponentsCarInEveryZoneAndOnTheObstacleChangesNothing) {
    GameObject* opponent = Object("Charles");
    opponent->tag = "Opponent";
    opponent->AddComponent<BoxCollider>();
    auto* body = opponent->AddComponent<Rigidbody>();
    // A kinematic body goes where SetPosition puts it and is not pushed back, while the obstacle
    // has an ordinary body and gives way.
    body->isKinematic = true;
    body->useGravity = false;
    for (float x : {leveltest::kCompletionX, leveltest::kCheckX, leveltest::kFailX}) {
        opponent->transform().SetPosition(Vector3(x, 0.0f, 0.0f));
        RunSeconds(0.2);
    }
    // Into the obstacle from the side, pushing it away from the player's car.
    for (float z = 3.0f; z > -1.0f; z -= 0.1f) {
        // The two 1 m boxes meet when z falls to about 1. From there the steps of 0.1 push the
        // obstacle ahead of the car, to about z -1.9.
        opponent->transform().SetPosition(Vector3(leveltest::kObstacleX, 0.0f, z));
        rt->Step();
    }
    RunSeconds(0.5);
    // This proves that the contact took place. Without it the checks below would also pass if the
    // car had missed the obstacle.
    EXPECT_LT(obstacle->transform().position().z, -0.5f) << "the opponent pushed the obstacle";
    EXPECT_TRUE(completion->activeSelf());
    EXPECT_FALSE(completion->GetComponent<zunk::GameComplete>()->isCollided);
    EXPECT_TRUE(failMarker->activeSelf());
    EXPECT_FALSE(controller->gameFailedOrCompleted);
    EXPECT_FALSE(failScreen->activeSelf());
    // Both outcome lines begin with this fragment, so one count rules out completion and failure
    // together.
    EXPECT_EQ(Count("Game is"), 0);
    EXPECT_FALSE(tryAgain->gameObject().activeSelf());
}

// A finish (or a failure) in the last seconds stands: the clock stops when the outcome is
// accepted, so the time cannot run out in the three seconds before its screen.
class LastSecondsTest : public LevelOutcomeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LastSecondsTest, AnOutcomeIsNotOvertakenByTheTimeRunningOut) {
    const bool complete = GetParam();
    while (Time::timeAsDouble() < 7.5 + 119.0) rt->Step();
    // At 126.5 seconds about one second of the clock is left, as play starts at about 7.5 and
    // lasts 120. A clock that kept running would end at 127.5, well before the outcome's screen at
    // about 129.6.
    ASSERT_TRUE(timer->isRunning);
    if (complete) DriveTo(leveltest::kCompletionX);
    DriveTo(leveltest::kCheckX, 3);  // without the completion zone: a failure
    ASSERT_TRUE(controller->gameFailedOrCompleted);
    RunSeconds(4.0);
    EXPECT_FALSE(timeUpScreen->activeSelf());
    EXPECT_EQ(CountLines("Time's Up . . . . .. . . . .  ."), 0);
    EXPECT_TRUE(complete ? completeScreen->activeSelf() : failScreen->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, LastSecondsTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Completed" : "Failed"); });

TEST_F(LevelOutcomeTest, TimeUpShowsItsScreenWithoutAnAdOrAPreference) {
    // The call is made directly and no frame runs before the checks, so the screen and the time
    // scale must change within timeUp itself.
    controller->timeUp();
    EXPECT_TRUE(timeUpScreen->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
    EXPECT_EQ(Count("Trying To Show Ad"), 0);
    EXPECT_FALSE(controller->gameFailedOrCompleted);
}

TEST_F(LevelOutcomeTest, TheTimerRunsOutTwoMinutesAfterPlayStarts) {
    while (Time::timeAsDouble() < 7.5 + 119.0) rt->Step();
    EXPECT_FALSE(timeUpScreen->activeSelf());
    while (Time::timeAsDouble() < 7.5 + 120.2 && !timeUpScreen->activeSelf()) rt->Step();
    // The loop above also ends when the screen shows. At a time scale of 0.001 the last 0.2
    // seconds of game time would otherwise take some 12,000 frames.
    EXPECT_TRUE(timeUpScreen->activeSelf());
    EXPECT_NEAR(Time::timeAsDouble(), 127.5, 0.2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
    EXPECT_EQ(CountLines("Time's Up . . . . .. . . . .  ."), 1);
    EXPECT_EQ(Count("Trying To Show Ad"), 0) << "time-up asks for no ad";
    EXPECT_FALSE(failScreen->activeSelf());
}

// ---- the trigger relay --------------------------------------------------------------------------

// A listener the relay's event lists call by name.
class RelayCounter : public Component {
    ENGINE_COMPONENT(RelayCounter, Component)
public:
    int calls = 0;
    // Listeners are bound by the string "Hit", so a new name has to be changed here, in both
    // AddPersistentListener calls and in the reflection block at the end.
    void Hit() { ++calls; }
};

struct RelayCase {
    const char* name;
    bool contact;  // relay contacts (a solid body) rather than trigger entries
    bool destroyAfter;
    // The total number of calls at the end of the test, not the increase: 2 is the first visit
    // plus the one after the rest, 1 means the relay was gone by then.
    int callsAfterRearm;
};

class RelayTest : public LevelTest, public ::testing::WithParamInterface<RelayCase> {};

// The relay sits on a level object; a kinematic "PlayerCar" box comes and goes. Another tag
// never fires it; a second visit within 3 s is ignored; after 3 s it fires again unless removed.
TEST_P(RelayTest, FiresForItsTagThenRestsThreeSecondsOrIsGone) {
    const RelayCase& c = GetParam();
    GameObject* post = Object("Post");
    post->transform().SetLocalPosition(Vector3(5.0f, 0.0f, 0.0f));
    auto* box = post->AddComponent<BoxCollider>();
    box->SetSize(Vector3(2.0f));
    box->SetIsTrigger(!c.contact);
    if (c.contact) {
        auto* body = post->AddComponent<Rigidbody>();
        body->useGravity = false;
        body->mass = 1000.0f;
    }
    auto* relay = post->AddComponent<zunk::CollisionAndTriggerHandler>();
    // The raw relay pointer must not be used once the relay has removed itself. The Ref then gives
    // null, which is how the removal is checked.
    Ref<zunk::CollisionAndTriggerHandler> relayRef(relay);
    auto* counter = Object("Listener")->AddComponent<RelayCounter>();
    if (c.contact) {
        relay->isCollisionToBeCalled = true;
        relay->isDestroyAfterCollision = c.destroyAfter;
        relay->collisionCallBack.AddPersistentListener(counter, "Hit");
    } else {
        relay->isTriggerToBeCalled = true;
        relay->isDestroyAfterTrigger = c.destroyAfter;
        relay->triggerCallBack.AddPersistentListener(counter, "Hit");
    }
    GameObject* mover = Object("Mover");
    mover->tag = "Untagged";
    mover->AddComponent<BoxCollider>();
    auto* rb = mover->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    // One visit is 14 frames, about 0.23 seconds, so the repeat visit falls well inside the
    // three-second rest. The frames spent away make the next arrival a new entry.
    auto visit = [&] {
        mover->transform().SetPosition(Vector3(5.0f, 0.0f, 0.0f));
        rt->RunFrames(6);
        mover->transform().SetPosition(Vector3(-10.0f, 0.0f, 0.0f));
        rt->RunFrames(6);
        // A pushed post goes back to its place.
        post->transform().SetPosition(Vector3(5.0f, 0.0f, 0.0f));
        // Without gravity or a floor, a pushed post would keep drifting, so its speed is cleared
        // too. The trigger cases have no body, hence the null test.
        if (auto* body = post->GetComponent<Rigidbody>()) body->SetVelocity(Vector3(0.0f));
        rt->RunFrames(2);
    };
    const char* line = c.contact ? "Collision called" : "Trigger Called";

    visit();
    EXPECT_EQ(counter->calls, 0) << "another tag";
    mover->tag = "PlayerCar";
    visit();
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(CountLines(line), 1);
    EXPECT_EQ(relayRef.get() == nullptr, c.destroyAfter);
    visit();
    EXPECT_EQ(counter->calls, 1) << "resting";
    RunSeconds(3.0);
    visit();
    EXPECT_EQ(counter->calls, c.callsAfterRearm);
}

INSTANTIATE_TEST_SUITE_P(Relays, RelayTest,
                         ::testing::Values(RelayCase{"Trigger", false, false, 2},
                                           RelayCase{"TriggerRemoved", false, true, 1},
                                           RelayCase{"Contact", true, false, 2},
                                           RelayCase{"ContactRemoved", true, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

ENGINE_REFLECT(RelayCounter) {
    ENGINE_METHOD(Hit);
}

}  // namespace
