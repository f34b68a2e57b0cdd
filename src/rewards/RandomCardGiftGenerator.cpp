/*
 * Hands out a random gift when a card is pressed and shows its text.
 * GiveRandomGiftWithSelectedLevel turns the stored level into a tier through TierFor, and
 * GiveRandomGiftFromTier lets that tier draw and pay, then swaps the cards for the done button. A
 * press may arrive before Start has run, so given_ and FindResultText are used on both paths.
 */
#include "rewards/RandomCardGiftGenerator.h"

#include <algorithm>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Log.h"
#include "platform/ui/Text.h"

namespace zunk {

void RandomCardGiftGenerator::Start() {
    // A card taken in the frame the screen opened, before this start, keeps its Done button.
    if (engine::GameObject* done = DoneButton.get(); done && !given_) done->SetActive(false);
    FindResultText();
}

// Keeps a text that is already assigned and otherwise looks it up by object name, so calling it
// again is harmless.
void RandomCardGiftGenerator::FindResultText() {
    if (CardResultShowText.get()) return;
    if (engine::GameObject* result = engine::GameObject::Find(kResultName))
        if (auto* text = result->GetComponent<engine::Text>()) CardResultShowText = text;
}

// With 20 levels and 4 tiers, level 5 gives 0.25 * 4 = 1, tier 1, and level 19 gives 3.8, tier 3.
// Level 25 of 20 falls to the last tier, a negative level to the first.
int RandomCardGiftGenerator::TierFor(int selected, int total, int tierCount) {
    // Tier 0 of an empty list is then refused by the range check in GiveRandomGiftFromTier.
    if (tierCount <= 0) return 0;
    if (total <= 0 || selected < 0 || selected >= total) {
        engine::Log::Error("Card gift: level " + std::to_string(selected) + " of " + std::to_string(total) +
                           " levels has no tier; the nearest is used");
        if (total <= 0 || selected < 0) return 0;
        return tierCount - 1;
    }
    const float share =
        static_cast<float>(selected) / static_cast<float>(total) * static_cast<float>(tierCount);
    return std::clamp(static_cast<int>(share), 0, tierCount - 1);
}

void RandomCardGiftGenerator::GiveRandomGiftWithSelectedLevel() {
    const int sel = engine::PlayerPrefs::GetInt("SelectedLevel");
    const int total = engine::PlayerPrefs::GetInt("TotalLevels");
    engine::Log::Info("Selected Tier is " + std::to_string(sel) + "  Tier " + std::to_string(total));
    GiveRandomGiftFromTier(TierFor(sel, total, GetTotalTiersCount()));
}

void RandomCardGiftGenerator::GiveRandomGiftFromTier(int t) {
    engine::Log::Info("Tier " + std::to_string(t));
    if (t < 0 || t >= GetTotalTiersCount()) {
        engine::Log::Error("Card gift: there is no tier " + std::to_string(t) + " of " +
                           std::to_string(GetTotalTiersCount()));
        return;
    }
    // A card hidden this frame can still be pressed in it; one gift per screen all the same.
    if (HideButtonsOnGiftGive && given_) return;
    // Set after the range check, so a refused tier leaves the cards usable, and Start knows not to
    // hide the done button.
    given_ = true;
    const std::string text = Tiers[static_cast<std::size_t>(t)].GiveRandomGift();
    FindResultText();  // a card taken before this start
    if (engine::Text* shown = CardResultShowText.get()) shown->text = text;
    // When the cards stay visible, each further press draws and pays another gift.
    if (HideButtonsOnGiftGive)
        for (const auto& card : Buttons)
            if (engine::GameObject* go = card.get()) go->SetActive(false);
    engine::Log::Info("Gift Message 1");
    if (engine::GameObject* done = DoneButton.get()) done->SetActive(true);
}

void RandomCardGiftGenerator::GiftMessage() {
    engine::Log::Info("Gift Message 2");
    if (engine::GameObject* receiver = GameObjectToRecieveMessageAfterGiftRecieve.get())
        receiver->SendMessage(Message);
}

ENGINE_REFLECT(RandomCardGiftGenerator) {
    ENGINE_FIELD(CardResultShowText);
    ENGINE_FIELD(HideButtonsOnGiftGive);
    ENGINE_FIELD(GameObjectToRecieveMessageAfterGiftRecieve);
    ENGINE_FIELD(Message);
    ENGINE_FIELD(DoneButton);
    ENGINE_METHOD(GiveRandomGiftWithSelectedLevel);
    ENGINE_METHOD(GiveRandomGiftFromTier);
    ENGINE_METHOD(GiftMessage);
    ENGINE_METHOD(GetTotalTiersCount);
}

}  // namespace zunk
