/*
 * Fills one store entry from an item: its texts, its ownership marks and a buy button with a price
 * for each currency it is sold in. ShowItem first works out whether the item can still be bought,
 * and that result then gates both offers. Along the way it collects a status line for DebugStat.
 */
#include "store/ProductUI.h"

#include <string>
#include <type_traits>

#include "frame/ProductInfo.h"

namespace zunk {
namespace {

template <class T>
void SetShown(const engine::Ref<T>& widget, bool shown) {
    if (T* w = widget.get()) {
        // A GameObject is switched directly, a component through the object that holds it. The
        // branch is chosen at compile time because each type supports only its own call.
        if constexpr (std::is_same_v<T, engine::GameObject>)
            w->SetActive(shown);
        else
            w->gameObject().SetActive(shown);
    }
}

void SetText(const engine::Ref<engine::Text>& widget, const std::string& text) {
    if (engine::Text* t = widget.get()) t->text = text;
}

}  // namespace

void ProductUI::ShowItem(const ProductInfo& item) {
    SetText(Name, item.ProductName);
    SetText(Ammount, std::to_string(item.AmmountToAddWhenPurchased));
    std::string status;
    bool available = true;
    if (item.Consumeable) {
        status += " Consumeable ";
        SetText(ConsumablePurchasedCount, std::to_string(item.PurchasedCount));
        SetShown(NonConsumableLockedImage, false);
        SetShown(NonConsumablePurchasedImage, false);
    } else {
        status += " Non-Consumeable ";
        SetShown(ConsumablePurchasedCount, false);
        // A non-consumable can be bought once: count 0 keeps it available, count 1 shows the
        // purchased mark and turns both offers off. A consumable stays available whatever its
        // count.
        available = item.PurchasedCount == 0;
        if (!available) SetShown(NonConsumableLockedImage, false);
        SetShown(NonConsumablePurchasedImage, !available);
    }
    if (available && (item.PurchaseWithCoins || item.PurchaseWithDiamonds)) status += " Purchase with ";

    // Lets one loop handle both currencies. The bare PriceInCoins and PriceInDiamonds below are
    // this entry's text widgets, while the item's fields of the same names are the numbers.
    struct Offer {
        bool sold;
        int price;
        const char* name;
        const engine::Ref<engine::Button>& button;
        const engine::Ref<engine::Text>& priceText;
    };
    for (const Offer& offer :
         {Offer{item.PurchaseWithCoins, item.PriceInCoins, " Coins ", CoinPurchaseButton, PriceInCoins},
          Offer{item.PurchaseWithDiamonds, item.PriceInDiamonds, " Diamonds ", DiamondPurchaseButton,
                PriceInDiamonds}}) {
        // An available item sold for 50 coins only shows the coin button with "50", and hides the
        // diamond button and its price.
        const bool offered = available && offer.sold;
        SetShown(offer.button, offered);
        if (offered) {
            status += offer.name;
            SetText(offer.priceText, std::to_string(offer.price));
        } else {
            SetShown(offer.priceText, false);
        }
    }
    SetText(DebugStat, status);
}

ENGINE_REFLECT(ProductUI) {
    ENGINE_FIELD(PriceInCoins);
    ENGINE_FIELD(PriceInDiamonds);
    ENGINE_FIELD(Name);
    ENGINE_FIELD(ConsumablePurchasedCount);
    ENGINE_FIELD(Ammount);
    ENGINE_FIELD(DebugStat);
    ENGINE_FIELD(NonConsumableLockedImage);
    ENGINE_FIELD(Icon);
    ENGINE_FIELD(NonConsumablePurchasedImage);
    ENGINE_FIELD(CoinPurchaseButton);
    ENGINE_FIELD(DiamondPurchaseButton);
    ENGINE_METHOD(PurchasedWithCoins);
    ENGINE_METHOD(PurchasedWithDiamonds);
}

}  // namespace zunk
