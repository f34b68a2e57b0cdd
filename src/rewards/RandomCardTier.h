#pragma once
#include <string>
#include <vector>

namespace zunk {

// What the card gifts of one share of the level list can give, and the draw of one gift.
struct RandomCardTier {
    std::vector<int> ProductIds;  // indices into the settings' item list
    std::vector<int> Diamonds;
    std::vector<int> Coins;
    int TierId = 0;  // a label
    bool GiveProduct = true;
    bool GiveCoins = true;
    bool GiveDiamonds = true;

    // Draws and pays one gift from the shared random source; returns its text, or "No Gift" /
    // "No Gift Left" when the tier has nothing it can give.
    std::string GiveRandomGift() const;
    void Init() {}
};

}  // namespace zunk
