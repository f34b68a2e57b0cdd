#pragma once
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/content/Problems.h"
#include "rewards/DailyReward.h"
#include "rewards/RandomCardTier.h"

namespace zunk::content {

inline constexpr const char* kRewardsFile = "rewards.json";

// The daily reward cycle and the card gift tiers, as rewards.json describes them.
struct RewardsRecord {
    std::vector<DailyReward> days;      // the first day first
    bool cardGiftAfterLevel = false;    // the card screen comes before the completion screen
    std::vector<RandomCardTier> tiers;  // the earliest levels' first
};

// `itemCount` is the length of the settings' item list; item ids must lie below it (any id up to
// the list limit is taken when it is negative, i.e. unknown). A bad day or tier is reported and
// left out; a missing or broken file gives no days and no card gifts.
RewardsRecord ReadRewardsFile(const std::filesystem::path& file, int itemCount, Problems& problems);
RewardsRecord ReadRewards(const nlohmann::json& document, int itemCount, Problems& problems);

// The game's own rewards.json, against the loaded settings' item list; problems are logged.
RewardsRecord LoadRewards();

// What the content check runs: rewards.json of `assetsDir` against the item list of its
// Resources/GameplaySettings.json.
void CheckRewardsFile(const std::filesystem::path& assetsDir, Problems& problems);

}  // namespace zunk::content
