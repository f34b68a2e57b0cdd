/*
 * Keeps a garage entry's padlock in step with its stored ownership. OnEnable reads the wallet and
 * the ownership key afresh each time, while Purchased buys and then updates the same fields. The
 * vehicle list reads isLock to decide whether a pick selects the entry or opens a dialog.
 */
#include "garage/LockController.h"

#include "frame/Purchase.h"
#include "frame/Wallet.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"

namespace zunk {

void LockController::OnEnable() {
    totalCoins = Wallet::Balance(Wallet::kCoins);
    const std::string key = OwnershipKey();
    // Must come before ownership is read below, so that a free entry already shows without its
    // padlock the first time.
    if (price <= 0) Purchase::Buy(Wallet::kCoins, price, key, "LockController on " + name());
    if (priceText) priceText->text = std::to_string(price);
    // Only 1 is written for an owned entry, and the other garage reads the key the same way.
    const int stored = engine::PlayerPrefs::GetInt(key);
    if (stored != 0 && stored != 1)
        engine::Log::Warning("LockController on " + name() + ": " + key + " holds " + std::to_string(stored) +
                             ", not 0 or 1; the entry counts as not bought");
    Unlock(!Purchase::IsOwned(key));
}

void LockController::Unlock(bool u) {
    // The argument is the new locked state: true shows the padlock, false removes it.
    isLock = u;
    if (lockImage) lockImage->SetActive(u);
}

bool LockController::Purchased() {
    const Purchase::Result result =
        Purchase::Buy(Wallet::kCoins, price, OwnershipKey(), "LockController on " + name());
    totalCoins = Wallet::Balance(Wallet::kCoins);
    if (result == Purchase::Result::Bought)
        engine::Log::Info("prefix " + prefix + " id " + std::to_string(id));
    // An entry that was already owned counts as success, so a repeated call also clears its
    // padlock.
    const bool owned = result == Purchase::Result::Bought || result == Purchase::Result::AlreadyOwned;
    if (owned) Unlock(false);
    return owned;
}

ENGINE_REFLECT(LockController) {
    ENGINE_FIELD(price);
    ENGINE_FIELD(priceText);
    ENGINE_FIELD(totalCoins);
    ENGINE_FIELD(lockImage);
    ENGINE_FIELD(isLock);
    ENGINE_FIELD(prefix);
    ENGINE_FIELD(id);
    ENGINE_METHOD(Unlock);
    ENGINE_METHOD(Purchased);
}

}  // namespace zunk
