#pragma once
#include <algorithm>
#include <string>

#include "frame/ProductInfo.h"

// A store item priced in coins and in diamonds; a price of -1 means not sold for that currency.
inline zunk::ProductInfo ProductForSale(int id, std::string name, bool consumable, int coins, int diamonds,
                                        int amount = 1) {
    zunk::ProductInfo item;
    item.ProductId = id;
    item.ProductName = std::move(name);
    item.Consumeable = consumable;
    item.AmmountToAddWhenPurchased = amount;
    item.PurchaseWithCoins = coins >= 0;
    item.PurchaseWithDiamonds = diamonds >= 0;
    item.PriceInCoins = std::max(coins, 0);
    item.PriceInDiamonds = std::max(diamonds, 0);
    return item;
}
