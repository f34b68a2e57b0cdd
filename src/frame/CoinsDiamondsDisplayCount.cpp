/*
 * Copies the integers stored under TotalCoins and TotalDiamonds into two text objects as plain
 * digits; either text can be left unassigned without stopping the other.
 */
#include "frame/CoinsDiamondsDisplayCount.h"

#include "platform/prefs/PlayerPrefs.h"

namespace zunk {

void CoinsDiamondsDisplayCount::Update() {
    if (auto* coins = CoinsCountDisplay.get())
        coins->text = std::to_string(engine::PlayerPrefs::GetInt("TotalCoins"));
    if (auto* diamonds = DiamondsCountDisplay.get())
        diamonds->text = std::to_string(engine::PlayerPrefs::GetInt("TotalDiamonds"));
}

ENGINE_REFLECT(CoinsDiamondsDisplayCount) {
    ENGINE_FIELD(CoinsCountDisplay);
    ENGINE_FIELD(DiamondsCountDisplay);
}

}  // namespace zunk
