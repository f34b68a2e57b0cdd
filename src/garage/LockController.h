#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// On each entry of a garage list: its price, whether it must still be bought, and its padlock.
// The entry is owned when its ownership key (prefix + id) holds 1; the purchase goes through the
// game's one purchase step, so price and ownership are written together.
class LockController : public engine::Component {
    ENGINE_COMPONENT(LockController, engine::Component)
public:
    int price = 0;  // coins; 0 is free (owned the first time the entry shows)
    engine::Ref<engine::Text> priceText;
    int totalCoins = 0;  // the balance when the entry was shown, then after its purchase
    engine::Ref<engine::GameObject> lockImage;
    bool isLock = false;
    std::string prefix;
    int id = 0;  // the vehicle number the entry selects, and the number in its ownership key

    void OnEnable() override;

    void Unlock(bool u);
    // Buys the entry; true when it is owned afterwards (bought now, or before). A price the wallet
    // does not cover or outside the purchase range buys nothing.
    bool Purchased();

    std::string OwnershipKey() const { return prefix + std::to_string(id); }
};

}  // namespace zunk
