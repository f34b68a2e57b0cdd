#include <set>

#include "RewardsFixture.h"
#include "frame/ProductInfo.h"
#include "game/content/RewardsReader.h"
#include "platform/services/Log.h"
#include "platform/ui/Text.h"
#include "rewards/RandomCardGiftGenerator.h"

using engine::GameObject;
using engine::PlayerPrefs;
using zunk::RandomCardGiftGenerator;
using zunk::RandomCardTier;

namespace {

class CardGiftTest : public RewardsTest {
protected:
    // A card screen with `cards` cards and a result text, started unless `start` is false.
    RandomCardGiftGenerator* Screen(std::vector<RandomCardTier> tiers, int cards = 3, bool start = true) {
        GameObject* screen = GameObject::Create("CardScreen");
        auto* generator = screen->AddComponent<RandomCardGiftGenerator>();
        generator->Tiers = std::move(tiers);
        for (int i = 0; i < cards; ++i)
            generator->Buttons.emplace_back(
                GameObject::Create("Card" + std::to_string(i), &screen->transform()));
        GameObject* result = GameObject::Create(RandomCardGiftGenerator::kResultName, &screen->transform());
        result->AddComponent<engine::Text>();
        generator->DoneButton = GameObject::Create("Done", &screen->transform());
        if (start) rt->Step();
        return generator;
    }
    static std::string Result() {
        return GameObject::Find(RandomCardGiftGenerator::kResultName)->GetComponent<engine::Text>()->text;
    }
    static RandomCardTier CoinsOnly(std::vector<int> coins) {
        RandomCardTier tier;
        tier.Coins = std::move(coins);
        tier.GiveProduct = tier.GiveDiamonds = false;
        return tier;
    }
    static RandomCardTier ItemsOnly(std::vector<int> ids) {
        RandomCardTier tier;
        tier.ProductIds = std::move(ids);
        tier.GiveCoins = tier.GiveDiamonds = false;
        return tier;
    }
};

// The level list split into equal shares, one per tier; a stored level out of range takes the
// nearest tier instead of one that does not exist.
TEST_F(CardGiftTest, TheTierFollowsTheLevelsPosition) {
    struct Case {
        int selected, total, tiers, expected;
    };
    for (const Case c : {Case{0, 10, 3, 0}, Case{3, 10, 3, 0}, Case{4, 10, 3, 1}, Case{6, 10, 3, 1},
                         Case{7, 10, 3, 2}, Case{9, 10, 3, 2}, Case{0, 1, 3, 0}, Case{10, 10, 3, 2},
                         Case{-1, 10, 3, 0}, Case{0, 0, 3, 0}, Case{5, 10, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.selected) + " of " + std::to_string(c.total));
        EXPECT_EQ(RandomCardGiftGenerator::TierFor(c.selected, c.total, c.tiers), c.expected);
    }
}

// After the first level the gift comes from the first tier, after the last from the last.
TEST_F(CardGiftTest, TheFirstLevelGivesFromTheFirstTierTheLastFromTheLast) {
    struct Case {
        int level;
        int coins;
    };
    for (const Case c : {Case{0, 11}, Case{5, 22}, Case{9, 33}}) {
        SCOPED_TRACE(c.level);
        Relaunch(0);
        PlayerPrefs::SetInt("SelectedLevel", c.level);
        PlayerPrefs::SetInt("TotalLevels", 10);
        PlayerPrefs::SetInt("TotalCoins", 0);
        Screen({CoinsOnly({11}), CoinsOnly({22}), CoinsOnly({33})})->GiveRandomGiftWithSelectedLevel();
        EXPECT_EQ(Pref("TotalCoins"), c.coins);
        EXPECT_EQ(Result(), "Congratulations You Have Recieved " + std::to_string(c.coins) + " Coins");
    }
}

// The shipped tiers: whatever the seed, a gift after level 0 is one the first tier holds, and
// one after level 9 one the last holds.
TEST_F(CardGiftTest, TheShippedTiersGiveWhatTheirLevelsHold) {
    const std::vector<RandomCardTier> tiers = zunk::content::LoadRewards().tiers;
    ASSERT_EQ(tiers.size(), 3u);
    for (int level : {0, 9}) {
        const RandomCardTier& tier = level == 0 ? tiers.front() : tiers.back();
        std::set<std::string> possible;
        for (int c : tier.Coins) possible.insert(std::to_string(c) + " Coins");
        for (int d : tier.Diamonds) possible.insert(std::to_string(d) + " Diamonds");
        for (int id : tier.ProductIds)
            possible.insert(Settings().Products[static_cast<std::size_t>(id)].ProductName);
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
            Relaunch(0);
            engine::Random::Seed(seed);
            PlayerPrefs::SetInt("SelectedLevel", level);
            PlayerPrefs::SetInt("TotalLevels", 10);
            Screen(tiers)->GiveRandomGiftWithSelectedLevel();
            const std::string prefix = "Congratulations You Have Recieved ";
            ASSERT_EQ(Result().rfind(prefix, 0), 0u) << Result();
            EXPECT_TRUE(possible.contains(Result().substr(prefix.size()))) << Result();
        }
    }
}

