#include "frame/CoinsDiamondsDisplayCount.h"
#include "frame/FirstTimeSceneLoad.h"
#include "frame/QTP_UIFade.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneLook.h"
#include "game/scenes/ServerDialogueSceneParts.h"
#include "game/scenes/SoundSceneParts.h"
#include "game/scenes/UiBuilder.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/FadeInOutAdvanced.h"
#include "presentation/RotateLoop.h"

namespace zunk::scenes {
namespace {

// The balance bar both menus show at the top.
void BuildWalletBar(engine::GameObject& canvas) {
    engine::GameObject* bar = ui::MakeRect("WalletBar", canvas, {0, 320}, {1280, 80});
    engine::GameObject* coins = ui::MakeLabel("CoinsCount", *bar, "0", {400, 0}, {200, 60}, 36);
    engine::GameObject* coinIcon = ui::MakeRect("CoinsIcon", *bar, {280, 0}, {48, 48});
    coinIcon->AddComponent<engine::Image>()->color = {0.98f, 0.78f, 0.18f, 1.0f};
    auto* spin = coinIcon->AddComponent<RotateLoop>();
    spin->Speed = 90.0f;
    spin->RotateY = true;
    engine::GameObject* diamonds = ui::MakeLabel("DiamondsCount", *bar, "0", {580, 0}, {160, 60}, 36);
    auto* display = bar->AddComponent<CoinsDiamondsDisplayCount>();
    display->CoinsCountDisplay = coins->GetComponent<engine::Text>();
    display->DiamondsCountDisplay = diamonds->GetComponent<engine::Text>();
}

}  // namespace

void BuildMainMenu() {
    look::AddMenuCamera({0.1f, 0.16f, 0.3f, 1.0f});
    const SceneSounds sounds = AddSceneSounds();
    engine::GameObject* canvas = ui::MakeCanvas("Canvas");
    ui::MakePanel("Background", *canvas, {0.1f, 0.16f, 0.3f, 1.0f});
    ui::MakeLabel("Title", *canvas, "ZUNK Drive", {0, 180}, {900, 140}, 96);
    BuildWalletBar(*canvas);

    engine::GameObject* welcome = ui::MakeRect("WelcomePanel", *canvas, {0, -120}, {700, 200});
    ui::MakeLabel("WelcomeText", *welcome, "Welcome, driver!", {0, 0}, {700, 80}, 48);
    // A first visit's greeting fades in, stays a moment and goes for good.
    welcome->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    welcome->AddComponent<QTP_UIFade>();
    auto* greeting = welcome->AddComponent<FadeInOutAdvanced>();
    greeting->StartDelay = 0.5f;
    greeting->Count = 1;
    greeting->SelfDestructAfter = true;
    welcome->SetActive(false);
    canvas->AddComponent<FirstTimeSceneLoad>()->OnLoad = welcome;
    AddSettingsPanel(*canvas, sounds);
    AddServerDialogueWatchers();
    ui::ThemeMenu(*canvas);
}

void BuildMainMenuTB() {
    look::AddMenuCamera({0.12f, 0.1f, 0.22f, 1.0f});
    AddSceneSounds();
    engine::GameObject* canvas = ui::MakeCanvas("Canvas");
    ui::MakePanel("Background", *canvas, {0.12f, 0.1f, 0.22f, 1.0f});
    ui::MakeLabel("Title", *canvas, "ZUNK Drive", {0, 180}, {900, 140}, 96);
    BuildWalletBar(*canvas);
    AddServerDialogueWatchers();
    ui::ThemeMenu(*canvas);
}

}  // namespace zunk::scenes
