/*
 * Builds the loading screen: a title whose publisher line appears after a short delay, and a
 * separate object with the loader, which is given the routing scene as its target.
 */
#include "frame/PersistanceStoragePath.h"
#include "frame/ZUNKStartLoading.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/UiBuilder.h"
#include "presentation/EnableAfterDelay.h"

namespace zunk::scenes {

void BuildStartLoading() {
    engine::GameObject* canvas = ui::MakeCanvas("Canvas");
    engine::GameObject* screen = ui::MakePanel("StartScreen", *canvas, {0.05f, 0.07f, 0.16f, 1.0f});
    ui::MakeLabel("Title", *screen, "ZUNK Drive", {0, 60}, {900, 140}, 96);
    engine::GameObject* publisher =
        ui::MakeLabel("Publisher", *screen, "a ZUNK game", {0, -60}, {600, 60}, 32);
    // Starts hidden. The component that reveals it sits on the screen, which stays active, and not
    // on the hidden line itself.
    publisher->SetActive(false);
    auto* reveal = screen->AddComponent<EnableAfterDelay>();
    reveal->Objects = {publisher};
    reveal->Delay = 0.5f;

    engine::GameObject* loader = engine::GameObject::Create("StartLoading");
    loader->AddComponent<ZUNKStartLoading>()->SceneToLoad = kStartRoutingScene;
    loader->AddComponent<PersistanceStoragePath>();
    AddRatingPrompt();
    AddAdController();
}

}  // namespace zunk::scenes
