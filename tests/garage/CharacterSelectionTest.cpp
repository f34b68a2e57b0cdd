/*
 * Checks the path of the chosen character's number, from the selection scene that stores it to the
 * start that looks for it and the vehicle that seats the matching driver. These parts share the
 * SelectedCharacter value in PlayerPrefs, so tests set it before the scene or component starts,
 * and tables of cases that need a clean store open a new one each time. Timed behaviour is checked
 * by running whole frames at 60 to the second and looking just before and just after a deadline.
 */
#include "garage/CharacterSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "derby/VehicleEffect.h"
#include "frame/QTP_UIFade.h"
#include "game/scenes/GameScenes.h"
#include "garage/CharacterSelectionAnimationController.h"
#include "garage/DynamicDriver.h"
#include "garage/SteeringWheelRotation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/LimbAnimation.h"
#include "platform/core/Prefab.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"
#include "presentation/SmoothLookAtYTarget.h"
#include "presentation/SmoothTarget.h"
#include "support/FreshRuntime.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::SceneManager;

// Declared here because the routing test uses it above its definition.
void FreshStore(const std::filesystem::path& folder, int number);

class CharacterSelectionTest : public testsupport::FreshRuntimeTest {
protected:
    CharacterSelectionTest() : FreshRuntimeTest("characters") {}
    void SetUp() override {
        FreshRuntimeTest::SetUp();
        // The tests load scenes by name, so the game's scenes are registered after the base set-up
        // and before any test body runs.
        zunk::RegisterGameScenes();
    }

    // Counts 60 frames to the second. Adding 0.5 rounds to the nearest frame, so a product that
    // falls just under a whole number does not lose one: 3.4 s is 204 frames.
    void Seconds(double s) { rt->RunFrames(static_cast<int>(s * 60.0 + 0.5)); }
    // Returns true without stepping if the scene is already active. The limit is measured in
    // unscaled time, so a slowed or stopped time scale cannot keep the loop waiting.
    bool RunUntilScene(const std::string& scene, double limit = 10.0) {
        const double end = engine::Time::unscaledTimeAsDouble() + limit;
        while (SceneManager::GetActiveSceneName() != scene) {
            if (engine::Time::unscaledTimeAsDouble() > end) return false;
            rt->Step();
        }
        return true;
    }
    // The character selection scene, started.
    zunk::CharacterSelection* OpenSelection() {
        SceneManager::LoadScene("CharacterSelection");
        // The loaded scene gets one frame to start before the search. The component found belongs
        // to that scene, so the pointer must not be used after the next scene change.
        rt->Step();
        return engine::FindObjectOfType<zunk::CharacterSelection>();
    }
    // Returns the index of the one visible stand, -1 when none is visible and -2 when several are,
    // so a failed check shows which way it went wrong.
    static int ShownStand(const zunk::CharacterSelection& selection) {
        int shown = -1;
        for (std::size_t i = 0; i < selection.CharacterPositions.size(); ++i)
            if (selection.CharacterPositions[i]->activeSelf()) {
                if (shown != -1) return -2;  // more than one
                shown = static_cast<int>(i);
            }
        return shown;
    }
    static engine::Animator* AnimatorOf(const zunk::CharacterSelection& selection, int character) {
        return selection.Characters[static_cast<std::size_t>(character)]->GetComponent<engine::Animator>();
    }

    engine::LogCapture log;
};

TEST_F(CharacterSelectionTest, TheStartSendsOnlyAFirstTimePlayerToTheCharacterSelection) {
    struct Case {
        const char* label;
        bool stored;
        int value;
        const char* expected;
    };
    // The first two rows differ only in whether the key exists, since the value is 0 in both, so
    // the start has to ask for the key's presence. The 9 shows that the range is not considered at
    // this point.
    const Case cases[] = {
        {"fresh install", false, 0, "CharacterSelection"},
        {"chose character 0", true, 0, "MainMenu_TB"},
        {"chose character 2", true, 2, "MainMenu_TB"},
        {"a stored number past the list still counts as chosen", true, 9, "MainMenu_TB"},
    };
    int number = 0;
    for (const Case& c : cases) {
        FreshStore(process_->folder(), ++number);
        if (c.stored) PlayerPrefs::SetInt("SelectedCharacter", c.value);
        SceneManager::LoadScene(zunk::kStartScene);
        // Waiting for the routing scene first proves that the start passes through it before
        // reaching its destination.
        ASSERT_TRUE(RunUntilScene(zunk::kStartRoutingScene)) << c.label;
        ASSERT_TRUE(RunUntilScene(c.expected))
            << c.label << ": still in " << SceneManager::GetActiveSceneName();
        EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "") << c.label << ": not through LoadLevel";
    }
}

