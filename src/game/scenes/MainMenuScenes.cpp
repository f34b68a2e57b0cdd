#include "frame/CoinsDiamondsDisplayCount.h"
#include "frame/FirstTimeSceneLoad.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneLook.h"
#include "game/scenes/ServerDialogueSceneParts.h"
#include "game/scenes/UiBuilder.h"
#include "platform/ui/Text.h"

namespace zunk::scenes {
namespace {

// The balance bar both menus show at the top.
void BuildWalletBar(engine::GameObject& canvas) {
    engine::GameObject* bar = ui::MakeRect("WalletBar", canvas, {0, 320}, {1280, 80});
    engine::GameObject* coins = ui::MakeLabel("CoinsCount", *bar, "0", {400, 0}, {200, 60}, 36);
    engine::GameObject* diamonds = ui::MakeLabel("DiamondsCount", *bar, "0", {580, 0}, {160, 60}, 36);
    auto* display = bar->AddComponent<CoinsDiamondsDisplayCount>();
    display->CoinsCountDisplay = coins->GetComponent<engine::Text>();
    display->DiamondsCountDisplay = diamonds->GetComponent<engine::Text>();
}

}  // namespace

void BuildMainMenu() {
    look::AddMenuCamera({0.1f, 0.16f, 0.3f, 1.0f});
    engine::GameObject* canvas = ui::MakeCanvas("Canvas");
    ui::MakePanel("Background", *canvas, {0.1f, 0.16f, 0.3f, 1.0f});
    ui::MakeLabel("Title", *canvas, "ZUNK Drive", {0, 180}, {900, 140}, 96);
    BuildWalletBar(*canvas);

    engine::GameObject* welcome = ui::MakeRect("WelcomePanel", *canvas, {0, -120}, {700, 200});
    ui::MakeLabel("WelcomeText", *welcome, "Welcome, driver!", {0, 0}, {700, 80}, 48);
    welcome->SetActive(false);
    canvas->AddComponent<FirstTimeSceneLoad>()->OnLoad = welcome;
    AddServerDialogueWatchers();
}

void BuildMainMenuTB() {
    look::AddMenuCamera({0.12f, 0.1f, 0.22f, 1.0f});
    engine::GameObject* canvas = ui::MakeCanvas("Canvas");
    ui::MakePanel("Background", *canvas, {0.12f, 0.1f, 0.22f, 1.0f});
    ui::MakeLabel("Title", *canvas, "ZUNK Drive", {0, 180}, {900, 140}, 96);
    BuildWalletBar(*canvas);
    AddServerDialogueWatchers();
}

}  // namespace zunk::scenes
