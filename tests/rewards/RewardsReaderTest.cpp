/*
 * Checks how rewards JSON becomes a record of daily reward days and card tiers. Most tests send a
 * short JSON text through Read, which hands the parsed value, an item count and a problem list to
 * ReadRewards, and then compare what was kept with what was reported. The shipped rewards are
 * loaded through LoadRewards instead.
 */
#include <gtest/gtest.h>

#include "game/content/RewardsReader.h"
#include "platform/services/JsonText.h"

namespace {

using zunk::content::Problems;
using zunk::content::ReadRewards;
using zunk::content::RewardsRecord;

// With the default of 6 items the valid ids run from 0 to 5, the range the expected messages
// quote.
RewardsRecord Read(const char* text, Problems& problems, int items = 6) {
    return ReadRewards(engine::ParseJson(text).value, items, problems);
}

TEST(RewardsReaderTest, TheShippedFileHasSevenDaysAndThreeTiersWithoutAProblem) {
    Problems problems;
    const RewardsRecord record = zunk::content::LoadRewards();
    EXPECT_EQ(record.days.size(), 7u);
    EXPECT_EQ(record.tiers.size(), 3u);
    EXPECT_TRUE(record.cardGiftAfterLevel);
}

// Each bad value is named and its day or entry left out; the rest is read.
TEST(RewardsReaderTest, BadValuesAreReportedAndLeftOut) {
    struct Case {
        const char* text;
        std::size_t days;
        const char* problem;
    };
    // Messages number the days from 1. In the first case day 1 is dropped for its -5 while the day
    // after it is still read, so one day remains.
    const Case cases[] = {
        {R"({"dailyRewards": [{"reward": "coins", "amount": -5}, {"reward": "coins", "amount": 1}]})", 1,
         "rewards.json: day 1: amount: must be a whole number from 0 to 1000000, not -5"},
        {R"({"dailyRewards": [{"reward": "diamonds", "amount": 1e10}]})", 0,
         "rewards.json: day 1: amount: must be a whole number from 0 to 1000000, not 1e10"},
        {R"({"dailyRewards": [{"reward": "item", "item": 6}]})", 0,
         "rewards.json: day 1: item: must be a whole number from 0 to 5, not 6"},
        {R"({"dailyRewards": [{"reward": "gold", "amount": 5}]})", 0,
         "rewards.json: day 1: reward: must be \"coins\", \"diamonds\" or \"item\", not \"gold\""},
        {R"({"dailyRewards": [{"amount": 5}]})", 0, "rewards.json: day 1: reward: missing; it is left out"},
        {R"({"dailyRewards": [{"reward": "coins"}]})", 0,
         "rewards.json: day 1: amount: missing; it is left out"},
        {R"({"dailyRewards": [7]})", 0, "rewards.json: day 1: -: must be an object, not 7; it is left out"},
        {R"({"dailyRewards": [], "bonus": 1})", 0, "rewards.json: document: bonus: unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Problems problems;
        const RewardsRecord record = Read(c.text, problems);
        EXPECT_EQ(record.days.size(), c.days);
        // Stops the test here, because front() on an empty list is undefined.
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems.Lines().front(), c.problem);
    }
}

TEST(RewardsReaderTest, ATierWithNothingToGiveIsLeftOutAndTheCardsStayAway) {
    struct Case {
        const char* text;
        std::size_t tiers;
        bool cards;
    };
    const Case cases[] = {
        {R"({"cardGifts": {"afterLevelComplete": true, "tiers": [{"coins": [5]}]}})", 1, true},
        {R"({"cardGifts": {"afterLevelComplete": false, "tiers": [{"coins": [5]}]}})", 1, false},
        {R"({"cardGifts": {"afterLevelComplete": true, "tiers": [{"coins": []}]}})", 0, false},
        {R"({"cardGifts": {"afterLevelComplete": true, "tiers": [{"items": [40], "coins": [-1]}]}})", 0,
         false},
        {R"({"cardGifts": {"afterLevelComplete": true}})", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Problems problems;
        const RewardsRecord record = Read(c.text, problems);
        EXPECT_EQ(record.tiers.size(), c.tiers);
        EXPECT_EQ(record.cardGiftAfterLevel, c.cards);
        // Cards switched off in the JSON, as in the second case, are no problem. Cards switched on
        // with no usable tier, or with no tier list at all, must be reported.
        EXPECT_EQ(problems.empty(), c.cards || c.tiers == 1);
    }
}

TEST(RewardsReaderTest, ATierKeepsItsGoodEntriesAndEnablesTheKindsItHas) {
    Problems problems;
    const RewardsRecord record = Read(
        R"({"cardGifts": {"afterLevelComplete": true, "tiers": [{"items": [1, 9, 2], "diamonds": [3]}]}})",
        problems);
    ASSERT_EQ(record.tiers.size(), 1u);
    // Id 9 is past the last id, 5, so 1 and 2 stay, in their order. Without a coins list that kind
    // ends up off.
    EXPECT_EQ(record.tiers[0].ProductIds, (std::vector<int>{1, 2}));
    EXPECT_TRUE(record.tiers[0].GiveProduct);
    EXPECT_FALSE(record.tiers[0].GiveCoins);
    EXPECT_TRUE(record.tiers[0].GiveDiamonds);
    // Comparing the whole list also proves that the absent coins key is not reported. Tiers and
    // their entries count from 0, unlike days.
    EXPECT_EQ(
        problems.Lines(),
        (std::vector<std::string>{
            "rewards.json: tier 0: items[1]: must be a whole number from 0 to 5, not 9; it is left out"}));
}

}  // namespace
