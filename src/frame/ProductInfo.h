#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/ProductCell.h"
#include "platform/core/Ref.h"

namespace zunk {

// One store item of the gameplay settings: its configuration, its owned count (a cache of the
// preference key "Product" + id) and the purchase rules.
class ProductInfo {
public:
    // More than this many of an item from one purchase or reward is a content fault.
    static constexpr std::int64_t kMaxAmount = 1'000'000;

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
    // The item's cell while the store screen shows it; null elsewhere and once the cell is gone.
    engine::Ref<ProductCell> Product;

    // "Product" immediately followed by the id in decimal.
    static std::string KeyFor(int productId);
    std::string Key() const { return KeyFor(ProductId); }

    // PurchasedCount <- the stored count.
    void RefreshPurchasedCount();
    // RefreshPurchasedCount, then RefreshUI.
    void Init();
    // False only for a non-consumable item already owned (logged).
    bool CanPurchase() const;
    // Adds one purchase's worth, refreshes the item's cell and stores the count. It does not test
    // CanPurchase: rewards and gifts raise an owned item's count too.
    void UpdatePurchase();
    // Updates the item's store cell while the store screen shows it.
    void RefreshUI();

    // The purchases: the price leaves the wallet and the count rises in the same frame, or
    // nothing changes (logged "Out 1" not sold so, "Out 2" too dear, "Out 3" owned already).
    bool TryPurchaseWithCoins();
    bool TryPurchaseWithDiamonds();

    // Checks the items as the settings resource authored them (`where` names the resource). An
    // item with a bad price is not sold for that currency, one without a name or with an id an
    // earlier item has is not sold at all, and a bad amount becomes 1; each is reported there.
    static void CheckList(std::vector<ProductInfo>& items, std::string_view where);

    friend bool operator==(const ProductInfo&, const ProductInfo&) = default;

private:
    struct Currency;
    bool TryPurchaseWith(const Currency& currency);
};

}  // namespace zunk