TEST_F(CharacterSelectionTest, BrowsingWrapsAroundBothWaysAndTheCameraFollowsTheShownStand) {
    zunk::CharacterSelection* selection = OpenSelection();
    ASSERT_NE(selection, nullptr);
    const int count = static_cast<int>(selection->CharacterPositions.size());
    // With only two stands, back and forward from the first would both show the second, and the
    // wrap could not be told from a plain step.
    ASSERT_GE(count, 3);
    ASSERT_EQ(selection->Characters.size(), selection->CharacterPositions.size());
    EXPECT_EQ(selection->selectedCharacter, 0);
    EXPECT_EQ(ShownStand(*selection), 0);

    selection->SelectPrevCharacter();
    EXPECT_EQ(selection->selectedCharacter, count - 1) << "back from the first shows the last";
    EXPECT_EQ(ShownStand(*selection), count - 1);
    ASSERT_NE(selection->Target.get(), nullptr);
    EXPECT_EQ(selection->Target->target.get(), &selection->CharacterPositions.back()->transform());
    // Gives the rig time to travel. The comparison below is exact, so it must end on the stand and
    // not merely close to it.
    Seconds(3.0);
    EXPECT_EQ(selection->Target->transform().position(),
              selection->CharacterPositions.back()->transform().position())
        << "the camera rig arrived";

    selection->SelectNextCharacter();
    EXPECT_EQ(selection->selectedCharacter, 0) << "forward from the last shows the first";
    EXPECT_EQ(ShownStand(*selection), 0);
    selection->SelectNextCharacter();
    EXPECT_EQ(ShownStand(*selection), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("SelectedCharacter")) << "browsing stores nothing";
}

TEST_F(CharacterSelectionTest,
       ChoosingStoresAtOnceWalksForThreeAndAHalfSecondsAndLeavesFiveSecondsAfterThePress) {
    zunk::CharacterSelection* selection = OpenSelection();
    selection->SelectNextCharacter();
    selection->SelectNextCharacter();
    // Copied before the walk begins, to measure the distance covered later.
    const engine::Vector3 standAt = selection->Characters[2]->transform().position();

    selection->CharacterChosen();
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedCharacter", -1), 2) << "stored before the walk ends";
    EXPECT_TRUE(AnimatorOf(*selection, 2)->GetBool("Chosen"));
    EXPECT_TRUE(selection->UI->GetComponent<zunk::QTP_UIFade>()->TextOut) << "the buttons fade out";
    GameObject* camera = GameObject::FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetComponent<zunk::SmoothLookAtYTarget>()->target.get(),
              &selection->Characters[2]->transform());

    // The waits add up to 3.4, 3.6, 4.9 and 5.1 s, which puts a look 0.1 s before and after both
    // deadlines: the end of the walk at 3.5 s and the departure at 5 s.
    Seconds(3.4);
    EXPECT_TRUE(AnimatorOf(*selection, 2)->GetBool("Chosen"));
    EXPECT_GT(glm::distance(selection->Characters[2]->transform().position(), standAt), 2.0f)
        << "it walks off";
    EXPECT_FALSE(selection->DoneUI->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(AnimatorOf(*selection, 2)->GetBool("Chosen")) << "the walk stops at 3.5 s";
    EXPECT_TRUE(selection->DoneUI->activeSelf());
    Seconds(1.3);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "CharacterSelection") << "4.9 s after the press";
    Seconds(0.2);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "ZUNKInGameLoadingAnimated") << "5.1 s after the press";
    // The active scene is the loading one by now; the stored name tells where it is to go next.
    EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "MainMenu_TB");
}

