/*
 * Checks how a ProductInfo counts what the player owns and how buying it moves money in the
 * Wallet. The count lives twice, in the item's PurchasedCount and in the preference store under
 * the item's key, and much of the code is about the two staying in step across purchases, rewards
 * and a reopened store. No Runtime runs here, so a test that wants its writes on disk calls
 * CommitFrame itself before Reopen. The last two tests read whole settings records, one with
 * faulty items and one as shipped.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "frame/ProductForSale.h"
#include "frame/ProductInfo.h"
#include "frame/Wallet.h"
#include "frame/ZUNKGameplaySettings.h"
#include "game/ProcessReset.h"
#include "platform/core/Reflection.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

using namespace engine;
using zunk::ProductInfo;
using zunk::Wallet;

namespace {

// A preference file of its own, reopened to see what a later run reads.
class ProductInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name make the folder unique, so test processes running side by side
        // do not share a file.
        file = std::filesystem::temp_directory_path() /
               ("zunk-product-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
               "prefs.sqlite";
        std::filesystem::remove_all(file.parent_path());
        zunk::ResetProcessState(engine::ProcessStart::NewDevice);
        PlayerPrefs::Open(file);
    }
    void TearDown() override {
        zunk::ResetProcessState(engine::ProcessStart::NewDevice);
        std::filesystem::remove_all(file.parent_path());
    }
    // Resets the store and reads the same file again, standing in for a new run without restarting
    // the process.
    void Reopen() {
        PlayerPrefs::ResetForTests();
        PlayerPrefs::Open(file);
    }
    static ProductInfo Item(int id, bool consumable, int amount = 1) {
        ProductInfo item;
        item.ProductId = id;
        item.ProductName = "Item " + std::to_string(id);
        item.Consumeable = consumable;
        item.AmmountToAddWhenPurchased = amount;
        return item;
    }
    std::filesystem::path file;
};

TEST_F(ProductInfoTest, TheCountKeyIsProductFollowedByTheDecimalId) {
    EXPECT_EQ(ProductInfo::KeyFor(0), "Product0");
    EXPECT_EQ(ProductInfo::KeyFor(3), "Product3");
    EXPECT_EQ(ProductInfo::KeyFor(12), "Product12");
    EXPECT_EQ(Item(7, true).Key(), "Product7");
    EXPECT_EQ(ProductInfo{}.AmmountToAddWhenPurchased, 1);
}

TEST_F(ProductInfoTest, CanPurchaseRefusesOnlyAnOwnedNonConsumable) {
    struct Case {
        bool consumable;
        int count;
        bool can;
    };
    // A consumable can be bought whatever its count. A non-consumable needs a count of exactly 0:
    // a count of -2 refuses just as 1 does.
    const Case cases[] = {
        {true, 0, true}, {true, 9, true}, {false, 0, true}, {false, 1, false}, {false, -2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.consumable ? "consumable" : "non-consumable") + " owning " +
                     std::to_string(c.count));
        ProductInfo item = Item(1, c.consumable);
        item.PurchasedCount = c.count;
        LogCapture log;
        EXPECT_EQ(item.CanPurchase(), c.can);
        EXPECT_EQ(log.Contains("Non-Consumable Already Purchased, Cannot Purchase More"), !c.can);
    }
}

TEST_F(ProductInfoTest, UpdatePurchaseAddsItsAmountAndStoresTheCount) {
    ProductInfo item = Item(3, true, 5);
    LogCapture log;
    item.UpdatePurchase();
    item.UpdatePurchase();
    EXPECT_EQ(item.PurchasedCount, 10);
    // The message is the key followed directly by the new count: Product3 and 5 read as Product35,
    // and after the second call Product3 and 10 read as Product310.
    EXPECT_TRUE(log.Contains("Updating Product Product35"));
    EXPECT_TRUE(log.Contains("Updating Product Product310"));

    // Writes wait for a commit, so without this the reopened file could lack the count.
    PlayerPrefs::CommitFrame();
    Reopen();
    ProductInfo later = Item(3, true, 5);
    EXPECT_EQ(later.PurchasedCount, 0);
    later.RefreshPurchasedCount();
    EXPECT_EQ(later.PurchasedCount, 10) << "the next run reads the stored count";
}

TEST_F(ProductInfoTest, UpdatePurchaseStillRaisesAnOwnedNonConsumable) {
    // Rewards and gifts pay an item without asking CanPurchase.
    ProductInfo item = Item(0, false);
    item.UpdatePurchase();
    EXPECT_FALSE(item.CanPurchase());
    item.UpdatePurchase();
    EXPECT_EQ(PlayerPrefs::GetInt("Product0"), 2);
}

TEST_F(ProductInfoTest, RefreshPurchasedCountReadsTheStoreAndNothingElse) {
    PlayerPrefs::SetInt("Product4", 6);
    // Product40 begins with the text Product4, so reading 99 would mean the key was not matched
    // whole.
    PlayerPrefs::SetInt("Product40", 99);
    ProductInfo item = Item(4, true);
    // A made-up count in memory shows that refreshing replaces the value rather than adding to it:
    // 123 becomes 6, not 129.
    item.PurchasedCount = 123;
    item.RefreshPurchasedCount();
    EXPECT_EQ(item.PurchasedCount, 6);
    ProductInfo absent = Item(5, true);
    absent.PurchasedCount = 3;
    absent.RefreshPurchasedCount();
    EXPECT_EQ(absent.PurchasedCount, 0) << "an absent key reads as 0";
}

TEST_F(ProductInfoTest, AHugeAmountSaturatesInsteadOfWrapping) {
    ProductInfo item = Item(2, true, std::numeric_limits<int>::max());
    // 0 plus the largest int just fits; the second call would overflow and must leave the count at
    // 2147483647.
    item.UpdatePurchase();
    item.UpdatePurchase();
    EXPECT_EQ(item.PurchasedCount, std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetInt("Product2"), std::numeric_limits<int>::max());
}

// The item most cases buy.
ProductInfo ForSale(bool consumable, int coins, int diamonds, int amount = 1) {
    return ProductForSale(1, "Repair Kit", consumable, coins, diamonds, amount);
}

// Both balances are checked after each case, so a price taken from the wrong currency shows.
// Paying 300 coins out of 1000 leaves 700 coins and the 10 diamonds untouched.
TEST_F(ProductInfoTest, APurchaseTakesOnlyItsOwnCurrencyWhenTheBalanceCoversIt) {
    struct Case {
        const char* name;
        bool withDiamonds;
        int coinPrice, diamondPrice;  // -1: not sold for it
        int coins, diamonds;
        bool bought;
        int coinsAfter, diamondsAfter;
        const char* logged;
    };
    // The logged text tells which check refused: Out 1 when the item is not sold for that
    // currency, Out 2 when the balance is short. Product11 is the key Product1 followed by the new
    // count 1.
    const Case cases[] = {
        {"coins, enough", false, 300, 5, 1000, 10, true, 700, 10,
         "Trying To Purchase 1 Price  300 Total Coins 1000"},
        {"coins, exactly", false, 300, -1, 300, 0, true, 0, 0, "Updating Product Product11"},
        {"coins, too few", false, 300, 5, 299, 10, false, 299, 10, "Out 2"},
        {"coins, not sold so", false, -1, 5, 1000, 10, false, 1000, 10, "Out 1"},
        {"diamonds, enough", true, 300, 5, 1000, 10, true, 1000, 5,
         "Trying To Purchase 1 Price  5 Total Diamonds 10"},
        {"diamonds, exactly", true, -1, 5, 0, 5, true, 0, 0, "Updating Product Product11"},
        {"diamonds, too few", true, 300, 5, 1000, 4, false, 1000, 4, "Out 2"},
        {"diamonds, not sold so", true, 300, -1, 1000, 10, false, 1000, 10, "Out 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one file, so the store is reopened and the balances and the count are set
        // afresh for each case.
        PlayerPrefs::ResetForTests();
        PlayerPrefs::Open(file);
        PlayerPrefs::SetInt(Wallet::kCoins, c.coins);
        PlayerPrefs::SetInt(Wallet::kDiamonds, c.diamonds);
        PlayerPrefs::SetInt("Product1", 0);
        ProductInfo item = ForSale(true, c.coinPrice, c.diamondPrice);
        LogCapture log;
        EXPECT_EQ(c.withDiamonds ? item.TryPurchaseWithDiamonds() : item.TryPurchaseWithCoins(), c.bought);
        EXPECT_EQ(Wallet::Balance(Wallet::kCoins), c.coinsAfter);
        EXPECT_EQ(Wallet::Balance(Wallet::kDiamonds), c.diamondsAfter);
        EXPECT_EQ(PlayerPrefs::GetInt("Product1"), c.bought ? 1 : 0);
        EXPECT_EQ(item.PurchasedCount, c.bought ? 1 : 0);
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

TEST_F(ProductInfoTest, ANonConsumableIsBoughtOnlyOnce) {
    PlayerPrefs::SetInt(Wallet::kCoins, 10000);
    PlayerPrefs::SetInt(Wallet::kDiamonds, 100);
    ProductInfo item = ForSale(false, 5000, 40);
    ASSERT_TRUE(item.TryPurchaseWithCoins());
    // After the purchase 5000 coins and 100 diamonds remain, enough for either price, so it is
    // ownership and not the balance that refuses, logged as Out 3.
    for (bool diamonds : {false, true}) {
        LogCapture log;
        EXPECT_FALSE(diamonds ? item.TryPurchaseWithDiamonds() : item.TryPurchaseWithCoins());
        EXPECT_TRUE(log.Contains("Non-Consumable Already Purchased, Cannot Purchase More"));
        EXPECT_TRUE(log.Contains("Out 3"));
    }
    EXPECT_EQ(Wallet::Balance(Wallet::kCoins), 5000);
    EXPECT_EQ(Wallet::Balance(Wallet::kDiamonds), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("Product1"), 1);

    // A copy read before the purchase still knows better than to sell it again.
    ProductInfo stale = ForSale(false, 5000, 40);
    // The stale item's own count is still 0 and 5000 coins cover the price, so the refusal has to
    // come from the stored count.
    EXPECT_FALSE(stale.TryPurchaseWithCoins());
    EXPECT_EQ(Wallet::Balance(Wallet::kCoins), 5000);
}

TEST_F(ProductInfoTest, AConsumablesCountSurvivesARestart) {
    PlayerPrefs::SetInt(Wallet::kCoins, 1000);
    ProductInfo item = ForSale(true, 300, -1, 5);
    ASSERT_TRUE(item.TryPurchaseWithCoins());
    ASSERT_TRUE(item.TryPurchaseWithCoins());
    EXPECT_EQ(item.PurchasedCount, 10);
    PlayerPrefs::CommitFrame();
    Reopen();
    // Two purchases at 300 take 1000 down to 400. One more after the reopen leaves 100 and lifts
    // the count from 10 to 15, and the fourth cannot be paid.
    EXPECT_EQ(Wallet::Balance(Wallet::kCoins), 400);
    ProductInfo later = ForSale(true, 300, -1, 5);
    later.RefreshPurchasedCount();
    EXPECT_EQ(later.PurchasedCount, 10);
    ASSERT_TRUE(later.TryPurchaseWithCoins());
    EXPECT_EQ(later.PurchasedCount, 15);
    EXPECT_FALSE(later.TryPurchaseWithCoins()) << "100 coins left";
    EXPECT_EQ(PlayerPrefs::GetInt("Product1"), 15);
}

TEST_F(ProductInfoTest, APriceOutOfRangeNeverReachesTheWallet) {
    // Items are checked as the settings are read; one made by hand still cannot charge a bad price.
    PlayerPrefs::SetInt(Wallet::kCoins, 1000);
    ProductInfo item = ForSale(true, 0, -1);
    // Set directly because ForSale would turn a negative price into an item not sold for coins,
    // and the bad price itself would never be put to the test.
    item.PriceInCoins = -50;
    LogCapture log;
    EXPECT_FALSE(item.TryPurchaseWithCoins());
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_EQ(Wallet::Balance(Wallet::kCoins), 1000);
    EXPECT_EQ(PlayerPrefs::GetInt("Product1"), 0);
}

TEST_F(ProductInfoTest, AFullCountIsNotSoldAndARewardStopsAtTheMaximum) {
    PlayerPrefs::SetInt(Wallet::kCoins, 1000);
    // Only the store holds the full count; the item built next still says 0.
    PlayerPrefs::SetInt("Product1", std::numeric_limits<int>::max());
    ProductInfo item = ForSale(true, 10, -1);
    LogCapture log;
    EXPECT_FALSE(item.TryPurchaseWithCoins());
    EXPECT_EQ(Wallet::Balance(Wallet::kCoins), 1000) << "no price without the item";
    // A reward meets the same limit without a refusal: the count stays at the maximum and a second
    // error is logged.
    item.UpdatePurchase();
    EXPECT_EQ(PlayerPrefs::GetInt("Product1"), std::numeric_limits<int>::max());
    EXPECT_EQ(log.CountErrors(), 2);
}

// The settings' items as authored: bad ones are reported by file and item and never sold so.
TEST_F(ProductInfoTest, BadItemsInTheSettingsAreReportedAndNotSold) {
    // Item 0 is sound. The others have a negative price, a price above 100000000, a repeated id,
    // no name and a negative amount, in that order.
    const char* text = R"({"kind": "ZUNKGameplaySettings", "Products": [
        {"ProductId": 0, "ProductName": "Nitro", "PurchaseWithCoins": true, "PriceInCoins": 100},
        {"ProductId": 1, "ProductName": "Cheap", "PurchaseWithCoins": true, "PriceInCoins": -100,
         "PurchaseWithDiamonds": true, "PriceInDiamonds": 3},
        {"ProductId": 2, "ProductName": "Dear", "PurchaseWithDiamonds": true, "PriceInDiamonds": 2000000000},
        {"ProductId": 0, "ProductName": "Twin", "PurchaseWithCoins": true, "PriceInCoins": 10},
        {"ProductId": 4, "PurchaseWithCoins": true, "PriceInCoins": 10},
        {"ProductId": 5, "ProductName": "Lots", "AmmountToAddWhenPurchased": -3, "PurchaseWithCoins": true}
    ]})";
    LogCapture log;
    auto record = zunk::ZUNKGameplaySettings::FromJson(text, "GameplaySettings");
    ASSERT_TRUE(record);
    const auto& items = record->Products;
    ASSERT_EQ(items.size(), 6u);
    struct Expect {
        const char* logged;
        bool coins, diamonds;
    };
    // What is switched off depends on the fault: Cheap loses its coin sale but keeps diamonds, a
    // repeated id or a missing name stops both, and a bad amount is replaced by 1 with the sale
    // kept.
    const Expect expected[] = {
        {nullptr, true, false},
        {"GameplaySettings.Products[1]: member \"PriceInCoins\" -100 is outside 0..100000000; \"Cheap\" is "
         "not sold for coins",
         false, true},
        {"GameplaySettings.Products[2]: member \"PriceInDiamonds\" 2000000000", false, false},
        {"GameplaySettings.Products[3]: member \"ProductId\" 0 is the id of Products[0] too", false, false},
        {"GameplaySettings.Products[4]: member \"ProductName\" is missing or blank; item 4 is not sold",
         false, false},
        {"GameplaySettings.Products[5]: member \"AmmountToAddWhenPurchased\" -3 is outside 1..1000000", true,
         false},
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        if (expected[i].logged) {
            EXPECT_TRUE(log.Contains(expected[i].logged));
        }
        EXPECT_EQ(items[i].PurchaseWithCoins, expected[i].coins);
        EXPECT_EQ(items[i].PurchaseWithDiamonds, expected[i].diamonds);
        EXPECT_GE(items[i].PriceInCoins, 0);
        EXPECT_GE(items[i].PriceInDiamonds, 0);
    }
    EXPECT_EQ(items[5].AmmountToAddWhenPurchased, 1);

    PlayerPrefs::SetInt(Wallet::kCoins, 1000);
    PlayerPrefs::SetInt(Wallet::kDiamonds, 1000);
    // Items are copied, so the purchases reach the store but leave the record's own counts alone.
    for (ProductInfo item : items) {
        item.TryPurchaseWithCoins();
        item.TryPurchaseWithDiamonds();
    }
    // Coins pay for Nitro at 100 and for Lots at 0, its price being absent; diamonds pay for Cheap
    // at 3.
    EXPECT_EQ(Wallet::Balance(Wallet::kCoins), 1000 - 100 - 0);
    EXPECT_EQ(Wallet::Balance(Wallet::kDiamonds), 1000 - 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Product0"), 1) << "the twin of item 0 does not share its count";
}

TEST_F(ProductInfoTest, TheShippedItemsAreSoundAndSellEveryWay) {
    LogCapture log;
    const zunk::ZUNKGameplaySettings& settings = zunk::ZUNKGameplaySettings::Instance();
    EXPECT_EQ(log.Count("Settings GameplaySettings"), 0);
    ASSERT_GE(settings.Products.size(), 8u);
    bool consumable = false, owned = false, coinsOnly = false, diamondsOnly = false, either = false;
    // Each flag only turns on, so the final check needs at least one item of each kind. The
    // conditional in brackets picks the variable that is assigned.
    for (const ProductInfo& item : settings.Products) {
        (item.Consumeable ? consumable : owned) = true;
        coinsOnly |= item.PurchaseWithCoins && !item.PurchaseWithDiamonds;
        diamondsOnly |= !item.PurchaseWithCoins && item.PurchaseWithDiamonds;
        either |= item.PurchaseWithCoins && item.PurchaseWithDiamonds;
    }
    EXPECT_TRUE(consumable && owned && coinsOnly && diamondsOnly && either);
}

}  // namespace
