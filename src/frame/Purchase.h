#pragma once
#include <cstdint>
#include <string_view>

namespace zunk {

// Buying something the player then owns for good: a car, a driver, a store item that stays. The
// price leaves the wallet and the ownership key is written in the same frame, and the preference
// store commits a frame's writes together, so a crash never keeps one without the other.
struct Purchase {
    // Prices above this are a content or storage fault, not a price.
    static constexpr std::int64_t kMaxPrice = 100'000'000;

    enum class Result {
        Bought,          // charged, and the ownership key now holds 1
        AlreadyOwned,    // nothing charged
        NotEnoughCoins,  // nothing written
        BadPrice,        // negative or above kMaxPrice: refused with an error, nothing written
    };

    // Owned means the ownership key holds 1.
    static bool IsOwned(std::string_view ownershipKey);
    // Charges `price` from the wallet balance `walletKey` and records ownership. `source` names the
    // buyer in log lines.
    static Result Buy(const char* walletKey, std::int64_t price, std::string_view ownershipKey,
                      std::string_view source);

    // Buying more of something counted, such as a store item: the price leaves the wallet and
    // `amount` joins the count under `countKey` in the same frame. AlreadyOwned (logged, nothing
    // charged) when the count cannot take `amount` more below the 32-bit maximum; a negative
    // amount is refused like a bad price.
    static Result BuyCount(const char* walletKey, std::int64_t price, std::string_view countKey,
                           std::int64_t amount, std::string_view source);
    // Adds `amount` to the count under `countKey` and returns the stored count. A count that
    // would pass the 32-bit maximum stops there, and a negative amount changes nothing; both
    // with an error naming `source`.
    static int AddToCount(std::string_view countKey, std::int64_t amount, std::string_view source);
};

}  // namespace zunk
