/*
 * Keeps each store item's owned count in step with the preference store and sells items for coins
 * or diamonds. Both purchase methods lead into TryPurchaseWith, which re-reads the count, tests
 * the currency, the balance and ownership, and leaves charging and counting to Purchase::BuyCount.
 * PurchasedCount is only a cache, so it is brought up to date before the cell is redrawn.
 * CheckList repairs authored items in place, and the flags it clears are what later stop a sale.
 */
#include "frame/ProductInfo.h"

#include <map>

#include "frame/JsonRecordReader.h"
#include "frame/Purchase.h"
#include "frame/Wallet.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

namespace zunk {

// Stored counts are found by this exact text, so a changed format or a renumbered item would leave
// the player's earlier count behind under the old key.
std::string ProductInfo::KeyFor(int productId) {
    return "Product" + std::to_string(productId);
}

void ProductInfo::RefreshPurchasedCount() {
    PurchasedCount = engine::PlayerPrefs::GetInt(Key());
}

void ProductInfo::Init() {
    RefreshPurchasedCount();
    RefreshUI();
}

bool ProductInfo::CanPurchase() const {
    // Any count other than 0 means owned here, not just 1, because one purchase may add several:
    // an amount of 5 leaves 5.
    if (!Consumeable && PurchasedCount != 0) {
        engine::Log::Info("Non-Consumable Already Purchased, Cannot Purchase More");
        return false;
    }
    return true;
}

void ProductInfo::UpdatePurchase() {
    // Added to the stored count, which a stale copy of the item cannot undercut, and stopped at the
    // 32-bit maximum (logged), so a huge authored amount never wraps the count.
    const std::string key = Key();
    // The returned total is what was stored, so the cache needs no second read: with a stale cache
    // of 0, a stored 4 and an amount of 3, it becomes 7.
    PurchasedCount = Purchase::AddToCount(key, AmmountToAddWhenPurchased, "Store item " + key);
    RefreshUI();
    engine::Log::Info("Updating Product " + key + std::to_string(engine::PlayerPrefs::GetInt(key)));
}

void ProductInfo::RefreshUI() {
    // The cell receives this item as it stands, so PurchasedCount must be current before the call.
    if (ProductCell* cell = Product.get()) cell->ShowItem(*this);
}

// What differs between paying in coins and in diamonds. It is filled by position, so the field
// order must match the braces in the two callers below.
struct ProductInfo::Currency {
    const char* walletKey;
    const char* totalText;  // how the purchase log line names the balance
    bool sold;
    int price;
};

bool ProductInfo::TryPurchaseWithCoins() {
    return TryPurchaseWith({Wallet::kCoins, " Total Coins ", PurchaseWithCoins, PriceInCoins});
}

bool ProductInfo::TryPurchaseWithDiamonds() {
    return TryPurchaseWith({Wallet::kDiamonds, " Total Diamonds ", PurchaseWithDiamonds, PriceInDiamonds});
}

bool ProductInfo::TryPurchaseWith(const Currency& currency) {
    // A stale count must not sell an owned item a second time.
    RefreshPurchasedCount();
    // This balance serves the log line and the early refusal; Wallet::Spend reads it again when
    // charging.
    const int balance = Wallet::Balance(currency.walletKey);
    engine::Log::Info("Trying To Purchase " + std::to_string(ProductId) + " Price  " +
                      std::to_string(currency.price) + currency.totalText + std::to_string(balance));
    if (!currency.sold) {
        engine::Log::Info("Out 1");
        return false;
    }
    // A price equal to the balance passes: 500 coins buy an item priced 500 and leave 0.
    if (currency.price > balance) {
        engine::Log::Info("Out 2");
        return false;
    }
    if (!CanPurchase()) {
        engine::Log::Info("Out 3");
        return false;
    }
    // The price and the count land in the same frame's commit: never one without the other.
    const std::string key = Key();
    // This can still refuse, for instance when the count is too near the 32-bit maximum; the cell
    // is then not redrawn.
    if (Purchase::BuyCount(currency.walletKey, currency.price, key, AmmountToAddWhenPurchased,
                           "Store item " + key) != Purchase::Result::Bought)
        return false;
    // BuyCount reports only a result, not the new total, so the count is read back before the cell
    // shows it.
    RefreshPurchasedCount();
    RefreshUI();
    engine::Log::Info("Updating Product " + key + std::to_string(engine::PlayerPrefs::GetInt(key)));
    return true;
}

void ProductInfo::CheckList(std::vector<ProductInfo>& items, std::string_view where) {
    // emplace keeps the first entry for an id, so with ids 0, 1, 1, 1 both Products[2] and
    // Products[3] are reported against Products[1].
    std::map<int, std::size_t> firstWithId;
    for (std::size_t i = 0; i < items.size(); ++i) {
        ProductInfo& item = items[i];
        const std::string record = std::string(where) + ".Products[" + std::to_string(i) + "]";
        const std::string shown = item.ProductName.empty()
                                      ? "item " + std::to_string(i)
                                      : "\"" + engine::QuoteForLog(item.ProductName, 60) + "\"";
        // The item stays in the list so later positions do not shift; with both flags cleared,
        // TryPurchaseWith stops at "Out 1".
        auto notSold = [&](const char* member, const std::string& problem) {
            JsonRecordReader::Warn(record, member, problem + "; " + shown + " is not sold");
            item.PurchaseWithCoins = item.PurchaseWithDiamonds = false;
        };
        if (item.ProductName.find_first_not_of(" \t") == std::string::npos)
            notSold("ProductName", "is missing or blank");
        if (auto [earlier, first] = firstWithId.emplace(item.ProductId, i); !first)
            notSold("ProductId", std::to_string(item.ProductId) + " is the id of Products[" +
                                     std::to_string(earlier->second) + "] too; they would share one count");
        // Only the amount is replaced and the item can still be sold: 1000000 is kept, 1000001
        // becomes 1.
        if (item.AmmountToAddWhenPurchased < 1 || item.AmmountToAddWhenPurchased > kMaxAmount) {
            JsonRecordReader::Warn(record, "AmmountToAddWhenPurchased",
                                   std::to_string(item.AmmountToAddWhenPurchased) + " is outside 1.." +
                                       std::to_string(kMaxAmount) + "; 1 is used for " + shown);
            item.AmmountToAddWhenPurchased = 1;
        }
        // price and sold are references into the item, so the corrections below reach it although
        // the loop variable is const.
        struct Price {
            const char* member;
            int& price;
            bool& sold;
            const char* currency;
        };
        for (const Price& p :
             {Price{"PriceInCoins", item.PriceInCoins, item.PurchaseWithCoins, "coins"},
              Price{"PriceInDiamonds", item.PriceInDiamonds, item.PurchaseWithDiamonds, "diamonds"}}) {
            // A price of 0 is accepted, which makes the item free in that currency.
            if (p.price >= 0 && p.price <= Purchase::kMaxPrice) continue;
            JsonRecordReader::Warn(record, p.member,
                                   std::to_string(p.price) + " is outside 0.." +
                                       std::to_string(Purchase::kMaxPrice) + "; " + shown +
                                       " is not sold for " + p.currency);
            p.price = 0;
            p.sold = false;
        }
    }
}

}  // namespace zunk
