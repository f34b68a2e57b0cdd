#include <optional>
#include <string>

#include "frame/CoinsDiamondsDisplayCount.h"
#include "frame/FirstTimeSceneLoad.h"
#include "frame/QTP_UIFade.h"
#include "game/scenes/BackKeySceneParts.h"
#include "game/scenes/EventSceneParts.h"
#include "game/scenes/MenuAdSceneParts.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneLook.h"
#include "game/scenes/ServerDialogueSceneParts.h"
#include "game/scenes/SoundSceneParts.h"
#include "game/scenes/UiBuilder.h"
#include "menus/MainMenuButtons.h"
#include "menus/MainMenuHandler.h"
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

// The hub's buttons around the title: play in the middle, the garage and the stores on the left,
// the outside pages on the right and along the bottom (the settings button sits between them).
// Scenes not built yet are left to the loading scene's fallback.
MainMenuButtons* AddHubButtons(engine::GameObject& canvas) {
    engine::GameObject* hub = engine::GameObject::Create("MainMenuHub", &canvas.transform());
    auto* buttons = hub->AddComponent<MainMenuButtons>();
    hub->AddComponent<MainMenuHandler>();
    struct HubButton {
        const char* name;
        const char* caption;
        engine::Vector2 position;
        engine::Vector2 size;
        const char* method;
        std::optional<std::string> argument;
    };
    const engine::Vector2 side{240, 70};
    const engine::Vector2 bottom{180, 70};
    const HubButton all[] = {
        {"StartButton", "Play", {0, 30}, {360, 100}, "StartButtonPressed", std::nullopt},
        {"GarageButton", "Garage", {-490, 60}, side, "LoadScene", "CarSelection"},
        {"StoreButton", "Store", {-490, -30}, side, "StoreButtonPressed", std::nullopt},
        {"ProductsButton", "Items", {-490, -120}, side, "ProductsPurchaseButtonPressed", std::nullopt},
        {"MoreAppsButton", "More apps", {490, 60}, side, "MoreAppsButtonClick", std::nullopt},
        {"MoreAppsCBButton", "More games", {490, -30}, side, "MoreAppsCBButtonClick", std::nullopt},
        {"RateUsButton", "Rate us", {490, -120}, side, "RateUsButtonClick", std::nullopt},
        {"FBButton", "Facebook", {-520, -280}, bottom, "FBButtonClick", std::nullopt},
        {"TwitterButton", "Twitter", {-320, -280}, bottom, "TwitterButtonClick", std::nullopt},
        {"GPlusButton", "Google+", {320, -280}, bottom, "GPlusButtonClick", std::nullopt},
        {"PrivacyPolicyButton", "Privacy", {520, -280}, bottom, "PrivacyPolicyButtonPress", std::nullopt},
    };
    for (const HubButton& b : all)
        Bind(*ClickButton(b.name, canvas, b.caption, b.position, b.size), buttons, b.method, b.argument);
    return buttons;
}

// A first visit's greeting fades in, stays a moment and goes for good.
void AddWelcome(engine::GameObject& canvas) {
    engine::GameObject* welcome = ui::MakeRect("WelcomePanel", canvas, {0, -120}, {700, 200});
    ui::MakeLabel("WelcomeText", *welcome, "Welcome, driver!", {0, 0}, {700, 80}, 48);
    welcome->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    welcome->AddComponent<QTP_UIFade>();
    auto* greeting = welcome->AddComponent<FadeInOutAdvanced>();
    greeting->StartDelay = 0.5f;
    greeting->Count = 1;
    greeting->SelfDestructAfter = true;
    welcome->SetActive(false);
    canvas.AddComponent<FirstTimeSceneLoad>()->OnLoad = welcome;
}

// The two main menus differ in their colours and in the first visit's greeting.
void BuildMenu(engine::Color background, bool greetFirstVisit) {
    look::AddMenuCamera(background);
    const SceneSounds sounds = AddSceneSounds();
    engine::GameObject* canvas = ui::MakeCanvas("Canvas");
    ui::MakePanel("Background", *canvas, background);
    ui::MakeLabel("Title", *canvas, "ZUNK Drive", {0, 180}, {900, 140}, 96);
    BuildWalletBar(*canvas);
    AddFreeCoinsOffer(*canvas);
    MainMenuButtons* buttons = AddHubButtons(*canvas);
    if (!greetFirstVisit) AddEventsButton(*canvas, *buttons);  // MainMenu_TB leads to the derby events
    if (greetFirstVisit) AddWelcome(*canvas);
    AddSettingsPanel(*canvas, sounds);
    AddMainMenuBackKey(*canvas);
    // After everything of the hub's own, which the panel hides while it is open.
    if (!greetFirstVisit) AddCarSelectionPanel(*canvas);  // MainMenu_TB, the hub with the garage tab
    buttons->RateusDialogue = AddRateUsDialogue(*canvas, buttons);
    AddServerDialogueWatchers();
    ui::ThemeMenu(*canvas);
    AddDailyRewards();
}

}  // namespace

engine::GameObject* AddRateUsDialogue(engine::GameObject& canvas, MainMenuButtons* buttons) {
    engine::GameObject* dialog = ui::MakePanel("RateUsDialogue", canvas, {0.0f, 0.0f, 0.0f, 0.7f});
    engine::GameObject* window = ui::MakeRect("Window", *dialog, {0, 0}, {680, 320});
    window->AddComponent<engine::Image>()->color = {0.14f, 0.16f, 0.26f, 1.0f};
    ui::MakeLabel("Message", *window, "Enjoying ZUNK Drive?\nRate us on the store!", {0, 60}, {620, 140}, 36);
    // Rating opens the store page and is done with the dialog.
    engine::GameObject* rateNow = ClickButton("RateNowButton", *window, "Rate now", {-150, -90}, {240, 70});
    Bind(*rateNow, buttons, "RateUsButtonClick");
    Bind(*rateNow, buttons, "CloseRateUs");
    Bind(*ClickButton("LaterButton", *window, "Later", {150, -90}, {240, 70}), buttons, "CloseRateUs");
    return dialog;
}

void BuildMainMenu() {
    BuildMenu({0.1f, 0.16f, 0.3f, 1.0f}, true);
    SendGarageButtonTo("VehicleSelection");  // the classic menu keeps the simpler car screen
}

void BuildMainMenuTB() {
    BuildMenu({0.12f, 0.1f, 0.22f, 1.0f}, false);
}

}  // namespace zunk::scenes