TEST_F(CardGiftTest, AGiftHidesTheCardsAndShowsTheDoneButton) {
    RandomCardGiftGenerator* generator = Screen({CoinsOnly({50})});
    EXPECT_FALSE(generator->DoneButton->activeSelf());
    generator->GiveRandomGiftFromTier(0);
    for (const auto& card : generator->Buttons) EXPECT_FALSE(card->activeSelf());
    EXPECT_TRUE(generator->DoneButton->activeSelf());
    EXPECT_EQ(Pref("TotalCoins"), 50);
}

// A card taken in the very frame the screen opens, before the screen has started: the gift is shown
// and Done stays, or the player is stuck on the card screen.
TEST_F(CardGiftTest, ACardTakenBeforeTheScreenStartedKeepsItsDoneButton) {
    RandomCardGiftGenerator* generator = Screen({CoinsOnly({50})}, 3, false);
    generator->GiveRandomGiftFromTier(0);
    rt->Step();
    EXPECT_TRUE(generator->DoneButton->activeSelf());
    EXPECT_NE(Result().find("50"), std::string::npos) << Result();
}

// A second card pressed in the frame the first was (before the cards are gone from the screen)
// gives nothing more; with the cards left up, every press gives another gift.
TEST_F(CardGiftTest, OneGiftPerScreenUnlessTheCardsStay) {
    RandomCardGiftGenerator* generator = Screen({CoinsOnly({50})});
    generator->GiveRandomGiftWithSelectedLevel();
    generator->GiveRandomGiftWithSelectedLevel();
    EXPECT_EQ(Pref("TotalCoins"), 50);
    Relaunch(0);
    PlayerPrefs::SetInt("TotalCoins", 0);
    generator = Screen({CoinsOnly({50})});
    generator->HideButtonsOnGiftGive = false;
    for (int i = 0; i < 3; ++i) generator->GiveRandomGiftWithSelectedLevel();
    EXPECT_EQ(Pref("TotalCoins"), 150);
}

// The draw over the kinds a tier enables; items the player owns for good are drawn again.
TEST_F(CardGiftTest, TheDrawGivesOnlyWhatCanStillBeGiven) {
    // Items 3, 4 and 5 are owned for good once bought; 0 to 2 are used up.
    struct Case {
        const char* name;
        RandomCardTier tier;
        std::vector<int> owned;
        std::string result;
    };
    RandomCardTier nothing;
    nothing.GiveProduct = nothing.GiveCoins = nothing.GiveDiamonds = false;
    RandomCardTier itemsAndCoins = ItemsOnly({3, 4});
    itemsAndCoins.Coins = {70};
    itemsAndCoins.GiveCoins = true;
    RandomCardTier emptyLists;  // every kind on, nothing in any
    const Case cases[] = {
        {"all kinds off", nothing, {}, "No Gift"},
        {"enabled kinds with empty lists", emptyLists, {}, "No Gift"},
        {"only owned items", ItemsOnly({3, 4, 5}), {3, 4, 5}, "No Gift Left"},
        {"one item left",
         ItemsOnly({3, 4, 5}),
         {3, 5},
         "Congratulations You Have Recieved Turbo Engine Upgrade"},
        {"owned items and coins", itemsAndCoins, {3, 4}, "Congratulations You Have Recieved 70 Coins"},
        {"a used-up item is always given",
         ItemsOnly({1}),
         {1},
         "Congratulations You Have Recieved Repair Kit"},
        {"an item the list lacks", ItemsOnly({99}), {}, "No Gift Left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            Relaunch(0);
            engine::Random::Seed(seed);
            for (int id = 0; id < 6; ++id) PlayerPrefs::SetInt(zunk::ProductInfo::KeyFor(id), 0);
            for (int id : c.owned) PlayerPrefs::SetInt(zunk::ProductInfo::KeyFor(id), 1);
            PlayerPrefs::CommitFrame();
            const std::size_t before = PlayerPrefs::PendingWrites();
            EXPECT_EQ(c.tier.GiveRandomGift(), c.result);
            if (c.result.rfind("No Gift", 0) == 0) {
                EXPECT_EQ(PlayerPrefs::PendingWrites(), before);
            }
        }
    }
}

TEST_F(CardGiftTest, TheDoneButtonTellsTheScreenTheGiftWasSeen) {
    RandomCardGiftGenerator* generator = Screen({CoinsOnly({5})});
    GameObject* receiver = GameObject::Create("Receiver");
    generator->GameObjectToRecieveMessageAfterGiftRecieve = receiver;
    generator->Message = "NoSuchOperation";
    engine::LogCapture log;
    generator->GiftMessage();  // nobody answers: nothing happens
    EXPECT_TRUE(log.Contains("Gift Message 2"));
    EXPECT_EQ(log.CountErrors(), 0);
}

}  // namespace
