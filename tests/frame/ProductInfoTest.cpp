#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>

#include "frame/ProductInfo.h"
#include "game/ProcessReset.h"
#include "platform/core/Reflection.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

using namespace engine;
using zunk::ProductInfo;

namespace {

// A preference file of its own, reopened to see what a later run reads.
class ProductInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    EXPECT_TRUE(log.Contains("Updating Product Product35"));
    EXPECT_TRUE(log.Contains("Updating Product Product310"));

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
    PlayerPrefs::SetInt("Product40", 99);
    ProductInfo item = Item(4, true);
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
    item.UpdatePurchase();
    item.UpdatePurchase();
    EXPECT_EQ(item.PurchasedCount, std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetInt("Product2"), std::numeric_limits<int>::max());
}

}  // namespace
