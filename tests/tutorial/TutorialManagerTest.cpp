/*
 * Checks the course of a guided tutorial: every step is hidden, a hint and its control appear
 * after a delay, completion is marked, and the last step removes the hints, the manager and its
 * reporter. SetUp builds the objects but runs no frame, so a test may still change the steps
 * before the manager starts. StartAndShowFirstHint and Complete then drive it, with waits just
 * short of and just past the delay to pin down the timing. A separate test covers the text form of
 * a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "support/FreshRuntime.h"
#include "tutorial/TutorialCompleteTests.h"
#include "tutorial/TutorialManager.h"

namespace {

using engine::GameObject;
using zunk::TutorialCompleteTests;
using zunk::TutorialManager;

// Complete has one branch for each step, so a change here needs one there too.
constexpr int kSteps = 5;
constexpr float kDelay = 1.0f;  // s, every step

// A tutorial of five steps under a hint container: each with a hint, a control and a completion
// object, all starting shown so the start has something to hide.
class TutorialManagerTest : public testsupport::FreshRuntimeTest {
protected:
    TutorialManagerTest() : FreshRuntimeTest("tutorial") {}
    void SetUp() override {
        FreshRuntimeTest::SetUp();
        parent = GameObject::Create("TutorialUI");
        parent->SetActive(false);
        GameObject* holder = GameObject::Create("Tutorial");
        manager = holder->AddComponent<TutorialManager>();
        manager->TutorialUIParent = parent;
        tests = holder->AddComponent<TutorialCompleteTests>();
        tests->Manager = manager;
        for (int i = 0; i < kSteps; ++i) {
            const std::string n = std::to_string(i);
            // Hints and completion objects are children of the container and go with it; controls
            // stand outside it and survive the end of the tutorial.
            hints.push_back(GameObject::Create("Hint" + n, &parent->transform()));
            controls.push_back(GameObject::Create("Control" + n));
            dones.push_back(GameObject::Create("Done" + n, &parent->transform()));
            manager->Tutorial.push_back({hints.back(), controls.back(), dones.back(), kDelay});
        }
    }

    // Into the first step's hint.
    void StartAndShowFirstHint() {
        rt->RunFrames(1);
        rt->RunFor(kDelay + 0.05);
    }
    // Step 0 through its control bound to the manager, the others through the reporter's buttons.
    void Complete(int step) {
        switch (step) {
            case 0:
                manager->TutorialHelpDidCompleted(0);
                break;
            case 1:
                tests->DriveCarPressed();
                break;
            case 2:
                tests->RacePressed();
                break;
            case 3:
                tests->BrakePressed();
                break;
            case 4:
                tests->ControlCarPressed();
                break;
            default:
                FAIL() << "no step " << step;
        }
    }
    // The Tutorial object stays when the manager goes, so the question is whether the component is
    // still on it.
    bool ManagerGone() const {
        return GameObject::Find("Tutorial")->GetComponent<TutorialManager>() == nullptr;
    }

    GameObject* parent = nullptr;
    TutorialManager* manager = nullptr;
    TutorialCompleteTests* tests = nullptr;
    std::vector<GameObject*> hints, controls, dones;
};

TEST_F(TutorialManagerTest, StartHidesEveryStepAndShowsTheFirstHintAfterItsDelay) {
    rt->RunFrames(1);
    EXPECT_TRUE(parent->activeSelf());
    EXPECT_EQ(manager->CurrentHelpToShowShownIndex, 0);
    for (int i = 0; i < kSteps; ++i) {
        EXPECT_FALSE(hints[i]->activeSelf()) << i;
        EXPECT_FALSE(controls[i]->activeSelf()) << i;
        EXPECT_FALSE(dones[i]->activeSelf()) << i;
    }
    // At 0.9 s after the start the hint must still be hidden; 0.15 s more makes 1.05 s, just past
    // its delay.
    rt->RunFor(kDelay - 0.1);
    EXPECT_FALSE(hints[0]->activeSelf()) << "not before its delay";
    rt->RunFor(0.15);
    EXPECT_TRUE(hints[0]->activeSelf());
    EXPECT_TRUE(controls[0]->activeSelf());
}

TEST_F(TutorialManagerTest, CompletingTheCurrentStepShowsItsCompletionAndTheNextHintAfterTheNextDelay) {
    StartAndShowFirstHint();
    // Stops after step 3, because the last step has no next hint and removes the objects these
    // checks read.
    for (int step = 0; step + 1 < kSteps; ++step) {
        SCOPED_TRACE(step);
        Complete(step);
        EXPECT_FALSE(hints[step]->activeSelf());
        EXPECT_TRUE(dones[step]->activeSelf());
        EXPECT_TRUE(controls[step]->activeSelf()) << "a taught control stays";
        EXPECT_EQ(manager->CurrentHelpToShowShownIndex, step + 1);
        rt->RunFor(kDelay - 0.1);
        EXPECT_FALSE(hints[step + 1]->activeSelf());
        EXPECT_FALSE(controls[step + 1]->activeSelf());
        rt->RunFor(0.15);
        EXPECT_TRUE(hints[step + 1]->activeSelf());
        EXPECT_TRUE(controls[step + 1]->activeSelf());
    }
}

// A control of a later step pressed early (a script, or a control bound twice) changes nothing;
// the step on screen stays and the later one still waits its turn.
TEST_F(TutorialManagerTest, ALaterStepCompletedEarlyIsIgnored) {
    StartAndShowFirstHint();
    Complete(0);
    rt->RunFor(kDelay + 0.05);
    // The last step, 4, is left out because completing it early does end the tutorial, as the next
    // test shows.
    for (int early : {2, 3}) {
        SCOPED_TRACE(early);
        Complete(early);
        EXPECT_EQ(manager->CurrentHelpToShowShownIndex, 1);
        EXPECT_TRUE(hints[1]->activeSelf());
        EXPECT_FALSE(dones[early]->activeSelf());
        EXPECT_FALSE(controls[early]->activeSelf());
    }
    // A step already finished, the two indices just outside the range 0 to 4, and one far beyond.
    // They go straight to the manager, since Complete fails on a number without a branch.
    for (int wrong : {0, -1, kSteps, 99}) {
        SCOPED_TRACE(wrong);
        manager->TutorialHelpDidCompleted(wrong);
        EXPECT_EQ(manager->CurrentHelpToShowShownIndex, 1);
        EXPECT_TRUE(hints[1]->activeSelf());
    }
    rt->RunFrames(1);
    EXPECT_FALSE(ManagerGone());
}

TEST_F(TutorialManagerTest, TheLastStepCompletedEarlyEndsTheTutorialAtOnce) {
    StartAndShowFirstHint();
    Complete(kSteps - 1);
    rt->RunFrames(1);
    // The lookup includes inactive objects, so a container that was merely hidden would not pass
    // for a removed one.
    EXPECT_EQ(GameObject::FindIncludingInactive("TutorialUI"), nullptr);
    EXPECT_TRUE(ManagerGone());
    // Controls 1 to 3 never had their turn and still have to appear, or the player would be left
    // without them.
    for (int i = 0; i < kSteps; ++i) EXPECT_TRUE(controls[i]->activeSelf()) << i;
    EXPECT_EQ(GameObject::Find("Tutorial")->GetComponent<TutorialCompleteTests>(), nullptr)
        << "the reporter goes with it";
}

TEST_F(TutorialManagerTest, AfterTheLastStepEveryControlShowsAndTheHintsAreGone) {
    StartAndShowFirstHint();
    for (int step = 0; step < kSteps; ++step) {
        Complete(step);
        rt->RunFor(kDelay + 0.05);
    }
    EXPECT_EQ(GameObject::FindIncludingInactive("TutorialUI"), nullptr);
    EXPECT_TRUE(ManagerGone());
    for (int i = 0; i < kSteps; ++i) {
        EXPECT_TRUE(controls[i]->activeSelf()) << i;
        // Looked up by name because the stored hint pointers are no longer valid once the hints
        // are destroyed.
        EXPECT_EQ(GameObject::FindIncludingInactive("Hint" + std::to_string(i)), nullptr) << i;
    }
}

// A step completed before its own hint showed (a button bound twice, a script): the next step's
// hint comes after its own delay, not at the moment the skipped one was due.
TEST_F(TutorialManagerTest, AStepCompletedBeforeItsHintShowedLeavesNoEarlyHint) {
    manager->Tutorial[1].Delay = 3.0f;
    rt->RunFrames(1);
    rt->RunFor(0.5);
    Complete(0);
    // Time is now about 1.5 s: past 1 s, when hint 0 was due, but just 1 s into the 3 s delay of
    // hint 1. The 2 s below complete that delay.
    rt->RunFor(kDelay);
    EXPECT_FALSE(hints[1]->activeSelf());
    rt->RunFor(2.0);
    EXPECT_TRUE(hints[1]->activeSelf());
}

TEST_F(TutorialManagerTest, SchedulingPastEitherEndDoesNothing) {
    StartAndShowFirstHint();
    // kSteps is the first index past the end. The wait afterwards would reveal a hint that was
    // queued although the index did not move.
    for (int ind : {-1, kSteps, kSteps + 3}) {
        manager->ScheduleHelpWithIndex(ind);
        EXPECT_EQ(manager->CurrentHelpToShowShownIndex, 0) << ind;
    }
    rt->RunFor(kDelay + 0.05);
    for (int i = 1; i < kSteps; ++i) EXPECT_FALSE(hints[i]->activeSelf()) << i;
}

TEST_F(TutorialManagerTest, StepsWithoutOptionalObjectsRunThrough) {
    // Cleared before the first frame, so the start already meets steps that have a hint alone.
    for (auto& step : manager->Tutorial) step.ControlGO.reset(), step.GoOnCompletion.reset();
    StartAndShowFirstHint();
    for (int step = 0; step < kSteps; ++step) {
        // Read before Complete, because finishing step 4 destroys the hints.
        EXPECT_TRUE(hints[step]->activeSelf()) << step;
        Complete(step);
        rt->RunFor(kDelay + 0.05);
    }
    EXPECT_TRUE(ManagerGone());
}

TEST(TutorialHelpCodecTest, TextFormRoundTripsAndRejectsBadForms) {
    engine::FieldCodec<zunk::TutorialHelp> codec;
    zunk::TutorialHelp help;
    help.Delay = 2.5f;
    const std::string text = codec.ToText(help);
    // Three object references come first, then the delay; an unset reference is written as null.
    EXPECT_EQ(text, "[null, null, null, 2.5]");
    zunk::TutorialHelp back;
    ASSERT_TRUE(codec.FromText(text, back));
    EXPECT_FLOAT_EQ(back.Delay, 2.5f);
    // Wrong numbers of entries, a word in place of the delay and a bare null instead of a list
    // must each be refused.
    for (const char* bad : {"", "[]", "[null, null, null, 1, 2]", "[null, null, null, fast]", "null"})
        EXPECT_FALSE(codec.FromText(bad, back)) << bad;
}

}  // namespace
