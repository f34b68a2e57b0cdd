/*
 * Builds the gameplay and loading scenes in a fresh runtime and checks which tutorial pieces end
 * up in them. One test rebuilds the gameplay scene for several stored level numbers and looks for
 * the lesson objects. The other shows the loading screen and compares its two lines with the
 * loaded tutorial texts. Both share a fixture that resets the class state of the texts after each
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/scenes/SceneBuilders.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "support/FreshRuntime.h"
#include "tutorial/RandomHelp.h"
#include "tutorial/TutorialControlLock.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialTexts.h"

namespace {

using engine::GameObject;

class TutorialScenePartsTest : public testsupport::FreshRuntimeTest {
protected:
    TutorialScenePartsTest() : FreshRuntimeTest("tutorial-scene") {}
    void TearDown() override {
        zunk::TutorialTexts::ResetClassState();
        FreshRuntimeTest::TearDown();
    }
    // Player-tagged objects without a CarController are passed over; null means that none has one.
    static engine::vehicle::CarController* ActiveCar() {
        for (GameObject* car : GameObject::FindGameObjectsWithTag("Player"))
            if (auto* drive = car->GetComponent<engine::vehicle::CarController>()) return drive;
        return nullptr;
    }
};

// The lessons belong to level 0 only (a stored level outside the list plays level 0, so it gets
// them too); on the other levels every control is free from the start of play.
TEST_F(TutorialScenePartsTest, OnlyLevelZeroHasTheLessons) {
    struct Case {
        int stored;
        bool lessons;
    };
    // -3 and 500 are the stored levels outside the list, below and above it. 9 has to stay a
    // listed level: outside the list it would play level 0 and get the lessons, failing its row.
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{9, false}, Case{-3, true}, Case{500, true}}) {
        SCOPED_TRACE(c.stored);
        engine::PlayerPrefs::SetInt("SelectedLevel", c.stored);
        zunk::scenes::BuildGameplay();
        rt->RunFor(8.0);  // into play
        EXPECT_EQ(GameObject::FindIncludingInactive("Tutorial") != nullptr, c.lessons);
        EXPECT_EQ(GameObject::Find("ResetButton") == nullptr, c.lessons) << "Reset waits for its lesson";
        auto* car = ActiveCar();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->GetComponent<zunk::TutorialControlLock>() != nullptr, c.lessons);
        // Without this, the lookups by name and tag in the next case could hit objects of this
        // one.
        for (GameObject* go : rt->Objects()) engine::DestroyImmediate(go);
        rt->RunFrames(1);
    }
}

TEST_F(TutorialScenePartsTest, TheLoadingScreenShowsATipAndAHeadlineFromTheTutorialTexts) {
    zunk::scenes::BuildLoadingAnimated();
    GameObject* screen = GameObject::FindIncludingInactive("LoadingScreen");
    ASSERT_NE(screen, nullptr);
    screen->SetActive(true);
    rt->RunFrames(1);
    const zunk::TutorialTexts& texts = zunk::TutorialTexts::Instance();
    const std::string tip = GameObject::Find("LoadingHelp")->GetComponent<engine::Text>()->text;
    const std::string headline = GameObject::Find("LoadingHeadline")->GetComponent<engine::Text>()->text;
    // Any entry of the list passes, so the test does not depend on which tip is shown.
    EXPECT_NE(std::find(texts.Tips.begin(), texts.Tips.end(), tip), texts.Tips.end()) << tip;
    EXPECT_NE(std::find(texts.LoadingLines.begin(), texts.LoadingLines.end(), headline),
              texts.LoadingLines.end())
        << headline;
    EXPECT_EQ(GameObject::Find("LoadingHelp")->GetComponent<zunk::RandomHelp>()->texts.size(), 12u);
}

}  // namespace
