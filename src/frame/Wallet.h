#pragma once
#include <cstdint>
#include <string_view>

namespace zunk {

// The coin and diamond balances, "TotalCoins" and "TotalDiamonds" in the preference store.
// Every credit and debit of the game goes through here: a balance is a stored 32-bit integer,
// so an amount is range-checked and a credit that would pass the maximum stops there (logged)
// instead of wrapping to a negative balance.
class Wallet {
public:
    static constexpr const char* kCoins = "TotalCoins";
    static constexpr const char* kDiamonds = "TotalDiamonds";

    // Adds `amount` to the balance under `key` and returns the new balance. A negative amount
    // is refused with an error and changes nothing. `source` names the earner in log lines.
    static int Credit(const char* key, std::int64_t amount, std::string_view source);
    // Takes `price` from the balance when the balance covers it; false, and nothing changes,
    // when it does not or when the price is negative.
    static bool Spend(const char* key, std::int64_t price, std::string_view source);
    static int Balance(const char* key);
};

}  // namespace zunk
