#include "frame/ProductInfo.h"

#include <algorithm>
#include <limits>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

namespace zunk {

std::string ProductInfo::KeyFor(int productId) {
    return "Product" + std::to_string(productId);
}

void ProductInfo::RefreshPurchasedCount() {
    PurchasedCount = engine::PlayerPrefs::GetInt(Key());
}

bool ProductInfo::CanPurchase() const {
    if (!Consumeable && PurchasedCount != 0) {
        engine::Log::Info("Non-Consumable Already Purchased, Cannot Purchase More");
        return false;
    }
    return true;
}

void ProductInfo::UpdatePurchase() {
    // Saturating, so a huge authored amount never wraps the count around.
    const long long sum = static_cast<long long>(PurchasedCount) + AmmountToAddWhenPurchased;
    PurchasedCount = static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    RefreshUI();
    const std::string key = Key();
    engine::PlayerPrefs::SetInt(key, PurchasedCount);
    engine::Log::Info("Updating Product " + key + std::to_string(engine::PlayerPrefs::GetInt(key)));
}

void ProductInfo::RefreshUI() {
    // Only the store screen's cells show an item, and no item is linked to a cell outside that
    // screen: rewards and gifts paid elsewhere update the stored count alone.
}

}  // namespace zunk
