#pragma once
#include <string>

#include "platform/core/Reflection.h"

namespace zunk {

// One store item of the gameplay settings: its configuration, its owned count (a cache of the
// preference key "Product" + id) and the purchase rules.
class ProductInfo {
public:
    int ProductId = 0;  // equal to the item's position in the settings' list
    std::string ProductName;
    bool Consumeable = false;
    // Spelled as scenes, scripts and stored data know it; keep it (docs/architecture.md).
    int AmmountToAddWhenPurchased = 1;
    int PurchasedCount = 0;
    bool PurchaseWithCoins = false;
    bool PurchaseWithDiamonds = false;
    int PriceInCoins = 0;
    int PriceInDiamonds = 0;

    // "Product" immediately followed by the id in decimal.
    static std::string KeyFor(int productId);
    std::string Key() const { return KeyFor(ProductId); }

    // PurchasedCount <- the stored count.
    void RefreshPurchasedCount();
    // False only for a non-consumable item already owned (logged).
    bool CanPurchase() const;
    // Adds one purchase's worth, refreshes the item's cell and stores the count. It does not test
    // CanPurchase: rewards and gifts raise an owned item's count too.
    void UpdatePurchase();
    // Updates the item's store cell while the store screen shows it.
    void RefreshUI();

    friend bool operator==(const ProductInfo&, const ProductInfo&) = default;
};

}  // namespace zunk
