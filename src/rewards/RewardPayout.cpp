/*
 * Pays currency into the wallet or an item into its owned count, and words the message for the
 * player. The source text is passed on to the wallet, or names the payer in the error log.
 */
#include "rewards/RewardPayout.h"

#include <cstdint>
#include <limits>

#include "frame/ProductInfo.h"
#include "frame/Wallet.h"
#include "platform/services/Log.h"

namespace zunk::payout {

std::string Congratulations(const std::string& what) {
    return "Congratulations You Have Recieved " + what;
}

std::string Currency(const char* walletKey, int amount, const char* unit, std::string_view source) {
    Wallet::Credit(walletKey, amount, source);
    return Congratulations(std::to_string(amount) + " " + unit);
}

std::string Item(ProductInfo& item, std::string_view source) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::int64_t total =
        static_cast<std::int64_t>(item.PurchasedCount) + item.AmmountToAddWhenPurchased;
    if (total > kMax)
        engine::Log::Error(std::string(source) + ": adding " +
                           std::to_string(item.AmmountToAddWhenPurchased) + " to " + item.Key() + " (" +
                           std::to_string(item.PurchasedCount) + ") would pass " + std::to_string(kMax) +
                           "; the count stops there");
    item.UpdatePurchase();  // saturates
    return Congratulations(item.ProductName);
}

}  // namespace zunk::payout
