#include "game/scenes/MenuAdSceneParts.h"

#include "ads/WatchVideoGetCoins.h"
#include "game/scenes/SoundSceneParts.h"
#include "game/scenes/UiBuilder.h"

namespace zunk::scenes {

// Under the store buttons, clear of the banners along the top. The watcher sits on a holder that
// always stays active: hiding the button must not stop the checks that show it again.
void AddFreeCoinsOffer(engine::GameObject& canvas) {
    const engine::Vector2 size{240, 60};
    engine::GameObject* holder = ui::MakeRect("FreeCoinsOffer", canvas, {-490, -200}, size);
    auto* offer = holder->AddComponent<WatchVideoGetCoins>();
    engine::GameObject* button = ClickButton("FreeCoinsButton", *holder, "Free coins", {0, 0}, size);
    Bind(*button, offer, "WatchVideoAndGetCoins");
    offer->UI = button;
    button->SetActive(false);
}

}  // namespace zunk::scenes
