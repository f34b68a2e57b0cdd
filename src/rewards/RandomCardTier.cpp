/*
 * Draws one gift from a tier and pays it. A kind is picked first, then a value from that kind's
 * list; a draw that cannot be paid is thrown away and repeated. The checks before and inside the
 * loop return a "No Gift" text when no draw could succeed.
 */
#include "rewards/RandomCardTier.h"

#include "frame/ProductInfo.h"
#include "frame/Wallet.h"
#include "frame/ZUNKGameplaySettings.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "rewards/RewardPayout.h"

namespace zunk {
namespace {

constexpr const char* kSource = "Card gift";

// The list must not be empty; the caller's flags ensure that. A value listed twice has two
// chances: {10, 10, 50} holds 10 in two of three places.
int Pick(const std::vector<int>& values) {
    return values[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(values.size())))];
}

// The item of the list under `id`, or null (logged) when the tier names one the list lacks.
ProductInfo* ItemFor(std::vector<ProductInfo>& items, int id) {
    if (id >= 0 && id < static_cast<int>(items.size())) return &items[static_cast<std::size_t>(id)];
    engine::Log::Error("Card gift: item " + std::to_string(id) + " is not in the item list (" +
                       std::to_string(items.size()) + " items)");
    return nullptr;
}

}  // namespace

std::string RandomCardTier::GiveRandomGift() const {
    // An enabled kind with nothing in it cannot be drawn; it counts as disabled.
    const bool product = GiveProduct && !ProductIds.empty();
    const bool coins = GiveCoins && !Coins.empty();
    const bool diamonds = GiveDiamonds && !Diamonds.empty();
    if (!product && !coins && !diamonds) return "No Gift";
    for (;;) {
        // 0 is an item, 1 coins, 2 diamonds. A disabled kind is drawn again, so a tier with only
        // coins repeats until it gets 1.
        const int kind = engine::Random::Range(0, 3);
        std::string text;
        if (kind == 0) {
            if (!product) continue;
            std::vector<ProductInfo>& items = ZUNKGameplaySettings::getProducts();
            ProductInfo* item = ItemFor(items, Pick(ProductIds));
            if (item && item->CanPurchase()) {
                text = payout::Item(*item, kSource);
            } else {
                // Another enabled kind can still end the loop, so an item that cannot be given
                // just means a new draw.
                if (coins || diamonds) continue;
                // With items alone, the loop would never end once none can be given, so the whole
                // list is checked. For ids {2, 4} with only 4 obtainable, a draw of 2 repeats
                // until 4 comes up.
                bool anyLeft = false;
                for (int id : ProductIds)
                    if (id >= 0 && id < static_cast<int>(items.size()) &&
                        items[static_cast<std::size_t>(id)].CanPurchase())
                        anyLeft = true;
                if (anyLeft) continue;
                return "No Gift Left";
            }
        } else if (kind == 1) {
            if (!coins) continue;
            text = payout::Currency(Wallet::kCoins, Pick(Coins), "Coins", kSource);
        } else {
            if (!diamonds) continue;
            text = payout::Currency(Wallet::kDiamonds, Pick(Diamonds), "Diamonds", kSource);
        }
        engine::Log::Info(text);
        return text;
    }
}

}  // namespace zunk
