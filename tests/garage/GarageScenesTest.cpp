/*
 * Exercises both garage screens through their real scenes, and then the simpler screen's
 * controller by itself. The scene tests write what they need into PlayerPrefs, build a scene, step
 * the runtime and press buttons by name through the event system; afterwards they read back the
 * store, the cars that show and the name of the scene to load. The controller tests wire a
 * three-car screen by hand and call its methods directly. In both groups the preferences go in
 * before the scene is built, because the car to open on is taken from them when the scene starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ads/AdInitializer.h"
#include "game/scenes/SceneBuilders.h"
#include "game/sounds/GameSounds.h"
#include "garage/VehicleLockController.h"
#include "garage/VehicleSelectionController.h"
#include "garage/VehiclesController.h"
#include "menus/SoundController.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "support/FreshRuntime.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// The log capture is a member, so it is already listening while a test builds its scene, and
// messages from the build and the first frame are counted with the later ones.
class GarageScenesTest : public testsupport::FreshRuntimeTest {
protected:
    GarageScenesTest() : FreshRuntimeTest("garage") {}

    // A click on the named button as a player makes it: refused when it is covered or hidden.
    static bool Click(const std::string& name) {
        // Find gives null for a hidden object as it does for a missing one, so a button that is
        // not on the screen ends here as false. The name must belong to an object with a Button,
        // since its component is dereferenced.
        GameObject* go = GameObject::Find(name);
        return go && engine::EventSystem::Click(*go->GetComponent<engine::Button>());
    }
    // Gives the names of the active cars in list order. Comparing the whole result with a single
    // name checks at once that the right car shows and that the others are hidden.
    static std::vector<std::string> ShownCars(const std::vector<engine::Ref<GameObject>>& cars) {
        std::vector<std::string> shown;
        for (const auto& car : cars)
            if (car->activeSelf()) shown.push_back(car->name);
        return shown;
    }
    engine::LogCapture log;
};

TEST_F(GarageScenesTest, TheGarageStandsEachCarOfTheContentOnTheTurntable) {
    // Cars are numbered from zero, so 2 opens on the third of the five, the Coupe. No ownership
    // key is stored for it, which is why the price text offers it for 4000.
    PlayerPrefs::SetInt("SelectedVehicleNum", 2);
    zunk::scenes::BuildCarSelection();
    rt->Step();
    auto* garage = engine::FindObjectOfType<zunk::VehiclesController>();
    ASSERT_NE(garage, nullptr);
    ASSERT_EQ(garage->Vehicles.size(), 5u);
    EXPECT_EQ(ShownCars(garage->Vehicles), std::vector<std::string>{"Coupe"});
    EXPECT_EQ(garage->Name->text, "Coupe");
    EXPECT_EQ(garage->VehiclePrice->text, "Buy For 4000");
    EXPECT_NE(garage->Target.get(), nullptr);  // the camera's glide
    GameObject& coupe = *garage->Vehicles[2];
    // The pose is read after the first step, so the comparison measures only what the next 60
    // frames do and not how the car was first put in place.
    const engine::Vector3 start = coupe.transform().position();
    const float yaw = coupe.transform().eulerAngles().y;
    rt->RunFrames(60);
    // On its stand: it turns, and neither falls nor drives away.
    EXPECT_NEAR(coupe.transform().position().y, start.y, 1e-3f);
    EXPECT_NEAR(coupe.transform().position().x, start.x, 1e-3f);
    EXPECT_NE(coupe.transform().eulerAngles().y, yaw);
    // The back key asks for the banner, and this run has no ad settings copy yet: that first-run
    // line is the ad handler's, not the garage's.
    EXPECT_EQ(log.CountErrors() - log.Count("No File Found At Persistance Storage"), 0);
}

TEST_F(GarageScenesTest, BuyingTheSecondCarWithTheScreensButtons) {
    PlayerPrefs::SetInt("TotalCoins", 5000);
    zunk::scenes::BuildCarSelection();
    rt->Step();
    // Leads from car 0 to car 1, which costs 1500. Of the 5000 coins 3500 remain after one charge;
    // a second charge would leave 2000.
    ASSERT_TRUE(Click("NextVehicleButton"));
    // Two presses before the next frame: one purchase.
    ASSERT_TRUE(Click("BuyButton"));
    ASSERT_TRUE(Click("BuyButton"));
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 3500);
    // The ownership key is the prefix followed by the car's number, and the value 1 marks it as
    // owned.
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(zunk::scenes::kVehicleOwnershipPrefix) + "1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedVehicleNum"), 1);
    rt->Step();
    EXPECT_EQ(GameObject::Find("BuyButtonText")->GetComponent<engine::Text>()->text, "Select");
    EXPECT_EQ(GameObject::Find("LockIcon"), nullptr);
    EXPECT_EQ(GameObject::Find("CoinsText")->GetComponent<engine::Text>()->text, "3500");
}

// The dialog covers the screen: the buttons under it do not take a press until OK closes it.
TEST_F(GarageScenesTest, TheNotEnoughCoinsDialogHoldsTheScreenUntilOk) {
    PlayerPrefs::SetInt("TotalCoins", 100);
    zunk::scenes::BuildCarSelection();
    rt->Step();
    // Browsing back from car 0 wraps round to the last of the five cars, number 4.
    ASSERT_TRUE(Click("PrevVehicleButton"));  // the Rally, 7500
    ASSERT_TRUE(Click("BuyButton"));
    rt->Step();
    EXPECT_NE(GameObject::Find("NotEnoughCoinsDialog"), nullptr);
    EXPECT_FALSE(Click("BuyButton"));
    EXPECT_FALSE(Click("NextVehicleButton"));
    EXPECT_TRUE(Click("OkButton"));
    EXPECT_EQ(GameObject::Find("NotEnoughCoinsDialog"), nullptr);
    EXPECT_TRUE(Click("NextVehicleButton"));
    // The refused purchase leaves both values alone: the 100 coins are still there, and the choice
    // is not 4, the number of the car that was too dear.
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedVehicleNum"), 0);
}

// The simpler screen sells nothing: choosing a car not bought keeps the stored choice.
TEST_F(GarageScenesTest, TheSimplerScreenChoosesOnlyAnOwnedCar) {
    // Only car 2 gets an ownership key. Browsing 0, 1, 2 therefore passes first a car that must be
    // refused and then one that must be accepted.
    PlayerPrefs::SetInt(std::string(zunk::scenes::kVehicleOwnershipPrefix) + "2", 1);  // the Coupe
    zunk::scenes::BuildVehicleSelection();
    rt->Step();
    auto* screen = engine::FindObjectOfType<zunk::VehicleSelectionController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ShownCars(screen->Vehicles), std::vector<std::string>{"Sedan"});
    EXPECT_EQ(GameObject::Find("PrevVehicleButton"), nullptr);  // nothing before the first

    ASSERT_TRUE(Click("NextVehicleButton"));  // the Pickup, not bought
    ASSERT_TRUE(Click("SelectButton"));
    EXPECT_TRUE(log.Contains("VehicleSelectionController: Pickup is not owned; the choice stays 0"));
    // The default of -1 tells a missing key from a stored 0. Nothing was written, although the
    // message names 0 as the choice that is kept.
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedVehicleNum", -1), -1);
    // Returns to browsing after a choice, here a refused one. The screen still stands at car 1, so
    // the next press leads to car 2.
    ASSERT_TRUE(Click("ChangeButton"));
    ASSERT_TRUE(Click("NextVehicleButton"));  // the Coupe, bought
    ASSERT_TRUE(Click("SelectButton"));
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedVehicleNum"), 2);
    ASSERT_TRUE(Click("PlayButton"));
    EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "LevelSelection");
}

// Content without a car still builds a garage whose buttons do nothing harmful.
TEST_F(GarageScenesTest, AGarageWithoutCarsSaysSoAndItsButtonsDoNothing) {
    // The empty list has to be on disk and the data path has to point to it before the build,
    // which takes its cars from there. The stream is a temporary, so the file is flushed and
    // closed at the end of its statement.
    const std::filesystem::path content = process_->folder() / "content";
    std::filesystem::create_directories(content);
    std::ofstream(content / "vehicles.json") << R"({"vehicles": []})";
    engine::Application::SetDataPath(content);
    PlayerPrefs::SetInt("TotalCoins", 900);
    zunk::scenes::BuildCarSelection();
    rt->Step();
    EXPECT_TRUE(log.Contains("is not one of the 0 vehicles"));
    // The buttons must accept the press and still change nothing: with no car there is no number
    // to move to, no price to charge and no choice to store.
    for (const char* button : {"NextVehicleButton", "PrevVehicleButton", "BuyButton"})
        EXPECT_TRUE(Click(button)) << button;
    rt->Step();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 900);
    EXPECT_FALSE(PlayerPrefs::HasKey("SelectedVehicleNum"));
    EXPECT_EQ(GameObject::Find("NotEnoughCoinsDialog"), nullptr);
}

// Each main menu's Garage button leads to its own garage.
TEST_F(GarageScenesTest, EachMainMenuSendsTheGarageButtonToItsGarage) {
    // The builders are held as function pointers because each scene may only be built inside the
    // loop, after the runtime has been renewed for its case.
    struct Case {
        const char* menu;
        void (*build)();
        const char* garage;
    };
    const Case cases[] = {{"MainMenu", zunk::scenes::BuildMainMenu, "VehicleSelection"},
                          {"MainMenu_TB", zunk::scenes::BuildMainMenuTB, "CarSelection"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        // Ends the running runtime and starts another, so the scene name left by the first menu
        // cannot satisfy the check for the second. The framework's own SetUp before the test and
        // TearDown after it keep the calls paired.
        TearDown();
        SetUp();
        zunk::AdInitializer::DailyRewardCheck = true;  // the run's daily reward was offered
        c.build();
        rt->Step();
        ASSERT_TRUE(Click("GarageButton"));
        EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), c.garage);
    }
}

// ---- the simpler screen's controller ------------------------------------------------------------

class VehicleSelectionTest : public testsupport::FreshRuntimeTest {
protected:
    VehicleSelectionTest() : FreshRuntimeTest("garage") {}

    // Three cars; car 2 costs 500 and is owned when `ownTheDearOne`.
    void Open(int stored, bool ownTheDearOne = false) {
        // Stored before the build, as the screen takes its first car and each lock its ownership
        // from these keys. The key "Own2" is the prefix and id given to car 2 below.
        PlayerPrefs::SetInt("SelectedVehicleNum", stored);
        if (ownTheDearOne) PlayerPrefs::SetInt("Own2", 1);
        // Components do not wake until EndBuild, so every field assigned in between is in place
        // when their code first runs.
        rt->BeginBuild();
        sound = GameObject::Create("Sounds")->AddComponent<zunk::SoundController>();
        sound->ButtonAudioClip = zunk::sounds::Clip(zunk::sounds::kClick);
        screen = GameObject::Create("Screen")->AddComponent<zunk::VehicleSelectionController>();
        screen->sound = sound;
        GameObject* stand = GameObject::Create("Stand");
        // Away from the origin, where new cars stand, so a car found at this place must have been
        // moved there by the controller.
        stand->transform().SetPosition({5, 1, 0});
        screen->VehicleTransform = &stand->transform();
        for (int i = 0; i < 3; ++i) {
            GameObject* car = GameObject::Create("Car" + std::to_string(i));
            auto* lock = car->AddComponent<zunk::VehicleLockController>();
            lock->price = i == 2 ? 500 : 0;
            lock->prefix = "Own";
            lock->id = i;
            screen->Vehicles.emplace_back(car);
        }
        screen->VehicleSelection = GameObject::Create("Panel");
        screen->NextBtn = GameObject::Create("Next");
        screen->PrevBtn = GameObject::Create("Prev");
        screen->TotalCoins = GameObject::Create("Coins")->AddComponent<engine::Text>();
        rt->EndBuild();
        rt->Step();
    }
    // The source is tested for null first, because this is also asked before a button has been
    // pressed.
    bool Clicked() const { return sound->ButtonAudioSource && sound->ButtonAudioSource->isPlaying(); }
    // Gives the number of the first active car, or -1 when none shows.
    int Shown() const {
        for (std::size_t i = 0; i < screen->Vehicles.size(); ++i)
            if (screen->Vehicles[i]->activeSelf()) return static_cast<int>(i);
        return -1;
    }

    // Neither pointer owns its object. Both belong to the scene of the last Open and must not be
    // used between a TearDown and the next Open.
    zunk::SoundController* sound = nullptr;
    zunk::VehicleSelectionController* screen = nullptr;
    engine::LogCapture log;
};

// This screen stops at its ends, unlike the other garage, which wraps round. The press at the end
// still counts as a press, so it makes its sound.
TEST_F(VehicleSelectionTest, NextAtTheLastCarStaysThereHidesNextAndStillClicks) {
    Open(2);
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(screen->Vehicles[2]->transform().position(), engine::Vector3(5, 1, 0));
    EXPECT_FALSE(Clicked());
    // Two methods differ only in the case of one letter: Nextclick browses to the next car, while
    // NextClick chooses the car shown and goes on to the level selection.
    screen->Nextclick();
    EXPECT_EQ(screen->VehicleIndex, 2);
    EXPECT_EQ(Shown(), 2);
    EXPECT_FALSE(screen->NextBtn->activeSelf());
    EXPECT_TRUE(screen->PrevBtn->activeSelf());
    EXPECT_TRUE(Clicked());
}

// The car number runs 1, 0, 0, 1, 2, 1. The button at an end is hidden on arrival and has to come
// back on the first step away from that end.
TEST_F(VehicleSelectionTest, BrowsingStopsAtBothEndsAndShowsTheButtonsBack) {
    Open(1);
    screen->PrevClick();
    EXPECT_EQ(screen->VehicleIndex, 0);
    EXPECT_FALSE(screen->PrevBtn->activeSelf());
    screen->PrevClick();
    EXPECT_EQ(screen->VehicleIndex, 0);
    screen->Nextclick();
    screen->Nextclick();
    EXPECT_EQ(Shown(), 2);
    EXPECT_FALSE(screen->NextBtn->activeSelf());
    screen->PrevClick();
    EXPECT_TRUE(screen->NextBtn->activeSelf());
    EXPECT_TRUE(screen->PrevBtn->activeSelf());
}

TEST_F(VehicleSelectionTest, ChoosingStoresTheCarShownOnlyWhenItIsOwned) {
    struct Case {
        const char* label;
        bool owned;
        bool viaPlay;  // PlayClick, else NextClick
        int stored;
    };
    // Each case opens on car 1 and browses to car 2, so a stored 2 means the choice was taken and
    // a stored 1 means it was refused.
    const Case cases[] = {{"owned, play", true, true, 2},
                          {"owned, next", true, false, 2},
                          {"not bought, play", false, true, 1},
                          {"not bought, next", false, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        // The capture lives as long as the fixture and is not renewed with the runtime, so a
        // refusal logged in one case would otherwise be found in the next.
        log.Clear();
        Open(1, c.owned);
        screen->Nextclick();
        c.viaPlay ? screen->PlayClick() : screen->NextClick();
        EXPECT_EQ(PlayerPrefs::GetInt("SelectedVehicleNum"), c.stored);
        EXPECT_EQ(log.Contains("Car2 is not owned; the choice stays 1"), !c.owned);
        // The two ways of choosing store by the same rule but end differently: PlayClick puts the
        // panel and the screen's own object away, NextClick leaves through the scene loader.
        if (c.viaPlay) {
            EXPECT_FALSE(screen->VehicleSelection->activeSelf());
            EXPECT_FALSE(screen->gameObject().activeSelf());
        } else {
            EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "LevelSelection");
        }
    }
}

TEST_F(VehicleSelectionTest, BackToTheSelectionShowsThePanelAndTheCarAgain) {
    Open(0);
    screen->PlayClick();
    // PlayClick has switched off the object this component sits on, so the call also checks that
    // the screen can be brought back from that state.
    screen->BackToVehicleSelection();
    EXPECT_TRUE(screen->VehicleSelection->activeSelf());
    EXPECT_EQ(Shown(), 0);
    screen->BackClick();
    EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "MainMenu");
}

TEST_F(VehicleSelectionTest, TheBalanceIsReadEveryFrame) {
    PlayerPrefs::SetInt("TotalCoins", 12);
    Open(0);
    EXPECT_EQ(screen->TotalCoins->text, "12");
    // Only the store changes here and no method of the screen is called, so the new text can only
    // come from the frame update.
    PlayerPrefs::SetInt("TotalCoins", 30);
    rt->Step();
    EXPECT_EQ(screen->totalCoinsCount, 30);
    EXPECT_EQ(screen->TotalCoins->text, "30");
}

}  // namespace