TEST_F(CharacterSelectionTest, PressesDuringTheWalkChangeNeitherTheChoiceNorTheTimetable) {
    zunk::CharacterSelection* selection = OpenSelection();
    selection->SelectNextCharacter();
    selection->CharacterChosen();
    Seconds(1.0);
    // The fading buttons still take clicks.
    selection->SelectNextCharacter();
    // If these three presses were obeyed they would go from 1 to 2, 1 and 0, so they do not cancel
    // out, and the second choice would then store 0 and set character 0 walking.
    selection->SelectPrevCharacter();
    selection->SelectPrevCharacter();
    selection->CharacterChosen();
    EXPECT_EQ(selection->selectedCharacter, 1);
    EXPECT_EQ(ShownStand(*selection), 1) << "the walking character stays in view";
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedCharacter", -1), 1);
    EXPECT_FALSE(AnimatorOf(*selection, 0)->GetBool("Chosen"));
    Seconds(2.6);  // 3.6 s after the first press
    EXPECT_FALSE(AnimatorOf(*selection, 1)->GetBool("Chosen"));
    // A walk timed again by the second press at 1.0 s would end at 4.5 s and so would still be
    // pending here, at 3.6 s.
    EXPECT_FALSE(selection->IsInvoking("StopChosenCharacterWalk")) << "no second walk is timed";
    // Reaches 5.1 s after the first press. A timetable restarted by the second one would not leave
    // before 6 s.
    Seconds(1.5);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "ZUNKInGameLoadingAnimated");
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedCharacter", -1), 1);
}

TEST_F(CharacterSelectionTest, EachModelPlaysItsOwnIdleVariant) {
    zunk::CharacterSelection* selection = OpenSelection();
    for (const auto& stand : selection->CharacterPositions)
        stand->SetActive(true);  // the hidden ones start too
    Seconds(0.1);
    std::vector<int> seen;
    for (const auto& model : selection->Characters) {
        // The number set on the model is followed through two steps: into the animator's parameter
        // and on to the motion the limbs play. The cast below needs the order of the motions to
        // match these numbers.
        const int wanted =
            model->GetComponent<zunk::CharacterSelectionAnimationController>()->IdleAnimationIndex;
        EXPECT_EQ(model->GetComponent<engine::Animator>()->GetInteger("IdleAnimationNo"), wanted)
            << model->name;
        EXPECT_EQ(static_cast<int>(model->GetComponent<engine::LimbAnimation>()->idleMotion()), wanted)
            << model->name;
        if (std::find(seen.begin(), seen.end(), wanted) == seen.end()) seen.push_back(wanted);
    }
    EXPECT_GE(seen.size(), 3u) << "the characters do not all stand the same way";
}

TEST_F(CharacterSelectionTest, AStoredCharacterPastTheListShowsTheFirstWithAnError) {
    // With three characters, 3 is the first number past the end; 99 is far past it and -1 lies
    // below the start.
    for (int stored : {3, 99, -1}) {
        PlayerPrefs::SetInt("SelectedCharacter", stored);
        // Cleared each time, so the count of 1 below means one message per opening of the scene.
        log.Clear();
        zunk::CharacterSelection* selection = OpenSelection();
        EXPECT_EQ(selection->selectedCharacter, 0) << stored;
        EXPECT_EQ(ShownStand(*selection), 0) << stored;
        EXPECT_EQ(
            log.Count("the stored SelectedCharacter " + std::to_string(stored) + " is not one of the 3"), 1)
            << stored;
    }
}

// An empty store of its own for each case of a table.
void FreshStore(const std::filesystem::path& folder, int number) {
    // The open store is dropped before the next file is opened. The number becomes part of the
    // file name, so it must not repeat within a test, or the values of an earlier case would come
    // back.
    PlayerPrefs::ResetForTests();
    PlayerPrefs::Open(folder / ("prefs" + std::to_string(number) + ".sqlite"));
}

