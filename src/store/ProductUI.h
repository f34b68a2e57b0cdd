#pragma once
#include "frame/ProductCell.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace zunk {

// The store's cell of one item: its texts, images and buttons. Optional widgets may stay unset.
class ProductUI : public ProductCell {
    ENGINE_COMPONENT(ProductUI, ProductCell)
public:
    engine::Ref<engine::Text> PriceInCoins;
    engine::Ref<engine::Text> PriceInDiamonds;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> ConsumablePurchasedCount;
    // Spelled as scenes and scripts know it (docs/architecture.md).
    engine::Ref<engine::Text> Ammount;
    engine::Ref<engine::Text> DebugStat;
    // Left as authored for a non-consumable item not yet owned; hidden otherwise.
    engine::Ref<engine::GameObject> NonConsumableLockedImage;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::GameObject> NonConsumablePurchasedImage;
    engine::Ref<engine::Button> CoinPurchaseButton;
    engine::Ref<engine::Button> DiamondPurchaseButton;

    // Shows the item: its name and amount, its count or purchased mark, and the buttons and prices
    // of the currencies it can still be bought with.
    void ShowItem(const ProductInfo& item) override;

    // The purchases go through the store screen's handler; these do nothing.
    void PurchasedWithCoins() {}
    void PurchasedWithDiamonds() {}
};

}  // namespace zunk
