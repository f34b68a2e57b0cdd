// The item store as it ships: the screen's cells, their buttons and the purchases they make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/ProductForSale.h"
#include "frame/ProductInfo.h"
#include "frame/Wallet.h"
#include "frame/ZUNKGameplaySettings.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneBuilders.h"
#include "menus/RatingSystem.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "store/ProductUI.h"
#include "store/ProductsPurchaseHandler.h"
#include "support/FreshRuntime.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using zunk::ProductInfo;
using zunk::Wallet;

// A price of -1 means the item is not sold for that currency. The amount is how many units one
// purchase adds to the stored count.
ProductInfo Item(int id, const char* name, bool consumable, int coins, int diamonds, int amount = 1) {
    return ProductForSale(id, name, consumable, coins, diamonds, amount);
}

// Opens the store screen over a chosen item list and reads or presses its cells by object path.
// Stored counts that a cell should show from the start are set before Open.
class StoreScreenTest : public testsupport::FreshRuntimeTest {
protected:
    StoreScreenTest() : FreshRuntimeTest("store") {}

    // The store screen over these items, built and started.
    void Open(std::vector<ProductInfo> items) {
        zunk::RegisterGameScenes();
        // Replaces the list in the shared settings before the screen is built, since the cells are
        // made from that list.
        zunk::ZUNKGameplaySettings::Instance().Products = std::move(items);
        zunk::scenes::BuildProductPurchase();
        rt->RunFrames(2);
    }
    // Finds hidden objects too, so a test can tell a hidden button from a missing one or keep hold
    // of a button about to be hidden.
    static GameObject* Find(const std::string& path) { return GameObject::FindIncludingInactive(path); }
    // An object that is missing and one that is hidden, itself or through a parent, both count as
    // not shown.
    static bool Shown(const std::string& path) {
        GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    static std::string TextOf(const std::string& path) {
        GameObject* go = Find(path);
        return go ? go->GetComponent<engine::Text>()->text : "<none>";
    }
    // The plain Find looks for active objects, so pressing a hidden or missing button returns
    // false. True means the button took the press, not that the purchase went through.
    static bool Click(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        return go && engine::EventSystem::Click(*go->GetComponent<engine::Button>());
    }
    // Ends in a slash so that a child's name can be appended directly.
    static std::string Cell(int id) { return "ProductCell" + std::to_string(id) + "/"; }
};

TEST_F(StoreScreenTest, EachCellShowsItsItemAndTheWaysToBuyIt) {
    // Item 3 is owned and item 0 has a count of 4 before the cells first read the store.
    PlayerPrefs::SetInt("Product3", 1);
    PlayerPrefs::SetInt("Product0", 4);
    Open({Item(0, "Nitro", true, 500, 5, 3), Item(1, "Horn", false, 200, -1),
          Item(2, "Sticker", true, -1, -1), Item(3, "Gold Paint", false, 100, 10),
          Item(4, "Free Map", false, -1, -1)});
    struct Case {
        int id;
        const char* status;
        bool coinButton, diamondButton, count, locked, purchased;
    };
    // Consumables show a count and neither the locked nor the purchased image. Non-consumables
    // show one of the two images, depending on the stored count. Item 3 has both prices, yet being
    // owned it offers no button; item 4 has no price, so it stays locked with no way to buy it.
    const Case cases[] = {
        {0, " Consumeable  Purchase with  Coins  Diamonds ", true, true, true, false, false},
        {1, " Non-Consumeable  Purchase with  Coins ", true, false, false, true, false},
        {2, " Consumeable ", false, false, true, false, false},
        {3, " Non-Consumeable ", false, false, false, false, true},
        {4, " Non-Consumeable ", false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string cell = Cell(c.id);
        EXPECT_EQ(TextOf(cell + "DebugStat"), c.status);
        EXPECT_EQ(Shown(cell + "CoinPurchaseButton"), c.coinButton);
        EXPECT_EQ(Shown(cell + "DiamondPurchaseButton"), c.diamondButton);
        EXPECT_EQ(Shown(cell + "PurchasedCount"), c.count);
        EXPECT_EQ(Shown(cell + "LockedImage"), c.locked);
        EXPECT_EQ(Shown(cell + "PurchasedImage"), c.purchased);
    }
    EXPECT_EQ(TextOf(Cell(0) + "Name"), "Nitro");
    // The units one purchase gives, not the 4 already owned, which PurchasedCount shows.
    EXPECT_EQ(TextOf(Cell(0) + "Ammount"), "3");
    EXPECT_EQ(TextOf(Cell(0) + "PurchasedCount"), "4");
    EXPECT_EQ(TextOf(Cell(0) + "CoinPurchaseButton/CoinPurchaseButtonPrice"), "500");
    EXPECT_EQ(TextOf(Cell(0) + "DiamondPurchaseButton/DiamondPurchaseButtonPrice"), "5");
}

TEST_F(StoreScreenTest, BuyingAConsumableRaisesItsCountOnTheCellAndInTheStore) {
    PlayerPrefs::SetInt(Wallet::kCoins, 1000);
    PlayerPrefs::SetInt(Wallet::kDiamonds, 10);
    Open({Item(0, "Nitro", true, 300, 4, 5)});
    ASSERT_TRUE(Click(Cell(0) + "CoinPurchaseButton"));
    ASSERT_TRUE(Click(Cell(0) + "DiamondPurchaseButton"));
    EXPECT_EQ(Wallet::Balance(Wallet::kCoins), 700) << "a coin press leaves the diamonds alone";
    EXPECT_EQ(Wallet::Balance(Wallet::kDiamonds), 6) << "a diamond press leaves the coins alone";
    // Each of the two purchases adds the item's amount: 0 + 5 + 5 = 10.
    EXPECT_EQ(PlayerPrefs::GetInt("Product0"), 10);
    // The store holds the new values at once; the texts on the cell and the wallet bar are checked
    // after the next frame.
    rt->RunFrames(1);
    EXPECT_EQ(TextOf(Cell(0) + "PurchasedCount"), "10");
    EXPECT_EQ(TextOf("WalletBar/CoinsCount"), "700");
    EXPECT_EQ(TextOf("WalletBar/DiamondsCount"), "6");
}

TEST_F(StoreScreenTest, BuyingANonConsumableHidesItsButtonsAtOnce) {
    PlayerPrefs::SetInt(Wallet::kCoins, 5000);
    PlayerPrefs::SetInt(Wallet::kDiamonds, 100);
    Open({Item(0, "Turbo", false, 5000, 40)});
    ASSERT_TRUE(Click(Cell(0) + "CoinPurchaseButton"));
    EXPECT_EQ(Wallet::Balance(Wallet::kCoins), 0) << "a balance equal to the price is enough";
    // No frame runs between the press and these checks, so the purchase itself must update the
    // cell. The diamond button goes too, though 100 diamonds would cover its price of 40.
    EXPECT_FALSE(Shown(Cell(0) + "CoinPurchaseButton"));
    EXPECT_FALSE(Shown(Cell(0) + "DiamondPurchaseButton"));
    EXPECT_FALSE(Shown(Cell(0) + "LockedImage"));
    EXPECT_TRUE(Shown(Cell(0) + "PurchasedImage"));
    EXPECT_EQ(TextOf(Cell(0) + "DebugStat"), " Non-Consumeable ");
}

// Two presses before the screen has drawn again: the second one cannot buy what the first did.
TEST_F(StoreScreenTest, PressingBuyTwiceInOneFrame) {
    struct Case {
        const char* name;
        ProductInfo item;
        int coins;
        bool secondTakes;  // whether the button still takes the second press
        int coinsAfter, countAfter;
    };
    // Buying the non-consumable hides its button, so the second press is not taken. The
    // consumable's button stays: at 600 the second press finds only 400 left and is refused, while
    // at 400 both succeed and leave 200.
    const Case cases[] = {
        {"owned once", Item(0, "Turbo", false, 100, -1), 1000, false, 900, 1},
        {"enough for one", Item(0, "Nitro", true, 600, -1), 1000, true, 400, 1},
        {"enough for two", Item(0, "Nitro", true, 400, -1), 1000, true, 200, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old runtime goes before the store is reset, and each case opens its own database
        // file, so no count or balance carries over.
        rt.reset();
        PlayerPrefs::ResetForTests();
        PlayerPrefs::Open(process_->folder() / (std::string(c.name) + ".sqlite"));
        rt = std::make_unique<engine::Runtime>();
        PlayerPrefs::SetInt(Wallet::kCoins, c.coins);
        Open({c.item});
        // Looked up once and kept, because after the first press the button may be hidden and the
        // pointer is needed for the second.
        engine::Button* button = Find(Cell(0) + "CoinPurchaseButton")->GetComponent<engine::Button>();
        ASSERT_TRUE(engine::EventSystem::Click(*button));
        EXPECT_EQ(engine::EventSystem::Click(*button), c.secondTakes);
        EXPECT_EQ(Wallet::Balance(Wallet::kCoins), c.coinsAfter);
        EXPECT_EQ(PlayerPrefs::GetInt("Product0"), c.countAfter);
        // However the screen looks, the item itself refuses a second sale of an owned one.
        if (!c.item.Consumeable) {
            // Capturing starts after both presses, so the expected log line can only come from
            // this direct call, which bypasses the button.
            engine::LogCapture log;
            Find("ProductsPurchase")
                ->GetComponent<zunk::ProductsPurchaseHandler>()
                ->PurchaseProductWithCoinsWithProductId(0);
            EXPECT_TRUE(log.Contains("Out 3"));
            EXPECT_EQ(Wallet::Balance(Wallet::kCoins), c.coinsAfter);
        }
    }
}

TEST_F(StoreScreenTest, OnlyACoinPurchaseIsReportedToTheRatingPrompt) {
    auto* prompt = GameObject::Create("RatingSystem")->AddComponent<zunk::RatingSystem>();
    // The event's name is also the key its counter is stored under, which the checks below read.
    prompt->RatingEvents = {{"AnyCoinPurchase", 100}};
    PlayerPrefs::SetInt(Wallet::kCoins, 1000);
    PlayerPrefs::SetInt(Wallet::kDiamonds, 10);
    Open({Item(0, "Nitro", true, 100, 1)});
    ASSERT_TRUE(Click(Cell(0) + "DiamondPurchaseButton"));
    EXPECT_EQ(PlayerPrefs::GetInt("AnyCoinPurchase"), 0);
    ASSERT_TRUE(Click(Cell(0) + "CoinPurchaseButton"));
    EXPECT_EQ(PlayerPrefs::GetInt("AnyCoinPurchase"), 1);
    // 50 coins are below the price of 100: the button still takes the press, but the sale is
    // refused and the counter stays at 1.
    PlayerPrefs::SetInt(Wallet::kCoins, 50);
    ASSERT_TRUE(Click(Cell(0) + "CoinPurchaseButton"));
    EXPECT_EQ(PlayerPrefs::GetInt("AnyCoinPurchase"), 1) << "a refused purchase is no event";
}

TEST_F(StoreScreenTest, ARewardPaidAfterTheScreenIsGoneOnlyRaisesTheCount) {
    Open({Item(0, "Turbo", false, 100, -1)});
    engine::Destroy(Find("ProductCell0"));
    rt->RunFrames(1);
    // A reference into the settings' own list, so the item paid is the one whose cell was just
    // destroyed. UpdatePurchase raises the count without asking whether the item is owned, unlike
    // a purchase through the handler.
    ProductInfo& item = zunk::ZUNKGameplaySettings::getProducts()[0];
    item.UpdatePurchase();
    item.UpdatePurchase();
    EXPECT_EQ(PlayerPrefs::GetInt("Product0"), 2) << "an owned non-consumable still counts up";
}

TEST_F(StoreScreenTest, AnItemTheSettingsDoNotHaveIsLeftOut) {
    Open({Item(0, "Nitro", true, 100, -1)});
    const engine::Prefab* cell = engine::Prefab::Find("ProductUICell");
    ASSERT_NE(cell, nullptr);
    GameObject* parent = GameObject::Create("Shelf");
    auto* handler = GameObject::Create("Store")->AddComponent<zunk::ProductsPurchaseHandler>();
    handler->ProducUIParent = parent;
    handler->ProductUICell = *cell;
    // The settings hold one item, so ids 3 and -1 each log an error and only id 0 gets a cell. The
    // second field becomes the icon's sprite. All of this is set before the frame in which the
    // handler starts.
    handler->Products = {{3, ""}, {0, "nitro"}, {-1, ""}};
    engine::LogCapture log;
    rt->RunFrames(1);
    EXPECT_EQ(log.CountErrors(), 2);
    EXPECT_TRUE(log.Contains("item 3 is not in the settings' list of 1 items"));
    ASSERT_EQ(parent->transform().children().size(), 1u);
    // The path begins at Shelf because the screen built by Open has a ProductCell0 of its own.
    EXPECT_EQ(Find("Shelf/ProductCell0/Icon")->GetComponent<engine::Image>()->sprite, "nitro");
}

TEST_F(StoreScreenTest, TheShippedStoreShowsEveryItem) {
    // Open is not used here, as it would replace the shipped item list.
    zunk::RegisterGameScenes();
    zunk::scenes::BuildProductPurchase();
    rt->RunFrames(2);
    const auto& items = zunk::ZUNKGameplaySettings::Instance().Products;
    // Keeps the loop below from passing over an empty or shortened list.
    ASSERT_GE(items.size(), 8u);
    for (const ProductInfo& item : items) {
        SCOPED_TRACE(item.ProductName);
        EXPECT_EQ(TextOf(Cell(item.ProductId) + "Name"), item.ProductName);
    }
}

// Each store scene's back button returns where the menu that opened it said.
TEST_F(StoreScreenTest, BackReturnsToTheSceneTheOpenerStored) {
    struct Case {
        void (*build)();
        const char* key;
        const char* stored;  // null: never stored
    };
    const Case cases[] = {
        {&zunk::scenes::BuildProductPurchase, "ProductBackScene", "MainMenu_TB"},
        {&zunk::scenes::BuildProductPurchase, "ProductBackScene", "MainMenu"},
        {&zunk::scenes::BuildProductPurchase, "ProductBackScene", nullptr},
        {&zunk::scenes::BuildStore, "StoreBackScene", "LevelSelection"},
        {&zunk::scenes::BuildStore, "StoreBackScene", nullptr},
    };
    zunk::RegisterGameScenes();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + (c.stored ? c.stored : "absent"));
        rt.reset();
        PlayerPrefs::ResetForTests();
        rt = std::make_unique<engine::Runtime>();
        if (c.stored) PlayerPrefs::SetString(c.key, c.stored);
        // A marker that must be overwritten: with no stored back scene the button is expected to
        // write an empty name, which differs from writing nothing.
        PlayerPrefs::SetString("ZUNKSceneToLoadName", "unchanged");
        c.build();
        rt->RunFrames(1);
        ASSERT_TRUE(Click("BackButton"));
        EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), c.stored ? c.stored : "");
    }
}

}  // namespace
