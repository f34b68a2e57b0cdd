/*
 * Checks how cars are shown, picked and bought in the garage menu, and how the bars of a car's
 * figures follow the stored choice. The fixture builds the scene by hand; a test stores a choice
 * and a balance, calls Build, then usually Open and Pick. A pick runs from the entry's toggle
 * through the list's handler to the menu, which shows an owned car or opens a dialog that YES, NO
 * or OK closes. The state that outlives a rebuild is in PlayerPrefs: the choice, the coins and one
 * ownership key per entry, so cases that share a test must reset it or use other keys.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "garage/CarSelectionMenu.h"
#include "garage/CarSpecs.h"
#include "garage/LockController.h"
#include "garage/MainMenuGarage.h"
#include "garage/VehicleContentHandler.h"
#include "garage/VehicleController.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "support/FreshRuntime.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;

// Holds the index of the chosen car, counted from 0 like CarArr and the entries.
constexpr const char* kChoice = "SelectedVehicleNum";
constexpr const char* kCoins = "TotalCoins";
const Vector3 kTurntable{5.0f, 0.5f, 5.0f};

// Gives the cars distinct places, 10 apart along x, so that a car put back at another car's place
// is noticed: car 2 stands at (20, 0, 30). None of them is at the turntable, whose z is 5.
Vector3 StartPlace(int car) {
    return Vector3(10.0f * static_cast<float>(car), 0.0f, 30.0f);
}

// A main menu's garage as the scenes build it: showroom cars at their places, the car tab, and
// the car selection panel (closed) with its list of entries, the dialogs and the coin text.
class CarSelectionTest : public testsupport::FreshRuntimeTest {
protected:
    CarSelectionTest() : FreshRuntimeTest("carmenu") {}

    // Makes one showroom car and one list entry for each price, so both have the same indexes. The
    // current prefix is copied into the entries, so a test that wants other ownership keys must
    // change it before this call. The panel stays closed until Open.
    void Build(const std::vector<int>& prices) {
        // These pointers are to objects of the runtime that is about to be destroyed.
        entries.clear();
        // Each case of a table starts from an empty scene.
        rt.reset();
        // The old runtime is destroyed by the reset above before this one is made; a plain
        // assignment would construct the new one while the old was still alive.
        rt = std::make_unique<engine::Runtime>();
        garageObject = GameObject::Create("Garage");
        garageObject->SetActive(false);  // as in the menu: its start opens the panel
        garage = garageObject->AddComponent<zunk::MainMenuGarage>();
        for (std::size_t i = 0; i < prices.size(); ++i) {
            GameObject* car = GameObject::Create("Car" + std::to_string(i));
            car->transform().SetPosition(StartPlace(static_cast<int>(i)));
            // The headings differ too, 0, 10, 20 degrees and so on, so that the closing test can
            // tell whether each car got its own heading back.
            car->transform().SetEulerAngles(Vector3(0.0f, 10.0f * static_cast<float>(i), 0.0f));
            GameObject* body = GameObject::Create("Body", &car->transform());
            auto* renderer = body->AddComponent<engine::MeshRenderer>();
            renderer->mesh = engine::PrimitiveMesh(engine::PrimitiveType::Box);
            renderer->material = std::make_shared<engine::Material>("Paint", engine::Color::white());
            // 0 means standing; the tests expect 1 for the car on the turntable.
            car->AddComponent<zunk::VehicleController>()->y = 0.0f;
            garage->CarArr.push_back(car);
        }
        GameObject* table = GameObject::Create("Turntable");
        table->transform().SetPosition(kTurntable);
        table->transform().SetEulerAngles(Vector3(0.0f, 40.0f, 0.0f));

        tab = GameObject::Create("CarTab");
        tab->AddComponent<engine::Image>();
        tab->AddComponent<engine::Button>();

        panel = GameObject::Create("Panel");
        // Closed before its list is filled, so the entries are first shown by Open. The test of
        // the free entry relies on this: it expects no ownership key after Build.
        panel->SetActive(false);
        menu = panel->AddComponent<zunk::CarSelectionMenu>();
        GameObject* list = GameObject::Create("List", &panel->transform());
        listRect = list->AddComponent<engine::RectTransform>();
        auto* group = list->AddComponent<engine::ToggleGroup>();
        handler = list->AddComponent<zunk::VehicleContentHandler>();
        handler->sMenu = menu;
        for (std::size_t i = 0; i < prices.size(); ++i) {
            const std::string name = "Entry" + std::to_string(i);
            GameObject* entry = GameObject::Create(name, &list->transform());
            auto* toggle = entry->AddComponent<engine::Toggle>();
            toggle->group = group;
            // The listener is bound by method name and passes the entry's own name, so a press on
            // Entry1 calls VehicleSelect with "Entry1". The name here must stay the same as the
            // object's.
            toggle->onValueChanged.AddPersistentListener(handler, "VehicleSelect", name);
            auto* lock = entry->AddComponent<zunk::LockController>();
            lock->price = prices[i];
            // The prefix and the id together make the ownership key: "Car" and 1 give "Car1".
            lock->prefix = prefix;
            lock->id = static_cast<int>(i);
            lock->lockImage = GameObject::Create("Padlock", &entry->transform());
            lock->priceText = GameObject::Create("Price", &entry->transform())->AddComponent<engine::Text>();
            entries.push_back(entry);
        }
        purchase = GameObject::Create("PurchaseDialogue", &panel->transform());
        insufficient = GameObject::Create("InsufficentDialogue", &panel->transform());
        purchase->SetActive(false);
        insufficient->SetActive(false);
        selectionCamera = GameObject::Create("SelectionCamera");
        selectionCamera->SetActive(false);
        menuCamera = GameObject::Create("MenuCamera");

        garage->CarSelectButton = tab;
        garage->CarSelectController = panel;
        menu->totalCoinsVehicleSelection = GameObject::Create("Coins")->AddComponent<engine::Text>();
        menu->PurchaseDialogue = purchase;
        menu->InsufficentDialogue = insufficient;
        menu->SelectedObjContent = list;
        menu->mmGarage = garage;
        menu->vehicleSelTransforn = &table->transform();
        menu->VehicleSelCamera = selectionCamera;
        menu->MMCamera = menuCamera;
        rt->Step();  // the cars record where they stand
    }

    // What the car tab does.
    void Open() {
        garageObject->SetActive(true);
        garage->CarSelectClick();
        // The frame lets what has just been activated start and update before a test looks at it.
        rt->Step();
    }
    // Presses the toggle instead of calling the handler, so the group and the listener take part
    // as they would for a real press. The index is not checked here or in the helpers below, so it
    // must be below the number of prices given to Build.
    void Pick(int entry) {
        entries[static_cast<std::size_t>(entry)]->GetComponent<engine::Toggle>()->Press();
    }
    bool IsOn(int entry) const {
        return entries[static_cast<std::size_t>(entry)]->GetComponent<engine::Toggle>()->isOn;
    }
    zunk::LockController& Lock(int entry) const {
        return *entries[static_cast<std::size_t>(entry)]->GetComponent<zunk::LockController>();
    }
    GameObject& Car(int car) const { return *garage->CarArr[static_cast<std::size_t>(car)]; }
    // Reads the value that tells a turning car, 1, from a standing one, 0.
    float Spin(int car) const { return Car(car).GetComponent<zunk::VehicleController>()->y; }
    // The only car shown, or -1 when none or several are.
    int ShownCar() const {
        int shown = -1;
        for (std::size_t i = 0; i < garage->CarArr.size(); ++i) {
            if (!garage->CarArr[i]->activeSelf()) continue;
            if (shown >= 0) return -1;
            shown = static_cast<int>(i);
        }
        return shown;
    }

    std::string prefix = "Car";  // of the entries' ownership keys
    // The pointers from here to the entries refer to objects of the current runtime, so one copied
    // before a Build must not be used after it.
    GameObject* garageObject = nullptr;
    zunk::MainMenuGarage* garage = nullptr;
    zunk::CarSelectionMenu* menu = nullptr;
    zunk::VehicleContentHandler* handler = nullptr;
    engine::RectTransform* listRect = nullptr;
    GameObject* tab = nullptr;
    GameObject* panel = nullptr;
    GameObject* purchase = nullptr;
    GameObject* insufficient = nullptr;
    GameObject* selectionCamera = nullptr;
    GameObject* menuCamera = nullptr;
    std::vector<GameObject*> entries;
    // Gathers messages for the whole test, so a test with several cases clears it before each one
    // whose messages it checks.
    engine::LogCapture log;
};

TEST_F(CarSelectionTest, OpeningPutsTheStoredCarOnTheTurntableAndShowsTheBalance) {
    PlayerPrefs::SetInt(kChoice, 2);
    PlayerPrefs::SetInt(kCoins, 750);
    Build({0, 0, 0, 0});
    // Time is nearly stopped before the panel opens, so the check for 1 below can pass only if
    // opening restores the scale.
    engine::Time::SetTimeScale(0.01f);
    Open();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(menu->isVehicleSelection);
    EXPECT_EQ(ShownCar(), 2);
    EXPECT_FLOAT_EQ(Spin(2), 1.0f);
    EXPECT_NEAR(glm::distance(Car(2).transform().position(), kTurntable), 0.0f, 1e-4f);
    EXPECT_TRUE(selectionCamera->activeSelf());
    EXPECT_FALSE(menuCamera->activeSelf());
    EXPECT_TRUE(IsOn(2));
    EXPECT_EQ(menu->totalCoinsVehicleSelection->text, "750");
    EXPECT_TRUE(log.Contains("What is carNum....:+2"));
    // The tab is the open one: pressed-looking and not pressable again.
    EXPECT_FALSE(tab->GetComponent<engine::Button>()->interactable);
    EXPECT_EQ(tab->GetComponent<engine::Image>()->color, engine::Color::black());
    // A balance changed elsewhere shows on the next frame.
    PlayerPrefs::SetInt(kCoins, 80);
    rt->Step();
    EXPECT_EQ(menu->totalCoinsVehicleSelection->text, "80");
}

TEST_F(CarSelectionTest, ClosingPutsEveryCarBackStandingAtItsPlace) {
    Build({0, 0, 0});
    Open();
    // At the 25 degrees per half second given in a later test, this second turns the shown car by
    // about 50 degrees, so the heading checks below have something to detect.
    rt->RunFor(1.0);
    menu->ResetCarForMM();
    garage->MenuTabClick();
    for (int car = 0; car < 3; ++car) {
        SCOPED_TRACE(car);
        EXPECT_TRUE(Car(car).activeSelf());
        EXPECT_FLOAT_EQ(Spin(car), 0.0f);
        EXPECT_NEAR(glm::distance(Car(car).transform().position(), StartPlace(car)), 0.0f, 1e-4f);
        EXPECT_NEAR(Car(car).transform().eulerAngles().y, 10.0f * static_cast<float>(car), 1e-3f);
    }
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(tab->GetComponent<engine::Button>()->interactable);
    EXPECT_EQ(tab->GetComponent<engine::Image>()->color, engine::Color::white());
}

TEST_F(CarSelectionTest, TheListComesToTheStoredCar) {
    Build({0, 0, 0, 0});
    struct Case {
        int stored;
        float anchoredX;
    };
    // The offset is 300 - 200 * stored: four entries 200 apart, centred on 0, need 300 for the
    // first and -300 for the last. Car 1 gives 300 - 200 = 100.
    for (const Case c : {Case{0, 300.0f}, Case{1, 100.0f}, Case{2, -100.0f}, Case{3, -300.0f}}) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::SetInt(kChoice, c.stored);
        // Set to a value other than 0 in each round, so that a scroll that also touched the
        // vertical offset would show.
        listRect->anchoredPosition.y = 12.0f;
        handler->InitContent();
        EXPECT_FLOAT_EQ(listRect->anchoredPosition.x, c.anchoredX);
        EXPECT_FLOAT_EQ(listRect->anchoredPosition.y, 12.0f);
        for (int entry = 0; entry < 4; ++entry) EXPECT_EQ(IsOn(entry), entry == c.stored) << entry;
    }
}

TEST_F(CarSelectionTest, PickingAnOwnedCarStoresItAndCarriesTheTurntableAngleOver) {
    PlayerPrefs::SetInt(kChoice, 0);
    Build({0, 0, 0});
    Open();
    rt->RunFor(0.5);  // the turntable has turned 25 degrees
    const engine::Quaternion angle = Car(0).transform().rotation();
    Pick(2);
    EXPECT_EQ(PlayerPrefs::GetInt(kChoice), 2);
    EXPECT_EQ(ShownCar(), 2);
    EXPECT_FLOAT_EQ(Spin(2), 1.0f);
    EXPECT_NEAR(glm::distance(Car(2).transform().position(), kTurntable), 0.0f, 1e-4f);
    // The dot product of two unit quaternions is the cosine of half the angle between them, so 1
    // means the same orientation. The tolerance of 1e-4 allows about 1.6 degrees; losing the 25
    // degrees already turned would give about 0.976 and fail.
    EXPECT_NEAR(glm::dot(Car(2).transform().rotation(), angle), 1.0f, 1e-4f);
    EXPECT_FALSE(purchase->activeSelf());
    EXPECT_FALSE(insufficient->activeSelf());
}

// The list is not shown before the panel opens, but a pick by name still arrives there.
TEST_F(CarSelectionTest, APickBeforeThePanelEverOpenedStoresWithoutMovingACar) {
    Build({0, 0, 0});
    // Called with the entry itself, past the toggle, because Open has not run. The choice must be
    // stored, yet the cars must all stay visible at their own places.
    handler->VehicleLockController(entries[2]);
    EXPECT_EQ(PlayerPrefs::GetInt(kChoice), 2);
    for (int car = 0; car < 3; ++car) {
        EXPECT_TRUE(Car(car).activeSelf()) << car;
        EXPECT_NEAR(glm::distance(Car(car).transform().position(), StartPlace(car)), 0.0f, 1e-4f) << car;
    }
}

TEST_F(CarSelectionTest, AFreeEntryIsOwnedTheFirstTimeItShows) {
    // Price 0 makes the first entry free, and 1500 keeps the second for sale. The ownership key is
    // written when the entry shows, not when it is built, hence the check before Open and the one
    // after it.
    Build({0, 1500});
    EXPECT_FALSE(PlayerPrefs::HasKey("Car0"));
    Open();
    EXPECT_EQ(PlayerPrefs::GetInt("Car0"), 1);
    EXPECT_FALSE(Lock(0).isLock);
    EXPECT_FALSE(Lock(0).lockImage->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey("Car1"));
    EXPECT_TRUE(Lock(1).isLock);
    EXPECT_TRUE(Lock(1).lockImage->activeSelf());
    EXPECT_EQ(Lock(1).priceText->text, "1500");
}

// Only 1 was ever written for a bought car; a key holding anything else is not a purchase.
TEST_F(CarSelectionTest, OnlyAStoredOneCountsAsOwned) {
    struct Case {
        int stored;  // -100: no key
        bool locked;
        bool warned;
    };
    // A missing key and a stored 0 are the ordinary ways of not owning a car and stay silent. The
    // values 2 and -1 also leave the car locked, but must be reported with the key's name.
    const Case cases[] = {
        {-100, true, false}, {0, true, false}, {1, false, false}, {2, true, true}, {-1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        log.Clear();
        // Stored values outlive a rebuild, so each case has keys of its own: the case with 2 uses
        // "Stored2Car1". Without that, the 1 stored by one case would be seen by the next.
        prefix = "Stored" + std::to_string(c.stored) + "Car";
        const std::string key = prefix + "1";
        if (c.stored != -100) PlayerPrefs::SetInt(key, c.stored);
        Build({0, 900});
        Open();
        EXPECT_EQ(Lock(1).isLock, c.locked);
        EXPECT_EQ(log.Contains(key + " holds"), c.warned);
    }
}

TEST_F(CarSelectionTest, APriceEqualToTheBalanceBuysTheCarAndLeavesNothing) {
    // The exact price is the lowest balance that still buys; 1499 against the same price is
    // refused in a later test.
    PlayerPrefs::SetInt(kCoins, 1500);
    Build({0, 1500, 4000});
    Open();
    Pick(1);
    EXPECT_TRUE(purchase->activeSelf());
    EXPECT_FALSE(insufficient->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(kChoice), 0);  // nothing stored before the confirmation
    menu->YES();
    EXPECT_EQ(PlayerPrefs::GetInt(kCoins), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Car1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(kChoice), 1);
    EXPECT_FALSE(Lock(1).isLock);
    // The entry keeps a coin count of its own, which must follow the stored balance down to 0.
    EXPECT_EQ(Lock(1).totalCoins, 0);
    EXPECT_EQ(ShownCar(), 1);
    EXPECT_TRUE(IsOn(1));
    EXPECT_FALSE(purchase->activeSelf());
    EXPECT_EQ(menu->totalCoinsVehicleSelection->text, "0");
    EXPECT_TRUE(log.Contains("prefix Car id 1"));
}

// A double click lands both presses before the dialog closes; the button may also be pressed
// again by name after it did.
TEST_F(CarSelectionTest, ConfirmingTwiceChargesOnce) {
    PlayerPrefs::SetInt(kCoins, 5000);
    Build({0, 1500});
    Open();
    Pick(1);
    menu->YES();
    // The second call must find nothing left to buy: one charge leaves 5000 - 1500 = 3500, two
    // would leave 2000.
    menu->YES();
    EXPECT_EQ(PlayerPrefs::GetInt(kCoins), 3500);
    EXPECT_EQ(PlayerPrefs::GetInt("Car1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(kChoice), 1);
}

TEST_F(CarSelectionTest, NoTurnsTheStoredCarBackOnAndWritesNothing) {
    PlayerPrefs::SetInt(kCoins, 5000);
    PlayerPrefs::SetInt(kChoice, 2);
    Build({0, 1500, 0});
    Open();
    Pick(1);
    // The pressed entry is on while the dialog asks, though the car is not owned and the stored
    // choice is still 2. Going back therefore has to follow the stored choice and not the toggles.
    EXPECT_TRUE(IsOn(1));
    menu->NO();
    EXPECT_TRUE(IsOn(2));
    EXPECT_FALSE(IsOn(1));
    EXPECT_FALSE(purchase->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(kChoice), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(kCoins), 5000);
    EXPECT_FALSE(PlayerPrefs::HasKey("Car1"));
    EXPECT_EQ(ShownCar(), 2);
}

TEST_F(CarSelectionTest, TooFewCoinsOpenTheOtherDialogAndOkGoesBack) {
    // One coin short of the price, the other side of the limit from the purchase that leaves
    // nothing.
    PlayerPrefs::SetInt(kCoins, 1499);
    Build({0, 1500});
    Open();
    Pick(1);
    EXPECT_TRUE(insufficient->activeSelf());
    EXPECT_FALSE(purchase->activeSelf());
    menu->OK();
    EXPECT_FALSE(insufficient->activeSelf());
    EXPECT_TRUE(IsOn(0));
    EXPECT_EQ(PlayerPrefs::GetInt(kCoins), 1499);
    EXPECT_FALSE(PlayerPrefs::HasKey("Car1"));
    EXPECT_EQ(PlayerPrefs::GetInt(kChoice), 0);
}

// The confirmation comes after the dialog opened; whatever the wallet or the price is by then, a
// car is never given for less than its price and the balance never goes below 0.
TEST_F(CarSelectionTest, AConfirmationThatCannotBuyLeavesTheChoiceWhereItWas) {
    struct Case {
        const char* label;
        int price;
        int coinsAtConfirm;
        const char* error;  // nullptr: none expected
    };
    // Each row needs a check of its own. At 1000 coins the price of 1500 is simply too high, and
    // no message is asked for. A price of -20 would pass a plain balance check and raise 5000 to
    // 5020. The price of 2,000,000,000 is covered by the 2,100,000,000 coins, which still fit a
    // 32-bit int, so only the price range can refuse it.
    const Case cases[] = {
        {"the balance dropped meanwhile", 1500, 1000, nullptr},
        {"a negative price", -20, 5000, "outside 0..100000000"},
        {"an absurd price", 2'000'000'000, 2'100'000'000, "outside 0..100000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.Clear();
        PlayerPrefs::SetInt(kCoins, 5000);
        PlayerPrefs::SetInt(kChoice, 0);
        // Keys of its own for each case, for example "Case-20Car1", so that the check for a
        // missing key does not depend on the cases before.
        prefix = std::string("Case") + std::to_string(c.price) + "Car";
        const std::string key = prefix + "1";
        Build({0, 1500});
        Open();
        Pick(1);
        ASSERT_TRUE(purchase->activeSelf());
        // The dialog was opened at price 1500 with 5000 coins. Changing both only now means that
        // YES has to look at the present values and not at those of the pick.
        Lock(1).price = c.price;
        PlayerPrefs::SetInt(kCoins, c.coinsAtConfirm);
        menu->YES();
        EXPECT_EQ(PlayerPrefs::GetInt(kCoins), c.coinsAtConfirm);
        EXPECT_FALSE(PlayerPrefs::HasKey(key));
        EXPECT_EQ(PlayerPrefs::GetInt(kChoice), 0);
        EXPECT_TRUE(IsOn(0));
        EXPECT_TRUE(Lock(1).isLock);
        EXPECT_FALSE(purchase->activeSelf());
        if (c.error) {
            EXPECT_TRUE(log.Contains(c.error));
        }
    }
}

// A negative price is not "free": the entry stays to be bought, and says why.
TEST_F(CarSelectionTest, ANegativePriceIsRefusedNotGivenAway) {
    // A check for "not above 0" would treat -5 like the free price 0 and store the car as owned as
    // soon as the entry showed.
    Build({0, -5});
    Open();
    EXPECT_TRUE(Lock(1).isLock);
    EXPECT_FALSE(PlayerPrefs::HasKey("Car1"));
    EXPECT_TRUE(log.Contains("the price -5 of Car1 is outside 0..100000000"));
}

// A stored choice from outside the list (a damaged store) turns no entry on, so the list's group
// turns on its first one: the first car becomes the choice, the car the gameplay drives then too.
TEST_F(CarSelectionTest, AStoredChoiceOutsideTheListFallsBackToTheFirstCar) {
    // One number past the end of the two entries and one below the start.
    for (int stored : {7, -1}) {
        SCOPED_TRACE(stored);
        PlayerPrefs::SetInt(kChoice, stored);
        // With no coins the pick of the second car must lead to the other dialog, and OK then
        // shows that going back works from the repaired choice.
        PlayerPrefs::SetInt(kCoins, 0);
        Build({0, 1500});
        Open();
        EXPECT_EQ(PlayerPrefs::GetInt(kChoice), 0);
        EXPECT_EQ(ShownCar(), 0);
        Pick(1);
        EXPECT_TRUE(insufficient->activeSelf());
        menu->OK();
        EXPECT_TRUE(IsOn(0));
        EXPECT_EQ(PlayerPrefs::GetInt(kChoice), 0);
    }
}

// Needs no garage or menu: the figures depend only on the stored choice and the component's own
// references.
class CarSpecsTest : public testsupport::FreshRuntimeTest {
protected:
    CarSpecsTest() : FreshRuntimeTest("carspecs") {}
};

TEST_F(CarSpecsTest, TheBarsFollowTheTableAndAnUnknownNumberChangesNothing) {
    auto* specs = GameObject::Create("Specs")->AddComponent<zunk::CarSpecs>();
    // The arrays hold the addresses of the component's own references, so assigning through them
    // in the loop below connects the component, and the checks can go by index.
    engine::Ref<engine::Image>* bars[] = {&specs->first, &specs->second, &specs->third, &specs->fourth};
    engine::Ref<engine::Text>* values[] = {&specs->Value1, &specs->Value2, &specs->Value3, &specs->Value4};
    for (int i = 0; i < 4; ++i) {
        *bars[i] = GameObject::Create("Bar" + std::to_string(i))->AddComponent<engine::Image>();
        *values[i] = GameObject::Create("Value" + std::to_string(i))->AddComponent<engine::Text>();
    }
    struct Case {
        int vehicle;
        float fill[4];
        const char* text[4];
    };
    // The order of the rows matters. Vehicle 7 comes first so that vehicle 0 has visible changes
    // to make, and the two unknown numbers come after vehicle 0 because they must leave its
    // figures standing.
    const Case cases[] = {
        {7, {0.9f, 0.7f, 0.9f, 0.9f}, {"0.9", "0.7", "0.9", "0.9"}},
        {0, {0.5f, 0.4f, 0.7f, 0.3f}, {"0.5", "0.4", "0.7", "0.3"}},
        {12, {0.5f, 0.4f, 0.7f, 0.3f}, {"0.5", "0.4", "0.7", "0.3"}},  // as vehicle 0 left them
        {-1, {0.5f, 0.4f, 0.7f, 0.3f}, {"0.5", "0.4", "0.7", "0.3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vehicle);
        PlayerPrefs::SetInt(kChoice, c.vehicle);
        // Takes no argument: the vehicle number comes from the store, so it has to be written
        // first.
        specs->updateSpecs();
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ((*bars[i])->fillAmount, c.fill[i]) << i;
            EXPECT_EQ((*values[i])->text, c.text[i]) << i;
        }
    }
}

}  // namespace
