/*
 * Checks how Wallet changes a balance held in PlayerPrefs: a credit stops at the int maximum and
 * ignores a negative amount, and a spend goes through in full or not at all. The tests store a
 * starting balance, call Wallet, then compare the result with what is stored.
 */
#include <limits>

#include "FrameFixture.h"
#include "frame/Wallet.h"

using zunk::Wallet;

TEST_F(FrameTest, WalletCreditsStopAtTheMaximumAndRefuseNegativeAmounts) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        int balance;
        // Wider than the balance, so an amount of 1e10 reaches Credit uncut; 2147483600 + 300
        // would pass the maximum by 253.
        long long amount;
        int expect;
        bool error;
    };
    const Case cases[] = {
        {"plain reward", 100, 300, 400, false},
        {"reward past the 32-bit maximum stops there", 2147483600, 300, kMax, true},
        {"content reward of 1e10", 0, 10000000000LL, kMax, true},
        {"negative reward changes nothing", 500, -5000, 500, true},
    };
    for (const Case& c : cases) {
        engine::PlayerPrefs::SetInt(Wallet::kCoins, c.balance);
        engine::LogCapture log;
        EXPECT_EQ(Wallet::Credit(Wallet::kCoins, c.amount, "Test"), c.expect) << c.name;
        EXPECT_EQ(engine::PlayerPrefs::GetInt(Wallet::kCoins), c.expect) << c.name;
        EXPECT_EQ(log.CountErrors(), c.error ? 1 : 0) << c.name;
    }
}

TEST_F(FrameTest, WalletSpendsOnlyWhatTheBalanceCovers) {
    engine::PlayerPrefs::SetInt(Wallet::kDiamonds, 50);
    EXPECT_FALSE(Wallet::Spend(Wallet::kDiamonds, 51, "Test"));
    EXPECT_FALSE(Wallet::Spend(Wallet::kDiamonds, -10, "Test"));
    EXPECT_EQ(Wallet::Balance(Wallet::kDiamonds), 50);
    EXPECT_TRUE(Wallet::Spend(Wallet::kDiamonds, 50, "Test"));
    EXPECT_EQ(Wallet::Balance(Wallet::kDiamonds), 0);
}
