/*
 * Turns stored ownership and the price into the islocked flag that the garage screens read, and
 * sells the vehicle for coins. Unlock refreshes the flag from storage; Purchase clears it directly
 * once the vehicle is owned.
 */
#include "garage/VehicleLockController.h"

#include "frame/Purchase.h"
#include "frame/Wallet.h"
#include "platform/services/Log.h"

namespace zunk {

void VehicleLockController::Unlock() {
    if (::zunk::Purchase::IsOwned(OwnershipKey()))
        islocked = false;
    else if (price >= 1)
        islocked = true;
}

bool VehicleLockController::Purchase() {
    using Result = ::zunk::Purchase::Result;
    // The leading ::zunk:: is needed because the member Purchase hides the type of the same name
    // in this scope.
    const Result result =
        ::zunk::Purchase::Buy(Wallet::kCoins, price, OwnershipKey(), "VehicleLockController on " + name());
    // Read after Buy whatever its result, so the error below quotes the balance that remains.
    totalCoins = Wallet::Balance(Wallet::kCoins);
    if (result == Result::NotEnoughCoins)
        engine::Log::Error("VehicleLockController on " + name() + ": the balance " +
                           std::to_string(totalCoins) + " does not cover the price " + std::to_string(price) +
                           "; nothing is bought");
    // AlreadyOwned counts as success, but only a real sale is logged.
    if (result != Result::Bought && result != Result::AlreadyOwned) return false;
    if (result == Result::Bought)
        engine::Log::Info("Vehicle Lock Controller ... " + prefix + std::to_string(id));
    islocked = false;
    return true;
}

ENGINE_REFLECT(VehicleLockController) {
    ENGINE_FIELD(price);
    ENGINE_FIELD(islocked);
    ENGINE_FIELD(totalCoins);
    ENGINE_FIELD(id);
    ENGINE_FIELD(prefix);
    ENGINE_METHOD(Unlock);
    ENGINE_METHOD(Purchase);
}

}  // namespace zunk
