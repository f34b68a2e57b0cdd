/*
 * Pins down Purchase, which takes a price from one Wallet balance and in return either marks a
 * thing owned (Buy) or raises a count (BuyCount). The rule behind the tests is that the charge and
 * the gain happen together or not at all, and that an out-of-range request is logged as an error
 * while an ordinary refusal is not. AddToCount gives without charging, so an amount too large is
 * cut at the limit instead of being refused.
 */
#include "FrameFixture.h"
#include "frame/Purchase.h"
#include "frame/Wallet.h"

using zunk::Purchase;
using zunk::Wallet;

TEST_F(FrameTest, APurchaseChargesAndRecordsOwnershipTogetherOrNotAtAll) {
    using R = Purchase::Result;
    struct Case {
        const char* name;
        int balance;
        long long price;
        bool ownedBefore;
        R expect;
        int balanceAfter;
        bool ownedAfter;
        int errors;
    };
    // Only the two bad prices log an error; a short balance or an owned car is an ordinary answer.
    // 5000000000 does not fit a 32-bit int, so the price is a long long to reach the range check
    // unchanged.
    const Case cases[] = {
        {"enough coins", 5000, 1200, false, R::Bought, 3800, true, 0},
        {"exactly the price leaves 0", 1200, 1200, false, R::Bought, 0, true, 0},
        {"one coin short", 1199, 1200, false, R::NotEnoughCoins, 1199, false, 0},
        {"owned already charges nothing", 5000, 1200, true, R::AlreadyOwned, 5000, true, 0},
        {"free", 0, 0, false, R::Bought, 0, true, 0},
        {"negative price", 5000, -100, false, R::BadPrice, 5000, false, 1},
        {"absurd price", 2147483647, 5000000000LL, false, R::BadPrice, 2147483647, false, 1},
    };
    for (const Case& c : cases) {
        // Without a cleared store, Car7 bought in the first case would make the following ones
        // AlreadyOwned.
        engine::PlayerPrefs::ResetForTests();
        engine::PlayerPrefs::SetInt(Wallet::kCoins, c.balance);
        if (c.ownedBefore) engine::PlayerPrefs::SetInt("Car7", 1);
        engine::LogCapture log;
        EXPECT_EQ(Purchase::Buy(Wallet::kCoins, c.price, "Car7", "Test"), c.expect) << c.name;
        EXPECT_EQ(Wallet::Balance(Wallet::kCoins), c.balanceAfter) << c.name;
        EXPECT_EQ(Purchase::IsOwned("Car7"), c.ownedAfter) << c.name;
        EXPECT_EQ(log.CountErrors(), c.errors) << c.name;
    }
}

TEST_F(FrameTest, OnlyOneCountsAsOwned) {
    // Ownership here means exactly 1. This differs from ProductInfo::CanPurchase, which refuses a
    // non-consumable at -2 as well.
    for (int stored : {0, 2, -1}) {
        engine::PlayerPrefs::SetInt("Car3", stored);
        EXPECT_FALSE(Purchase::IsOwned("Car3")) << stored;
    }
    engine::PlayerPrefs::SetInt("Car3", 1);
    EXPECT_TRUE(Purchase::IsOwned("Car3"));
}

