#include "game/scenes/SceneBuilders.h"
#include "menus/RatingDialogueTemplate.h"
#include "menus/RatingSystem.h"
#include "platform/core/GameObject.h"

namespace zunk::scenes {

// The rating prompt of the first scene. It keeps itself across scene changes, so the later
// scenes need no copy; one placed there would remove itself.
void AddRatingPrompt() {
    engine::GameObject* go = engine::GameObject::Create("RatingSystem");
    auto* prompt = go->AddComponent<RatingSystem>();
    prompt->RatingDialoguePrefab = RatingDialogueTemplate();
    // Ask after a few good moments, not after setbacks.
    prompt->RatingEvents = {
        {"GameComplete", 3},
        {"AnyCoinPurchase", 2},
        {"StartButtonPress", 15},
    };
}

}  // namespace zunk::scenes
