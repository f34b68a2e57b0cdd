/*
 * Tests the buying garage on a scene made by hand, then the lock each vehicle carries, then the
 * black-out shown with a purchase. Coins, ownership and the chosen vehicle live in PlayerPrefs,
 * and the tests check the store together with what the screen shows, since the two must agree
 * after every press. VehiclesController browses and decides what a press means, while
 * VehicleLockController reads ownership and carries out the charge. A test stores its starting
 * values first and then calls Open, which builds the scene and runs one frame. Tables that need a
 * clean store call Fresh before each case.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "frame/Purchase.h"
#include "garage/BlackOutFade.h"
#include "garage/VehicleLockController.h"
#include "garage/VehicleSpecifications.h"
#include "garage/VehiclesController.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/BlackOutController.h"
#include "support/FreshRuntime.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using zunk::VehicleLockController;
using zunk::VehiclesController;

// Vehicle i of the test garage is "Car<i>", its ownership key "Owned<i>".
std::string Key(int i) {
    // Must match the prefix and id that Open gives each lock, or the ownership checks would look
    // at a key nobody writes.
    return "Owned" + std::to_string(i);
}

class VehiclesControllerTest : public testsupport::FreshRuntimeTest {
protected:
    VehiclesControllerTest() : FreshRuntimeTest("garage") {}

    // A garage of cars with the given prices, built as a scene is (components wake once it is
    // complete), and started.
    void Open(const std::vector<int>& prices) {
        // Everything up to EndBuild is assembled asleep, so the locks see their price, prefix and
        // id, and the garage its whole vehicle list, when they wake.
        rt->BeginBuild();
        garage = GameObject::Create("Garage")->AddComponent<VehiclesController>();
        for (std::size_t i = 0; i < prices.size(); ++i) {
            GameObject* car = GameObject::Create("Car" + std::to_string(i));
            auto* lock = car->AddComponent<VehicleLockController>();
            lock->price = prices[i];
            lock->prefix = "Owned";
            lock->id = static_cast<int>(i);
            auto* specs = car->AddComponent<zunk::VehicleSpecifications>();
            // Speed differs from car to car so that the bar shows which one was read: car 2 has
            // 0.3 and car 3 has 0.4. The drive text alternates in the same way, with FWD on even
            // numbers.
            specs->Speed = 0.1f * static_cast<float>(i + 1);
            specs->Brakes = 0.2f;
            specs->Power = 0.3f;
            specs->Acceleration = 0.4f;
            specs->Nos = 0.5f;
            specs->DriveTerrain = i % 2 ? "AWD" : "FWD";
            specs->Name = "Car " + std::to_string(i);
            garage->Vehicles.emplace_back(car);
        }
        garage->LockIcon = GameObject::Create("LockIcon");
        garage->CarMenu = GameObject::Create("CarMenu");
        garage->PurchaseButton = GameObject::Create("PurchaseButton");
        garage->NotEnoughCoinsDialog = GameObject::Create("NotEnoughCoinsDialog");
        // Starts hidden, so a test that finds it active knows that a refused purchase opened it.
        garage->NotEnoughCoinsDialog->SetActive(false);
        GameObject* blackOut = GameObject::Create("BlackOut");
        blackOut->AddComponent<engine::CanvasGroup>();
        blackOut->AddComponent<zunk::BlackOutController>();
        blackOut->AddComponent<zunk::BlackOutFade>();
        // Switched off before the components wake, so the fade does not run on opening and the
        // object being active later is a sign that the garage showed it.
        blackOut->SetActive(false);
        garage->BlackOut = blackOut;
        garage->VehiclePrice = Text("VehiclePrice");
        garage->totalCoinsText = Text("CoinsText");
        garage->DriveTrain = Text("DriveTrain");
        garage->Name = Text("Name");
        garage->Speed = GameObject::Create("SpeedBar")->AddComponent<engine::Slider>();
        garage->NextBtn = GameObject::Create("NextBtn");
        garage->PrevBtn = GameObject::Create("PrevBtn");
        rt->EndBuild();
        // The first frame lets the garage start and fill in its texts, so tests can check the
        // screen straight after Open.
        rt->Step();
    }
    // A new device and scene for the next case of a table.
    void Fresh() {
        // Drops the old runtime, which leaves `garage` pointing at a scene that is gone until Open
        // is called again. The log capture belongs to the fixture and has to be emptied
        // separately.
        TearDown();
        SetUp();
        log.Clear();
    }
    static engine::Text* Text(const std::string& name) {
        return GameObject::Create(name)->AddComponent<engine::Text>();
    }

    // The numbers of the vehicles that show.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (std::size_t i = 0; i < garage->Vehicles.size(); ++i)
            if (garage->Vehicles[i]->activeSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }
    // The number must be that of an existing vehicle; it is used as an index without a check.
    VehicleLockController* Lock(int i) const {
        return garage->Vehicles[static_cast<std::size_t>(i)]->GetComponent<VehicleLockController>();
    }
    std::string PriceText() const { return garage->VehiclePrice->text; }
    int Balance() const { return PlayerPrefs::GetInt("TotalCoins"); }
    // The default of -1 is no vehicle number, so it stands for a key that was never written.
    int Stored() const { return PlayerPrefs::GetInt("SelectedVehicleNum", -1); }

    VehiclesController* garage = nullptr;
    engine::LogCapture log;
};

// Cars 0 to 2 are free and so count as owned here, while car 3 costs 800 and car 4 costs 1500.
// Several tests rely on 2 and 3 being neighbours on either side of that border.
const std::vector<int> kPrices{0, 0, 0, 800, 1500};

TEST_F(VehiclesControllerTest, OpensOnTheStoredVehicleOrTheFirst) {
    struct Case {
        const char* label;
        int stored;  // -1: nothing stored
        int shown;
        const char* name;
    };
    const Case cases[] = {{"nothing stored", -1, 0, "Car 0"}, {"vehicle 2 stored", 2, 2, "Car 2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Fresh();
        // For -1 the key is left out altogether; storing -1 would be a different case, a number
        // that is no vehicle.
        if (c.stored >= 0) PlayerPrefs::SetInt("SelectedVehicleNum", c.stored);
        Open(kPrices);
        EXPECT_EQ(Shown(), std::vector<int>{c.shown});
        EXPECT_EQ(garage->Name->text, c.name);
        EXPECT_EQ(PriceText(), "Select");
        // With nothing stored, opening alone already writes the choice 0, because car 0 is shown
        // and owned.
        EXPECT_EQ(Stored(), c.shown);  // an owned vehicle shown is the choice
        EXPECT_EQ(log.CountErrors(), 0);
    }
}

TEST_F(VehiclesControllerTest, BrowsingWrapsAroundAtBothEnds) {
    // Car 4 is the last one. Next leads to 0, back leads to 4 again and once more to 3, so both
    // ends are crossed, and neither button is ever hidden.
    PlayerPrefs::SetInt("SelectedVehicleNum", 4);
    Open(kPrices);
    garage->NextVehicle();
    EXPECT_EQ(Shown(), std::vector<int>{0});
    garage->PreviousVehicle();
    EXPECT_EQ(Shown(), std::vector<int>{4});
    garage->PreviousVehicle();
    EXPECT_EQ(Shown(), std::vector<int>{3});
    EXPECT_TRUE(garage->NextBtn->activeSelf());
    EXPECT_TRUE(garage->PrevBtn->activeSelf());
}

// A stored number that is no vehicle shows none, says so, and the first press of either button
// shows a vehicle.
TEST_F(VehiclesControllerTest, AStoredNumberThatIsNoVehicleShowsNoneUntilBrowsing) {
    struct Case {
        int stored;
        bool next;
        int shown;
    };
    // Both a number past the end and a negative one are tried. Next then starts from the front
    // with car 0 and Previous from the back with car 4, whatever the bad number was.
    const Case cases[] = {{7, true, 0}, {7, false, 4}, {-3, true, 0}, {-3, false, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.next ? " next" : " previous"));
        Fresh();
        PlayerPrefs::SetInt("SelectedVehicleNum", c.stored);
        Open(kPrices);
        EXPECT_TRUE(Shown().empty());
        EXPECT_TRUE(
            log.Contains("\"SelectedVehicleNum\" " + std::to_string(c.stored) + " is not one of the 5"));
        garage->SelectOrBuy();  // nothing to buy or choose
        // The bad number stays in the store until a vehicle is shown; the press must neither
        // correct it nor buy anything.
        EXPECT_EQ(Stored(), c.stored);
        c.next ? garage->NextVehicle() : garage->PreviousVehicle();
        EXPECT_EQ(Shown(), std::vector<int>{c.shown});
    }
}

TEST_F(VehiclesControllerTest, ShowingALockedVehicleKeepsTheLastOwnedOneForPlay) {
    PlayerPrefs::SetInt("SelectedVehicleNum", 2);
    Open(kPrices);
    // Goes from the free car 2 to the locked car 3. Showing an owned vehicle stores it as the
    // choice, showing a locked one does not, so going on to the levels still uses car 2.
    garage->NextVehicle();
    EXPECT_EQ(Shown(), std::vector<int>{3});
    EXPECT_EQ(PriceText(), "Buy For 800");
    EXPECT_TRUE(garage->LockIcon->activeSelf());
    EXPECT_TRUE(garage->PurchaseButton->activeSelf());
    EXPECT_FALSE(garage->CarMenu->activeSelf());
    garage->NextBtnPressed();
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "LevelSelection");
}

TEST_F(VehiclesControllerTest, ABalanceEqualToThePriceBuysAndLeavesNothing) {
    // The balance is exactly the price of car 3, which tests the border: a purchase needs at least
    // the price, not more than it.
    PlayerPrefs::SetInt("TotalCoins", 800);
    PlayerPrefs::SetInt("SelectedVehicleNum", 3);
    Open(kPrices);
    garage->SelectOrBuy();
    EXPECT_EQ(Balance(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(Key(3)), 1);
    EXPECT_EQ(PriceText(), "Select");
    EXPECT_FALSE(garage->LockIcon->activeSelf());
    EXPECT_FALSE(garage->PurchaseButton->activeSelf());
    EXPECT_TRUE(garage->CarMenu->activeSelf());
    EXPECT_EQ(Stored(), 3);
    // The text and the lock's own copy are checked with no frame in between, so the purchase
    // itself has to refresh both.
    EXPECT_EQ(garage->totalCoinsText->text, "0");
    EXPECT_EQ(Lock(3)->totalCoins, 0);
    EXPECT_TRUE(garage->BlackOut->activeSelf());
    EXPECT_FALSE(garage->NotEnoughCoinsDialog->activeSelf());
    EXPECT_TRUE(log.Contains("Vehicle Lock Controller ... Owned3"));
    EXPECT_TRUE(log.Contains("TotalCoins areeeeeeeeee 0"));
}

TEST_F(VehiclesControllerTest, OneCoinShortOpensTheDialogAndWritesNothing) {
    // One below the price of 800. The garage opens on car 1, and passing the free car 2 on the way
    // to car 3 stores 2 as the choice.
    PlayerPrefs::SetInt("TotalCoins", 799);
    PlayerPrefs::SetInt("SelectedVehicleNum", 1);
    Open(kPrices);
    garage->NextVehicle();
    garage->NextVehicle();
    garage->SelectOrBuy();
    EXPECT_TRUE(garage->NotEnoughCoinsDialog->activeSelf());
    EXPECT_TRUE(garage->BlackOut->activeSelf());
    EXPECT_EQ(Balance(), 799);
    // A refused purchase must not even create the ownership key, let alone set it to 1.
    EXPECT_FALSE(PlayerPrefs::HasKey(Key(3)));
    EXPECT_EQ(Stored(), 2);  // the last owned one shown
    EXPECT_EQ(PriceText(), "Buy For 800");
    garage->Ok_NotEnoughCoins();
    EXPECT_FALSE(garage->NotEnoughCoinsDialog->activeSelf());
}

// Both presses of one frame see this frame's balance; the second finds the vehicle owned.
TEST_F(VehiclesControllerTest, TwoPressesInOneFrameChargeOnce) {
    PlayerPrefs::SetInt("TotalCoins", 5000);
    PlayerPrefs::SetInt("SelectedVehicleNum", 4);
    Open(kPrices);
    // No frame runs between these calls, so the guard cannot depend on an update: the second press
    // must already find the vehicle owned. One charge leaves 5000 - 1500 = 3500, and the single
    // log line shows that the purchase ran once.
    garage->SelectOrBuy();
    garage->SelectOrBuy();
    garage->PurchaseVehicle();  // even straight at the purchase
    EXPECT_EQ(Balance(), 3500);
    EXPECT_FALSE(garage->NotEnoughCoinsDialog->activeSelf());
    EXPECT_EQ(log.Count("Vehicle Lock Controller ... "), 1);
}

// The store may hold less than the balance read at the start of the frame.
TEST_F(VehiclesControllerTest, CoinsSpentEarlierInTheFrameAreNotSpentAgain) {
    PlayerPrefs::SetInt("TotalCoins", 5000);
    PlayerPrefs::SetInt("SelectedVehicleNum", 4);
    Open(kPrices);
    // The garage read 5000 during the frame run by Open, and now the store holds 100. The price of
    // 1500 must be checked against the store, otherwise coins that are already gone would pay for
    // the car.
    PlayerPrefs::SetInt("TotalCoins", 100);
    garage->SelectOrBuy();
    EXPECT_EQ(Balance(), 100);
    EXPECT_FALSE(PlayerPrefs::HasKey(Key(4)));
    EXPECT_TRUE(garage->NotEnoughCoinsDialog->activeSelf());
}

TEST_F(VehiclesControllerTest, AFreeVehicleShowsAsOwnedWithoutAKey) {
    Open(kPrices);
    EXPECT_EQ(PriceText(), "Select");
    EXPECT_FALSE(garage->LockIcon->activeSelf());
    // For an owned vehicle the press only selects. No key is written and no black-out appears,
    // since neither belongs to a selection.
    garage->SelectOrBuy();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(PlayerPrefs::HasKey(Key(i))) << i;
    EXPECT_FALSE(garage->BlackOut->activeSelf());
}

TEST_F(VehiclesControllerTest, TheBalanceTextFollowsTheStoreEveryFrameAndIsLoggedWhenItChanges) {
    PlayerPrefs::SetInt("TotalCoins", 40);
    Open(kPrices);
    EXPECT_EQ(garage->totalCoinsText->text, "40");
    PlayerPrefs::SetInt("TotalCoins", 90);
    // The value changes once and then three frames pass. A single log line shows that the message
    // follows the change and not the frame.
    rt->RunFrames(3);
    EXPECT_EQ(garage->totalCoinsText->text, "90");
    EXPECT_EQ(garage->TotalCoins, 90);
    EXPECT_EQ(log.Count("TotalCoins areeeeeeeeee 90"), 1);
}

TEST_F(VehiclesControllerTest, TheBarsAndTextsShowTheVehiclesSpecifications) {
    PlayerPrefs::SetInt("SelectedVehicleNum", 2);
    Open(kPrices);
    EXPECT_FLOAT_EQ(garage->Speed->value, 0.3f);
    EXPECT_EQ(garage->DriveTrain->text, "FWD");
    garage->NextVehicle();
    EXPECT_FLOAT_EQ(garage->Speed->value, 0.4f);
    EXPECT_EQ(garage->DriveTrain->text, "AWD");
    EXPECT_EQ(garage->Name->text, "Car 3");
}

TEST_F(VehiclesControllerTest, TheBackAndNextButtonsLoadTheirScenesThroughTheLoader) {
    Open(kPrices);
    garage->BackBtnPressed();
    EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "MainMenu_TB");
    garage->NextBtnPressed();
    EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "LevelSelection");
}

// ---- the lock on each vehicle ----------------------------------------------------------------

class VehicleLockTest : public testsupport::FreshRuntimeTest {
protected:
    VehicleLockTest() : FreshRuntimeTest("garage") {}

    // Each case of a table takes its own id, so its own ownership key "Car<id>".
    VehicleLockController* Lock(int price, bool configuredLocked, int id = 12) {
        // The fields are set while the lock is still asleep. EndBuild wakes it, and it works out
        // its state from them and the store before this returns.
        rt->BeginBuild();
        auto* lock = GameObject::Create("Coupe")->AddComponent<VehicleLockController>();
        lock->price = price;
        lock->islocked = configuredLocked;
        lock->prefix = "Car";
        lock->id = id;
        rt->EndBuild();
        return lock;
    }
    // Shared by all cases of a table, so a case that counts errors has to clear it first.
    engine::LogCapture log;
};

TEST_F(VehicleLockTest, UnlockReadsOwnershipThenThePriceThenTheConfiguredState) {
    struct Case {
        const char* label;
        int stored;  // -1: no key
        int price;
        bool configured;
        bool locked;
    };
    // A stored 1 opens the lock whatever the price. Any other value, or no key, locks a vehicle
    // with a price above 0, and only a price of 0 or less leaves the configured state as it is. A
    // free vehicle can thus still be locked by its configuration.
    const Case cases[] = {
        {"owned", 1, 500, true, false},
        {"no key, priced", -1, 500, false, true},
        {"key 0, priced", 0, 1, false, true},
        {"key 2 is not owned", 2, 500, false, true},
        {"free, as configured", -1, 0, true, true},
        {"free, configured open", -1, 0, false, false},
        {"negative is free", -1, -5, false, false},
    };
    // Keys written by one case stay in the store for the rest of the table, so each case moves on
    // to an id of its own.
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string key = "Car" + std::to_string(++id);
        if (c.stored >= 0) PlayerPrefs::SetInt(key, c.stored);
        EXPECT_EQ(Lock(c.price, c.configured, id)->islocked, c.locked);
    }
}

TEST_F(VehicleLockTest, ShowingTheVehicleAgainReadsTheStoreAgain) {
    VehicleLockController* lock = Lock(300, false);
    EXPECT_TRUE(lock->islocked);
    lock->gameObject().SetActive(false);
    // Changes the store behind the lock's back while the vehicle is hidden. The old state was
    // locked, so an open lock afterwards must come from a new read on being shown.
    PlayerPrefs::SetInt("Car12", 1);
    lock->gameObject().SetActive(true);
    EXPECT_FALSE(lock->islocked);
}

// A price the wallet must never see is refused, and a purchase of an owned vehicle is free.
TEST_F(VehicleLockTest, APurchaseChargesOnlyAFairPriceForAVehicleNotYetOwned) {
    // The largest balance an int can hold covers even the price of 200 million, so that case can
    // only be refused by the price limit and not for lack of coins.
    constexpr int kMaxBalance = std::numeric_limits<int>::max();
    struct Case {
        const char* label;
        int price;
        bool owned;
        int balance;
        bool bought;
        int balanceAfter;
        const char* error;  // nullptr: none
    };
    // True from Purchase means that the vehicle is owned afterwards, not that coins were taken:
    // the owned row returns true with its 1000 coins untouched. The negative price is refused
    // because subtracting -500 would add coins to the balance.
    const Case cases[] = {
        {"fair", 700, false, 1000, true, 300, nullptr},
        {"owned already", 700, true, 1000, true, 1000, nullptr},
        {"negative", -500, false, 1000, false, 1000, "is outside 0..100000000"},
        {"absurd", 200'000'000, false, kMaxBalance, false, kMaxBalance, "is outside 0..100000000"},
        {"too dear", 700, false, 699, false, 699, "does not cover the price 700"},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.Clear();
        const std::string key = "Car" + std::to_string(++id);
        // Stored before the lock is made, so the lock wakes already open in this case.
        if (c.owned) PlayerPrefs::SetInt(key, 1);
        PlayerPrefs::SetInt("TotalCoins", c.balance);
        VehicleLockController* lock = Lock(c.price, true, id);
        EXPECT_EQ(lock->Purchase(), c.bought);
        EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), c.balanceAfter);
        // The result, the stored ownership, the existence of the key and the lock's state have to
        // agree in every row, so a refusal leaves no trace behind.
        EXPECT_EQ(zunk::Purchase::IsOwned(key), c.bought);
        EXPECT_EQ(PlayerPrefs::HasKey(key), c.bought);
        EXPECT_EQ(lock->islocked, !c.bought);
        EXPECT_EQ(lock->totalCoins, c.balanceAfter);
        if (c.error)
            EXPECT_TRUE(log.Contains(c.error));
        else
            EXPECT_EQ(log.CountErrors(), 0);
    }
}

// ---- the black-out ----------------------------------------------------------------------------

TEST_F(VehicleLockTest, ABlackOutShownStartsOpaqueClearsAndHidesItself) {
    GameObject* blackOut = GameObject::Create("BlackOut");
    auto* group = blackOut->AddComponent<engine::CanvasGroup>();
    blackOut->AddComponent<zunk::BlackOutController>();
    auto* fade = blackOut->AddComponent<zunk::BlackOutFade>();
    blackOut->SetActive(false);
    // Shown twice, because the first fade leaves the group clear and the object hidden; the second
    // showing must start from opaque again.
    for (int shown = 0; shown < 2; ++shown) {
        SCOPED_TRACE(shown);
        blackOut->SetActive(true);
        // Checked before any frame has run, so the opaque start has to be set on activation, with
        // no clear first frame.
        EXPECT_FLOAT_EQ(group->alpha, 1.0f);
        // Six frames are a tenth of a second, part of the way through the fade. The later run
        // covers its full length, and these six make up for the fraction lost in the cast to int.
        rt->RunFrames(6);
        EXPECT_LT(group->alpha, 1.0f);
        EXPECT_GT(group->alpha, 0.0f);
        rt->RunFrames(static_cast<int>(fade->Duration * 60.0f));
        EXPECT_FALSE(blackOut->activeSelf());
    }
}

}  // namespace