TEST_F(FrameTest, BuyingMoreChargesAndCountsTogetherOrNotAtAll) {
    using R = Purchase::Result;
    constexpr int kMax = 2147483647;
    struct Case {
        const char* name;
        const char* wallet;
        int balance;
        long long price;
        int countBefore;
        long long amount;
        R expect;
        int balanceAfter;
        int countAfter;
        int errors;
    };
    // AlreadyOwned also stands for a count with no room left: 2147483646 plus 2 passes the largest
    // int and is refused with an error, while 2147483645 plus 2 lands on it and is sold. A
    // negative amount is reported as BadPrice.
    const Case cases[] = {
        {"enough coins", Wallet::kCoins, 1000, 300, 2, 3, R::Bought, 700, 5, 0},
        {"enough diamonds", Wallet::kDiamonds, 10, 4, 0, 1, R::Bought, 6, 1, 0},
        {"exactly the price leaves 0", Wallet::kCoins, 300, 300, 0, 1, R::Bought, 0, 1, 0},
        {"one short", Wallet::kDiamonds, 3, 4, 1, 1, R::NotEnoughCoins, 3, 1, 0},
        {"free", Wallet::kCoins, 0, 0, 0, 2, R::Bought, 0, 2, 0},
        {"negative price", Wallet::kCoins, 1000, -5, 0, 1, R::BadPrice, 1000, 0, 1},
        {"absurd price", Wallet::kCoins, kMax, 5000000000LL, 0, 1, R::BadPrice, kMax, 0, 1},
        {"negative amount", Wallet::kCoins, 1000, 10, 4, -1, R::BadPrice, 1000, 4, 1},
        {"a count that cannot rise charges nothing", Wallet::kCoins, 1000, 10, kMax - 1, 2, R::AlreadyOwned,
         1000, kMax - 1, 1},
        {"up to the maximum exactly", Wallet::kCoins, 1000, 10, kMax - 2, 2, R::Bought, 990, kMax, 0},
    };
    for (const Case& c : cases) {
        engine::PlayerPrefs::ResetForTests();
        engine::PlayerPrefs::SetInt(c.wallet, c.balance);
        engine::PlayerPrefs::SetInt("Product4", c.countBefore);
        engine::LogCapture log;
        EXPECT_EQ(Purchase::BuyCount(c.wallet, c.price, "Product4", c.amount, "Test"), c.expect) << c.name;
        EXPECT_EQ(Wallet::Balance(c.wallet), c.balanceAfter) << c.name;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Product4"), c.countAfter) << c.name;
        EXPECT_EQ(log.CountErrors(), c.errors) << c.name;
    }
}

TEST_F(FrameTest, BuyingMoreLandsInOneCommit) {
    engine::PlayerPrefs::SetInt(Wallet::kCoins, 500);
    // Commits the starting balance so that the pending writes counted below are the purchase's own
    // two, the balance and the count.
    engine::PlayerPrefs::CommitFrame();
    ASSERT_EQ(Purchase::BuyCount(Wallet::kCoins, 200, "Product1", 1, "Test"), Purchase::Result::Bought);
    // Both writes wait for the same commit: a crash before it loses the whole purchase, not half.
    EXPECT_EQ(engine::PlayerPrefs::PendingWrites(), 2u);
    engine::PlayerPrefs::CommitFrame();
    EXPECT_EQ(engine::PlayerPrefs::PendingWrites(), 0u);
    // Closes and reopens the same file, so 300 coins and a count of 1 are read from disk.
    Restart();
    EXPECT_EQ(Wallet::Balance(Wallet::kCoins), 300);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Product1"), 1);
}

TEST_F(FrameTest, AddingToACountStopsAtTheMaximum) {
    struct Case {
        int before;
        long long amount;
        int after;
        int errors;
    };
    // Adding 7 lands exactly on the largest int and logs nothing; adding 8 is cut to it and logs
    // an error. A negative amount leaves the 5 as it was. The return value is the count now
    // stored.
    const Case cases[] = {{0, 3, 3, 0},
                          {2147483640, 7, 2147483647, 0},
                          {2147483640, 8, 2147483647, 1},
                          {5, 5000000000LL, 2147483647, 1},
                          {5, -1, 5, 1}};
    for (const Case& c : cases) {
        engine::PlayerPrefs::SetInt("Product2", c.before);
        engine::LogCapture log;
        EXPECT_EQ(Purchase::AddToCount("Product2", c.amount, "Test"), c.after) << c.before << "+" << c.amount;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Product2"), c.after);
        EXPECT_EQ(log.CountErrors(), c.errors) << c.before << "+" << c.amount;
    }
}