// A vehicle with a body, a spawn effect whose third slot is the driver's, and a seat.
class DynamicDriverTest : public testsupport::FreshRuntimeTest {
protected:
    DynamicDriverTest() : FreshRuntimeTest("characters") {}
    // Nothing is stepped here, so the driver component first starts in the test's own first frame,
    // and a test can still change the store or the effect before that.
    void SetUp() override {
        FreshRuntimeTest::SetUp();
        car = GameObject::Create("Car");
        body = car->AddComponent<engine::Rigidbody>();
        effect = car->AddComponent<zunk::VehicleEffect>();
        // The third slot, index 2, is left empty so that a test can see the driver being put
        // there.
        effect->Meshes = {GameObject::Create("Shell", &car->transform()), nullptr, nullptr};
        seat = GameObject::Create("Seat", &car->transform());
        seat->transform().SetLocalPosition(engine::Vector3(-0.4f, 0.9f, 0.2f));
        driver = car->AddComponent<zunk::DynamicDriver>();
        driver->Parent = seat;
        // Each driver is a name with a function that builds the model on demand. The name is
        // captured as a pointer, which stays valid after the loop because it points to a string
        // literal.
        for (const char* name : {"TestDriverA", "TestDriverB"})
            driver->Drivers.emplace_back(name, [name] {
                GameObject* model = GameObject::Create(name);
                // Built away from the origin, so that the seat test can see this offset being
                // cleared.
                model->transform().SetLocalPosition(engine::Vector3(5.0f, 5.0f, 5.0f));
                GameObject* wheel = GameObject::Create("Wheel", &model->transform());
                // Only the wheel is connected; the body to steer by is left for the driver
                // component to fill in.
                model->AddComponent<zunk::SteeringWheelRotation>()->steerWheel = &wheel->transform();
                return model;
            });
    }

    GameObject* car = nullptr;
    engine::Rigidbody* body = nullptr;
    zunk::VehicleEffect* effect = nullptr;
    GameObject* seat = nullptr;
    zunk::DynamicDriver* driver = nullptr;
    engine::LogCapture log;
};

TEST_F(DynamicDriverTest, TheChosenDriverSitsInTheSeatBlinksWithTheCarAndSteersWithItsBody) {
    PlayerPrefs::SetInt("SelectedCharacter", 1);
    rt->Step();
    GameObject* placed = driver->DriverInstance.get();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->name, "TestDriverB");
    EXPECT_EQ(placed->transform().parent(), &seat->transform());
    EXPECT_EQ(placed->transform().localPosition(), engine::Vector3(0.0f));
    // Zero relative to the seat, which itself stands at (-0.4, 0.9, 0.2) in the car.
    EXPECT_EQ(placed->transform().localEulerAngles(), engine::Vector3(0.0f));
    EXPECT_EQ(effect->Meshes[2].get(), placed);
    EXPECT_EQ(placed->GetComponent<zunk::SteeringWheelRotation>()->RB.get(), body);
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(DynamicDriverTest, ADriverNumberPastTheListSeatsTheFirstWithAnError) {
    struct Case {
        bool stored;
        int value;
        int errors;
    };
    int number = 0;
    // The case without a stored number must stay first. The fixture's own driver component also
    // starts in the first frame, and with a bad number stored it would add a second message to the
    // count. The 2 is the first number past the two drivers.
    for (const Case c : {Case{false, 0, 0}, Case{true, 2, 1}, Case{true, -3, 1}}) {
        FreshStore(process_->folder(), ++number);
        if (c.stored) PlayerPrefs::SetInt("SelectedCharacter", c.value);
        log.Clear();
        // A new component for each case, because the driver is placed when the component starts.
        auto* again = car->AddComponent<zunk::DynamicDriver>();
        again->Parent = seat;
        again->Drivers = driver->Drivers;
        rt->Step();
        ASSERT_NE(again->DriverInstance.get(), nullptr) << c.value;
        EXPECT_EQ(again->DriverInstance->name, "TestDriverA") << c.value;
        EXPECT_EQ(log.Count("the stored SelectedCharacter"), c.errors) << c.value;
    }
}

TEST_F(DynamicDriverTest, AVehicleWithoutADriverSlotStillSeatsItsDriver) {
    // Done before the first frame, so the driver component starts with the slot already gone.
    effect->Meshes.resize(2);
    rt->Step();
    ASSERT_NE(driver->DriverInstance.get(), nullptr);
    EXPECT_EQ(log.Count("no VehicleEffect with a driver slot"), 1);
    // The list must not be enlarged to make room for the driver.
    EXPECT_EQ(effect->Meshes.size(), 2u);
}

}  // namespace
