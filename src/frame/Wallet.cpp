/*
 * Reads and changes balances held directly in the preference store, with no cached copy, so each
 * call sees the last stored value. Credit caps at the 32-bit maximum and Spend refuses what the
 * balance cannot cover.
 */
#include "frame/Wallet.h"

#include <limits>
#include <string>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

namespace zunk {

int Wallet::Balance(const char* key) {
    return engine::PlayerPrefs::GetInt(key);
}

int Wallet::Credit(const char* key, std::int64_t amount, std::string_view source) {
    const int balance = Balance(key);
    if (amount < 0) {
        engine::Log::Error(std::string(source) + ": a credit of " + std::to_string(amount) + " to " + key +
                           " is negative; the balance stays " + std::to_string(balance));
        return balance;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // Widened before adding so the cap can be tested: 2147483600 plus 100 becomes 2147483647, not
    // a negative number.
    std::int64_t total = static_cast<std::int64_t>(balance) + amount;
    if (total > kMax) {
        engine::Log::Error(std::string(source) + ": crediting " + std::to_string(amount) + " to " + key +
                           " (" + std::to_string(balance) + ") would pass " + std::to_string(kMax) +
                           "; the balance stops there");
        total = kMax;
    }
    engine::PlayerPrefs::SetInt(key, static_cast<int>(total));
    return static_cast<int>(total);
}

bool Wallet::Spend(const char* key, std::int64_t price, std::string_view source) {
    if (price < 0) {
        engine::Log::Error(std::string(source) + ": a price of " + std::to_string(price) + " is negative; " +
                           key + " is not charged");
        return false;
    }
    const int balance = Balance(key);
    // Past this line the price lies between 0 and the balance, so the difference fits an int and
    // cannot go below 0.
    if (balance < price) return false;
    engine::PlayerPrefs::SetInt(key, static_cast<int>(balance - price));
    return true;
}

}  // namespace zunk
