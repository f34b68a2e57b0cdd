/*
 * Builds the visible cell of one reward day and later pays that day out. Init places a copy of the
 * cell template in the row and fills its texts and icon by the reward's kind; GiveReward switches
 * on the same kind and passes the payment to the payout helpers, which also word the message. The
 * two steps do not depend on each other: paying reads the day's own fields and the settings' item
 * list, not the cell.
 */
#include "rewards/DailyReward.h"

#include "frame/ProductInfo.h"
#include "frame/Wallet.h"
#include "frame/ZUNKGameplaySettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/services/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/DailyRewardUI.h"
#include "rewards/RewardPayout.h"

namespace zunk {
namespace {

constexpr const char* kSource = "Daily reward";

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->text = text;
}

// Without a picture, the reward's kind by its colour: gold coins, blue diamonds, green items.
engine::Color KindColor(RewardType kind) {
    switch (kind) {
        case RewardType::Coins:
            return {0.98f, 0.78f, 0.18f, 1.0f};
        case RewardType::Diamonds:
            return {0.35f, 0.8f, 1.0f, 1.0f};
        case RewardType::Product:
            break;
    }
    return {0.3f, 0.85f, 0.4f, 1.0f};
}

}  // namespace

void DailyReward::Init(const ProductInfo* Info, int index, engine::GameObject* P,
                       const engine::Prefab& Prefab) {
    engine::GameObject* cell = engine::Instantiate(Prefab);
    if (!cell) return;
    if (P) cell->transform().SetParent(&P->transform(), false);
    UI = cell->GetComponent<DailyRewardUI>();
    DailyRewardUI* ui = UI.get();
    // A template without the component leaves an unfilled cell in the row and UI null; the dialog
    // skips such a day when it marks cells, but the day can still be paid.
    if (!ui) {
        engine::Log::Error("DailyReward: the day cell template has no DailyRewardUI");
        return;
    }
    switch (Reward) {
        case RewardType::Coins:
            SetText(ui->Ammount, std::to_string(CoinsToGive));
            SetText(ui->Name, "Coins");
            break;
        case RewardType::Diamonds:
            SetText(ui->Ammount, std::to_string(DiamondsToGive));
            SetText(ui->Name, "Diamonds");
            break;
        case RewardType::Product:
            // A Product day whose item was not found still gets its cell, with an empty amount and
            // name, so the row keeps its length.
            SetText(ui->Ammount, Info ? std::to_string(Info->AmmountToAddWhenPurchased) : "");
            SetText(ui->Name, Info ? Info->ProductName : "");
            break;
    }
    // The index counts from 0, so index 0 reads "Day 1".
    SetText(ui->Heading, "Day " + std::to_string(index + 1));
    if (engine::Image* icon = ui->Icon.get()) {
        icon->sprite = Icon;
        if (Icon.empty()) icon->color = KindColor(Reward);
    }
}

std::string DailyReward::GiveReward() const {
    engine::Log::Info("Giving Reward 2");
    std::string text;
    switch (Reward) {
        case RewardType::Product: {
            // Held by reference because the payout raises the owned count in the item itself; a
            // copy would lose the payment.
            std::vector<ProductInfo>& items = ZUNKGameplaySettings::getProducts();
            // With 5 items the valid ids are 0 to 4; -1 or 5 is logged and returns an empty text.
            if (ProductIdToGive < 0 || ProductIdToGive >= static_cast<int>(items.size())) {
                engine::Log::Error("Daily reward: item " + std::to_string(ProductIdToGive) +
                                   " is not in the item list (" + std::to_string(items.size()) +
                                   " items); nothing is paid");
                return text;
            }
            text = payout::Item(items[static_cast<std::size_t>(ProductIdToGive)], kSource);
            break;
        }
        case RewardType::Coins:
            text = payout::Currency(Wallet::kCoins, CoinsToGive, "Coins", kSource);
            break;
        case RewardType::Diamonds:
            text = payout::Currency(Wallet::kDiamonds, DiamondsToGive, "Diamonds", kSource);
            engine::Log::Info("Giving Reward 3 " + std::to_string(Wallet::Balance(Wallet::kDiamonds)));
            break;
    }
    engine::Log::Info(text);
    return text;
}

}  // namespace zunk
