#include "frame/Purchase.h"

#include <string>

#include "frame/Wallet.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

namespace zunk {

bool Purchase::IsOwned(std::string_view ownershipKey) {
    return engine::PlayerPrefs::GetInt(ownershipKey) == 1;
}

Purchase::Result Purchase::Buy(const char* walletKey, std::int64_t price, std::string_view ownershipKey,
                               std::string_view source) {
    if (IsOwned(ownershipKey)) return Result::AlreadyOwned;
    if (price < 0 || price > kMaxPrice) {
        engine::Log::Error(std::string(source) + ": the price " + std::to_string(price) + " of " +
                           std::string(ownershipKey) + " is outside 0.." + std::to_string(kMaxPrice) +
                           "; nothing is bought");
        return Result::BadPrice;
    }
    if (!Wallet::Spend(walletKey, price, source)) return Result::NotEnoughCoins;
    engine::PlayerPrefs::SetInt(ownershipKey, 1);
    return Result::Bought;
}

}  // namespace zunk
