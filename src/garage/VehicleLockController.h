#pragma once
#include <string>

#include "platform/core/GameObject.h"

namespace zunk {

// On each garage vehicle: its price and whether it must still be bought. The vehicle is owned
// once its ownership key (prefix immediately followed by the decimal id) holds 1.
class VehicleLockController : public engine::Component {
    ENGINE_COMPONENT(VehicleLockController, engine::Component)
public:
    int price = 0;  // coins; 0 or less: free
    bool islocked = false;
    int totalCoins = 0;  // the balance the last purchase left
    int id = 0;
    std::string prefix;

    void Awake() override { Unlock(); }
    void OnEnable() override { Unlock(); }

    std::string OwnershipKey() const { return prefix + std::to_string(id); }
    // Owned when the key holds 1; else locked when it has a price; else as configured.
    void Unlock();
    // Takes the price from the wallet and records ownership, in one step. True when the vehicle
    // is owned afterwards; a wallet too small, or a price out of range, buys and writes nothing.
    bool Purchase();
};

}  // namespace zunk
