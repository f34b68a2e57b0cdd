/*
 * Carries out purchases against the preference store, with Wallet taking the money. Buy records
 * one-time ownership as 1, while BuyCount adds to a running total through AddToCount. Both make
 * every check that can refuse before Wallet::Spend, or let Spend itself refuse, and write the
 * goods only after it succeeds. That order keeps a refused purchase from costing anything.
 */
#include "frame/Purchase.h"

#include <limits>
#include <string>

#include "frame/Wallet.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

namespace zunk {

// Exactly 1 is tested, so a counted key holding 3 would not read as owned; this fits the keys Buy
// writes, not those of BuyCount.
bool Purchase::IsOwned(std::string_view ownershipKey) {
    return engine::PlayerPrefs::GetInt(ownershipKey) == 1;
}

namespace {

bool PriceInRange(std::int64_t price, std::string_view key, std::string_view source) {
    if (price >= 0 && price <= Purchase::kMaxPrice) return true;
    engine::Log::Error(std::string(source) + ": the price " + std::to_string(price) + " of " +
                       std::string(key) + " is outside 0.." + std::to_string(Purchase::kMaxPrice) +
                       "; nothing is bought");
    return false;
}

}  // namespace

Purchase::Result Purchase::Buy(const char* walletKey, std::int64_t price, std::string_view ownershipKey,
                               std::string_view source) {
    // Ownership is tested first, so an owned item gives AlreadyOwned even if its price is out of
    // range.
    if (IsOwned(ownershipKey)) return Result::AlreadyOwned;
    if (!PriceInRange(price, ownershipKey, source)) return Result::BadPrice;
    if (!Wallet::Spend(walletKey, price, source)) return Result::NotEnoughCoins;
    engine::PlayerPrefs::SetInt(ownershipKey, 1);
    return Result::Bought;
}

Purchase::Result Purchase::BuyCount(const char* walletKey, std::int64_t price, std::string_view countKey,
                                    std::int64_t amount, std::string_view source) {
    if (!PriceInRange(price, countKey, source)) return Result::BadPrice;
    if (amount < 0) {
        engine::Log::Error(std::string(source) + ": the amount " + std::to_string(amount) + " of " +
                           std::string(countKey) + " is negative; nothing is bought");
        return Result::BadPrice;
    }
    // Charging for a count that cannot rise would take the price without the item.
    const int count = engine::PlayerPrefs::GetInt(countKey);
    // The sum is made in 64 bits because an int sum could overflow before the test. With a count
    // of 2147483000, an amount of 647 just fits and 648 is refused.
    if (static_cast<std::int64_t>(count) + amount > std::numeric_limits<std::int32_t>::max()) {
        engine::Log::Error(std::string(source) + ": " + std::string(countKey) + " (" + std::to_string(count) +
                           ") cannot take " + std::to_string(amount) + " more; nothing is bought");
        return Result::AlreadyOwned;
    }
    if (!Wallet::Spend(walletKey, price, source)) return Result::NotEnoughCoins;
    // AddToCount reads the count again; the limit test above means its cap does not cut short what
    // was just paid for.
    AddToCount(countKey, amount, source);
    return Result::Bought;
}

int Purchase::AddToCount(std::string_view countKey, std::int64_t amount, std::string_view source) {
    const int count = engine::PlayerPrefs::GetInt(countKey);
    if (amount < 0) {
        engine::Log::Error(std::string(source) + ": adding " + std::to_string(amount) + " to " +
                           std::string(countKey) + " is negative; the count stays " + std::to_string(count));
        return count;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    std::int64_t total = static_cast<std::int64_t>(count) + amount;
    // Unlike BuyCount, this caps instead of refusing, as nothing is charged here: 2147483640 plus
    // 10 is stored as 2147483647.
    if (total > kMax) {
        engine::Log::Error(std::string(source) + ": adding " + std::to_string(amount) + " to " +
                           std::string(countKey) + " (" + std::to_string(count) + ") would pass " +
                           std::to_string(kMax) + "; the count stops there");
        total = kMax;
    }
    engine::PlayerPrefs::SetInt(countKey, static_cast<int>(total));
    return static_cast<int>(total);
}

}  // namespace zunk
