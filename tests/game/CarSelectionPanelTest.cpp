// The car selection panel as MainMenu_TB ships it: what the Cars tab opens over the hub, what the
// player can press while a dialog asks, and the showroom it shows.
#include <gtest/gtest.h>

#include <string>
#include "ads/AdInitializer.h"
#include "platform/ui/RectTransform.h"

#include "game/scenes/SceneBuilders.h"
#include "garage/MainMenuGarage.h"
#include "garage/VehicleController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "support/FreshRuntime.h"

namespace {

using engine::GameObject;

class CarSelectionPanelTest : public testsupport::FreshRuntimeTest {
protected:
    CarSelectionPanelTest() : FreshRuntimeTest("carpanel") {}

    bool Active(const char* name) const {
        GameObject* go = GameObject::FindIncludingInactive(name);
        return go && go->activeInHierarchy();
    }
    // A press at the widget's place on the screen, as the pointer gives it.
    bool Click(const char* name) const {
        GameObject* go = GameObject::Find(name);
        if (!go) return false;
        auto* widget = go->GetComponent<engine::Selectable>();
        return widget && engine::EventSystem::Click(*widget);
    }
};

TEST_F(CarSelectionPanelTest, ThePanelStandsInForTheHubWhileOpen) {
    zunk::AdInitializer::DailyRewardCheck = true;  // the run's daily reward was offered
    zunk::scenes::BuildMainMenuTB();
    rt->RunFrames(2);
    // The panel and its camera, or the hub: one or the other shows.
    auto expectOpen = [this](bool open) {
        EXPECT_EQ(Active("CarSelectController"), open);
        EXPECT_EQ(Active("VehicleSelCamera"), open);
        for (const char* name :
             {"Title", "WalletBar", "StartButton", "GarageButton", "SettingsButton", "CarSelectButton"})
            EXPECT_EQ(Active(name), !open) << name;
        // The hub's own components go on running behind the panel.
        EXPECT_TRUE(Active("MainMenuHub"));
    };
    expectOpen(false);
    ASSERT_TRUE(Click("CarSelectButton"));
    rt->RunFrames(1);
    expectOpen(true);
    ASSERT_TRUE(Click("CloseButton"));
    rt->RunFrames(1);
    expectOpen(false);
    EXPECT_TRUE(GameObject::Find("CarSelectButton")->GetComponent<engine::Button>()->interactable);
    // Every showroom car is back at its place, standing.
    for (const char* car : {"Sedan", "Pickup", "Coupe", "Hatchback", "Rally"}) {
        SCOPED_TRACE(car);
        GameObject* go = GameObject::Find(car);
        ASSERT_NE(go, nullptr);
        auto* looks = go->GetComponent<zunk::VehicleController>();
        EXPECT_FLOAT_EQ(looks->y, 0.0f);
        EXPECT_NEAR(glm::distance(go->transform().position(), looks->CarPosition), 0.0f, 1e-4f);
    }
    ASSERT_TRUE(Click("CarSelectButton"));
    EXPECT_TRUE(Active("CarSelectController"));
}

// A dialog waits for its answer: the list, Play and Close behind it can't be pressed.
class CarSelectionDialogTest : public CarSelectionPanelTest, public ::testing::WithParamInterface<int> {};

TEST_P(CarSelectionDialogTest, WhileADialogAsksNothingBehindItCanBePressed) {
    const int coins = GetParam();
    engine::PlayerPrefs::SetInt("TotalCoins", coins);
    zunk::AdInitializer::DailyRewardCheck = true;  // the run's daily reward was offered
    zunk::scenes::BuildMainMenuTB();
    rt->RunFrames(1);
    ASSERT_TRUE(Click("CarSelectButton"));
    rt->RunFrames(1);
    ASSERT_TRUE(Click("VehicleEntry2"));
    const char* dialog = coins ? "PurchaseDialogue" : "InsufficentDialogue";
    ASSERT_TRUE(Active(dialog));
    for (const char* behind :
         {"VehicleEntry0", "VehicleEntry1", "PlayButton", "CloseButton", "ListRightButton"})
        EXPECT_FALSE(Click(behind)) << behind;
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SelectedVehicleNum"), 0);
    EXPECT_TRUE(Click(coins ? "NoButton" : "OkButton"));
    EXPECT_FALSE(Active(dialog));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalCoins"), coins);
}

// Enough coins for the Coupe (the purchase asks), and none (the insufficient-coins dialog).
INSTANTIATE_TEST_SUITE_P(Wallets, CarSelectionDialogTest, ::testing::Values(5000, 0));

// The list's scroller keeps the place the list is brought to: the stored car in the middle.
TEST_F(CarSelectionPanelTest, TheListOpensOnTheStoredCarAndStaysThere) {
    struct Case {
        int stored;
        float anchoredX;
    };
    for (const Case c : {Case{0, 300.0f}, Case{3, -300.0f}, Case{4, -500.0f}}) {
        SCOPED_TRACE(c.stored);
        engine::PlayerPrefs::SetInt("SelectedVehicleNum", c.stored);
        engine::PlayerPrefs::SetInt("Vehicle" + std::to_string(c.stored), 1);
        zunk::AdInitializer::DailyRewardCheck = true;  // the run's daily reward was offered
        zunk::scenes::BuildMainMenuTB();
        rt->RunFrames(1);
        ASSERT_TRUE(Click("CarSelectButton"));
        rt->RunFrames(3);
        EXPECT_FLOAT_EQ(
            GameObject::Find("VehicleList")->GetComponent<engine::RectTransform>()->anchoredPosition.x,
            c.anchoredX);
        const auto entry = GameObject::Find(("VehicleEntry" + std::to_string(c.stored)).c_str())
                               ->GetComponent<engine::RectTransform>()
                               ->GetCanvasRect();
        const auto view =
            GameObject::Find("VehicleListView")->GetComponent<engine::RectTransform>()->GetCanvasRect();
        EXPECT_NEAR(entry.center().x, view.center().x, 1e-3f);
        EXPECT_TRUE(Active("VehicleSelCamera"));
        rt.reset();
        rt = std::make_unique<engine::Runtime>();
        engine::TypeRegistry::ResetClassState();
    }
}

// Entries past the ends of the view are cut from sight, and so from the pointer, until the
// arrows bring them in.
TEST_F(CarSelectionPanelTest, TheArrowsBringHiddenEntriesIntoReach) {
    engine::PlayerPrefs::SetInt("TotalCoins", 100000);
    zunk::AdInitializer::DailyRewardCheck = true;  // the run's daily reward was offered
    zunk::scenes::BuildMainMenuTB();
    rt->RunFrames(1);
    ASSERT_TRUE(Click("CarSelectButton"));
    rt->RunFrames(1);
    EXPECT_FALSE(Click("VehicleEntry3"));  // past the view's end, on the screen still
    for (int step = 0; step < 3; ++step) ASSERT_TRUE(Click("ListRightButton"));
    rt->RunFrames(1);
    EXPECT_TRUE(Click("VehicleEntry4"));
    EXPECT_TRUE(Active("PurchaseDialogue"));
    EXPECT_TRUE(Click("NoButton"));
    // The list stops at its last entry, and goes back as far as its first.
    for (int step = 0; step < 8; ++step) ASSERT_TRUE(Click("ListLeftButton"));
    rt->RunFrames(1);
    EXPECT_FALSE(Click("VehicleEntry3"));
    EXPECT_TRUE(Click("VehicleEntry1"));
}

// The menu shows the cars, it does not drive them: no bodies nor colliders in the showroom.
TEST_F(CarSelectionPanelTest, TheShowroomCarsAreLooksWithoutPhysics) {
    zunk::AdInitializer::DailyRewardCheck = true;  // the run's daily reward was offered
    zunk::scenes::BuildMainMenuTB();
    rt->RunFrames(1);
    auto* garage = engine::FindObjectOfType<zunk::MainMenuGarage>(true);
    ASSERT_NE(garage, nullptr);
    ASSERT_EQ(garage->CarArr.size(), 5u);
    for (const auto& car : garage->CarArr) {
        SCOPED_TRACE(car->name);
        EXPECT_NE(car->GetComponent<zunk::VehicleController>(), nullptr);
        EXPECT_EQ(car->GetComponentInChildren<engine::Rigidbody>(), nullptr);
        EXPECT_EQ(car->GetComponentInChildren<engine::Collider>(), nullptr);
    }
}

TEST_F(CarSelectionPanelTest, TheOtherMainMenuHasNoCarPanel) {
    zunk::AdInitializer::DailyRewardCheck = true;  // the run's daily reward was offered
    zunk::scenes::BuildMainMenu();
    rt->RunFrames(1);
    EXPECT_EQ(GameObject::FindIncludingInactive("CarSelectButton"), nullptr);
    EXPECT_EQ(GameObject::FindIncludingInactive("CarSelectController"), nullptr);
}

}  // namespace
