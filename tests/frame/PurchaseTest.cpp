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
    for (int stored : {0, 2, -1}) {
        engine::PlayerPrefs::SetInt("Car3", stored);
        EXPECT_FALSE(Purchase::IsOwned("Car3")) << stored;
    }
    engine::PlayerPrefs::SetInt("Car3", 1);
    EXPECT_TRUE(Purchase::IsOwned("Car3"));
}
