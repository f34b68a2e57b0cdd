#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "rewards/RewardType.h"

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

namespace zunk {

class DailyRewardUI;
class ProductInfo;

// What one day of the daily reward cycle pays.
struct DailyReward {
    int ProductIdToGive = 0;  // index into the settings' item list, for a Product day
    int CoinsToGive = 0;
    int DiamondsToGive = 0;
    RewardType Reward = RewardType::Coins;
    std::string Icon;  // sprite name; empty draws the kind's colour
    // The day's cell, once the dialog has built it.
    engine::Ref<DailyRewardUI> UI;

    // Creates the cell for day `index` under `P` from `Prefab`; `Info` is the item of a Product
    // day, else null.
    void Init(const ProductInfo* Info, int index, engine::GameObject* P, const engine::Prefab& Prefab);
    // Pays the day's reward and returns the congratulation text.
    std::string GiveReward() const;
};

}  // namespace zunk
