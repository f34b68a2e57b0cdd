#pragma once
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "rewards/RandomCardTier.h"

namespace engine {
class Text;
}

namespace zunk {

// The card screen: face-down cards, each handing out one random gift from the tier of the level
// just played, then the gift's text and a done button.
class RandomCardGiftGenerator : public engine::Component {
    ENGINE_COMPONENT(RandomCardGiftGenerator, engine::Component)
public:
    static constexpr const char* kResultName = "RandomCardResult";

    engine::Ref<engine::Text> CardResultShowText;
    std::vector<engine::Ref<engine::GameObject>> Buttons;  // the cards
    bool HideButtonsOnGiftGive = true;
    std::vector<RandomCardTier> Tiers;  // the earliest levels' first
    engine::Ref<engine::GameObject> GameObjectToRecieveMessageAfterGiftRecieve;
    std::string Message;
    engine::Ref<engine::GameObject> DoneButton;

    void Start() override;

    void GiveRandomGiftWithSelectedLevel();
    void GiveRandomGiftFromTier(int t);
    void GiftMessage();
    int GetTotalTiersCount() const { return static_cast<int>(Tiers.size()); }

    // The tier of level `selected` of `total`: the list split into equal shares, one per tier;
    // clamped into the tiers when the stored level or count is out of range.
    static int TierFor(int selected, int total, int tierCount);

private:
    void FindResultText();
    bool given_ = false;
};

}  // namespace zunk
