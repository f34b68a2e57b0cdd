/*
 * Fills the level-complete card screen from the rewards record: a hint, three cards, an empty
 * result label and a done button, all driven by one RandomCardGiftGenerator. The record's switch
 * is copied to the screens handler before the early return, so the handler learns it even when no
 * cards are built.
 */
#include <string>

#include "game/content/RewardsReader.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SoundSceneParts.h"
#include "game/scenes/UiBuilder.h"
#include "level/GameplayScreensHandler.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "rewards/RandomCardGiftGenerator.h"

namespace zunk::scenes {

void AddCardGift(engine::GameObject& cardScreen, GameplayScreensHandler& screens) {
    content::RewardsRecord rewards = content::LoadRewards();
    screens.GiveCardOnLevelComplete = rewards.cardGiftAfterLevel;
    if (!rewards.cardGiftAfterLevel) return;
    auto* generator = cardScreen.AddComponent<RandomCardGiftGenerator>();
    // The tiers are moved out, so rewards.tiers must not be read below this line.
    generator->Tiers = std::move(rewards.tiers);
    // The hint goes with the cards once one is picked.
    generator->Buttons.emplace_back(
        ui::MakeLabel("CardHint", cardScreen, "Pick a card", {0, 85}, {600, 60}, 36));
    // Three face-down cards; whichever is picked, the gift comes from the level's tier.
    for (int i = 0; i < 3; ++i) {
        // The cards sit at x -260, 0 and 260; at 200 wide that leaves a gap of 60 between
        // neighbours.
        engine::GameObject* card = ClickButton("Card" + std::to_string(i + 1), cardScreen, "?",
                                               {-260.0f + 260.0f * i, -70}, {200, 260});
        Bind(*card, generator, "GiveRandomGiftWithSelectedLevel");
        // This relies on the label being the button's first child, since it is fetched by index.
        card->transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->fontSize = 96;
        generator->Buttons.emplace_back(card);
    }
    ui::MakeLabel(RandomCardGiftGenerator::kResultName, cardScreen, "", {0, -10}, {1000, 80}, 40);
    engine::GameObject* done = ClickButton("CardDoneButton", cardScreen, "Done", {0, -180}, {260, 80});
    Bind(*done, generator, "GiftMessage");
    generator->DoneButton = done;
    generator->GameObjectToRecieveMessageAfterGiftRecieve = &screens.gameObject();
    generator->Message = "GiftDidGivenNonStatic";
}

}  // namespace zunk::scenes
