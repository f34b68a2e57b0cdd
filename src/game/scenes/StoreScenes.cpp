/*
 * Builds the two store screens from one function template; they differ in their title and in the
 * back handler, which also supplies the key of the scene to return to. Each screen gets a camera,
 * sounds, the balances and a sideways scrolling shelf. The shelf is laid out without cards: the
 * purchase handler receives the item ids, the shelf as parent and a cell template built in code.
 * The screen is themed in one pass at the end, while cells, made later, carry their own theme
 * components.
 */
#include <algorithm>
#include <string>

#include "frame/CoinsDiamondsDisplayCount.h"
#include "frame/ZUNKGameplaySettings.h"
#include "game/scenes/BackKeySceneParts.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneLook.h"
#include "game/scenes/SoundSceneParts.h"
#include "game/scenes/UiBuilder.h"
#include "menus/UI_ColorApply.h"
#include "platform/core/Prefab.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "store/ProductSceneHandler.h"
#include "store/ProductUI.h"
#include "store/ProductsPurchaseHandler.h"
#include "store/StoreSceneHandler.h"

namespace zunk::scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Names both the prefab and the root object that BuildCell creates.
constexpr const char* kCellTemplate = "ProductUICell";
const Vector2 kCellSize{280, 470};
constexpr float kCellSpacing = 20.0f;
const Color kCoinColour{0.98f, 0.78f, 0.18f, 1.0f};
const Color kDiamondColour{0.45f, 0.85f, 1.0f, 1.0f};

engine::Text* Label(const std::string& name, GameObject& parent, const std::string& text, Vector2 position,
                    Vector2 size, int fontSize) {
    return ui::MakeLabel(name, parent, text, position, size, fontSize)->GetComponent<engine::Text>();
}

GameObject* Swatch(const std::string& name, GameObject& parent, Vector2 position, Vector2 size,
                   Color colour) {
    GameObject* go = ui::MakeRect(name, parent, position, size);
    go->AddComponent<engine::Image>()->color = colour;
    return go;
}

// A buy button: "Buy", the currency's mark and the price, which the cell sets.
engine::Button* BuyButton(const std::string& name, GameObject& cell, float y, Color currency,
                          engine::Ref<engine::Text>& price) {
    GameObject* button = ClickButton(name, cell, "Buy", {0, y}, {240, 56});
    // ClickButton adds the caption before anything else, so it is the first child. It is narrowed
    // to make room: the caption now spans -112 to -12, the mark 0 to 24 and the price 27 to 117,
    // inside a button that reaches from -120 to 120.
    auto* caption = button->transform().children()[0]->gameObject().GetComponent<engine::RectTransform>();
    caption->anchoredPosition = {-62, 0};
    caption->sizeDelta = {100, 56};
    Swatch(name + "Mark", *button, {12, 0}, {24, 24}, currency);
    // The reference lets the caller pass the cell's own price field, which is filled here while
    // the button is returned.
    price = Label(name + "Price", *button, "0", {72, 0}, {90, 56}, 26);
    return button->GetComponent<engine::Button>();
}

// One item's card: icon, name, what a purchase adds, how many are owned, and the buy buttons.
GameObject* BuildCell() {
    // The template's root has no parent, so its RectTransform is added by hand instead of through
    // ui::MakeRect.
    GameObject* cell = GameObject::Create(kCellTemplate);
    auto* rect = cell->AddComponent<engine::RectTransform>();
    rect->sizeDelta = kCellSize;
    // A lighter card over whatever ground the theme gives the screen.
    cell->AddComponent<engine::Image>()->color = {1.0f, 1.0f, 1.0f, 0.1f};
    auto* ui = cell->AddComponent<ProductUI>();

    GameObject* icon = Swatch("Icon", *cell, {0, 150}, {120, 120}, {0.55f, 0.6f, 0.75f, 1.0f});
    ui->Icon = icon->GetComponent<engine::Image>();
    GameObject* lock = Swatch("LockedImage", *cell, {0, 70}, {130, 34}, {0.08f, 0.08f, 0.12f, 1.0f});
    Label("LockedText", *lock, "Not owned", {0, 0}, {130, 34}, 20);
    ui->NonConsumableLockedImage = lock;

    ui->Name = Label("Name", *cell, "", {0, 25}, {260, 44}, 28);
    Label("AmountCaption", *cell, "Per purchase", {-40, -18}, {170, 34}, 22);
    ui->Ammount = Label("Ammount", *cell, "1", {95, -18}, {70, 34}, 22);
    // The caption goes with the count, which only a consumable item shows.
    engine::Text* count = Label("PurchasedCount", *cell, "0", {95, -52}, {70, 34}, 22);
    Label("OwnedCaption", count->gameObject(), "Owned", {-135, 0}, {170, 34}, 22);
    ui->ConsumablePurchasedCount = count;
    ui->DebugStat = Label("DebugStat", *cell, "", {0, -88}, {260, 30}, 14);

    ui->CoinPurchaseButton = BuyButton("CoinPurchaseButton", *cell, -140, kCoinColour, ui->PriceInCoins);
    ui->DiamondPurchaseButton =
        BuyButton("DiamondPurchaseButton", *cell, -202, kDiamondColour, ui->PriceInDiamonds);
    // At -170 and 70 high, this plate lies across both buy buttons, which stand at -140 and -202,
    // so it has to start hidden.
    GameObject* purchased = Swatch("PurchasedImage", *cell, {0, -170}, {240, 70}, {0.1f, 0.5f, 0.25f, 1.0f});
    Label("PurchasedText", *purchased, "Purchased", {0, 0}, {240, 70}, 28);
    purchased->SetActive(false);
    ui->NonConsumablePurchasedImage = purchased;

    // Cells are made after the screen's theme pass: they take the theme themselves.
    for (engine::Button* button : {ui->CoinPurchaseButton.get(), ui->DiamondPurchaseButton.get()}) {
        // The button and its texts are tagged Main first, because the pass below takes whatever
        // text is still untagged.
        ui::AddTheme(button->gameObject(), ContentType::Main);
        for (engine::Text* text : button->gameObject().GetComponentsInChildren<engine::Text>(true))
            ui::AddTheme(text->gameObject(), ContentType::Main);
    }
    // Passing true includes inactive objects; without it the text under the hidden purchased plate
    // would get no theme. Texts that already have a UI_ColorApply are skipped, which keeps the buy
    // buttons' texts on Main.
    for (engine::Text* text : cell->GetComponentsInChildren<engine::Text>(true))
        if (!text->gameObject().GetComponent<UI_ColorApply>())
            ui::AddTheme(text->gameObject(), ContentType::Secondary);
    return cell;
}

const engine::Prefab& CellTemplate() {
    // The initialiser runs once, on the first call, so the template is registered a single time
    // however many store screens are built. The reference stays good until the program ends.
    static const engine::Prefab prefab = [] {
        engine::Prefab built(kCellTemplate, &BuildCell);
        engine::Prefab::Register(built);
        return built;
    }();
    return prefab;
}

// Both balances with their marks, kept current by the balance display.
void BuildWalletBar(GameObject& canvas) {
    // Centred at 160 and 420 wide, the bar spans -50 to 370. That fits between the title, which
    // ends at -90, and the Back button, which starts at 450.
    GameObject* bar = ui::MakeRect("WalletBar", canvas, {160, 300}, {420, 70});
    bar->AddComponent<engine::Image>()->color = {0.0f, 0.0f, 0.0f, 0.35f};
    Swatch("CoinsIcon", *bar, {-180, 0}, {36, 36}, kCoinColour);
    engine::Text* coins = Label("CoinsCount", *bar, "0", {-80, 0}, {160, 60}, 32);
    Swatch("DiamondsIcon", *bar, {30, 0}, {32, 32}, kDiamondColour);
    engine::Text* diamonds = Label("DiamondsCount", *bar, "0", {125, 0}, {150, 60}, 32);
    auto* display = bar->AddComponent<CoinsDiamondsDisplayCount>();
    display->CoinsCountDisplay = coins;
    display->DiamondsCountDisplay = diamonds;
}

// The shelf: every item of the settings in a row of cards that scrolls sideways.
void BuildShelf(GameObject& canvas) {
    const int items = static_cast<int>(ZUNKGameplaySettings::Instance().Products.size());
    const Vector2 viewSize{1240, 520};
    GameObject* view = ui::MakeRect("ProductList", canvas, {0, -45}, viewSize);
    view->AddComponent<engine::Image>()->color = {0.0f, 0.0f, 0.0f, 0.2f};
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->vertical = false;

    // One gap at the left, then a card and a gap for each item: 20 + 300 * items. Three items need
    // 920, so the shelf keeps the view's 1240; five need 1520, and the row can scroll by 280.
    const float width = kCellSpacing + (kCellSize.x + kCellSpacing) * static_cast<float>(items);
    GameObject* shelf =
        ui::MakeRect("ProductCells", *view, {0, 0}, {std::max(width, viewSize.x), viewSize.y});
    scroll->content = shelf->GetComponent<engine::RectTransform>();
    // Starts at the left end. The position is a fraction of how far the content overhangs the
    // view, so the content is assigned first.
    scroll->normalizedPosition = Vector2(0.0f, 0.5f);
    auto* row = shelf->AddComponent<engine::HorizontalLayoutGroup>();
    // The left padding is the first gap counted in the width above. The 25 on top is half of 520 -
    // 470, which centres the cards vertically.
    row->padding = {static_cast<int>(kCellSpacing), 0, 25, 0};
    row->spacing = kCellSpacing;
    // The row only places the cards; with control or expansion on, it would change the size set by
    // kCellSize.
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;

    GameObject* screen = GameObject::Create("ProductsPurchase", &canvas.transform());
    auto* handler = screen->AddComponent<ProductsPurchaseHandler>();
    handler->ProducUIParent = shelf;
    handler->ProductUICell = CellTemplate();
    // Ids run from 0 to items - 1, one for each entry in the settings' product list.
    for (int id = 0; id < items; ++id) handler->Products.push_back({id, ""});
}

// The store screens: title, balances, back button and the shelf of items.
template <class BackHandler>
void BuildShop(const char* title) {
    const Color background{0.1f, 0.16f, 0.3f, 1.0f};
    look::AddMenuCamera(background);
    AddSceneSounds();
    GameObject* canvas = ui::MakeCanvas("Canvas");
    ui::MakePanel("Background", *canvas, background);
    // Right of the corner a banner may take.
    Label("Title", *canvas, title, {-200, 300}, {220, 80}, 52);
    BuildWalletBar(*canvas);
    // BackHandler must be a component with a StoreBackPressed method and a static kBackSceneKey,
    // which is read below.
    auto* back = GameObject::Create("BackHandler", &canvas->transform())->AddComponent<BackHandler>();
    Bind(*ClickButton("BackButton", *canvas, "Back", {540, 300}, {180, 70}), back, "StoreBackPressed");
    BuildShelf(*canvas);
    // Comes after the canvas has been filled, so that the pass finds the elements placed above;
    // anything added later has to take the theme itself.
    ui::ThemeMenu(*canvas);
    // The back key goes where the Back button does, the scene that opened the store.
    const std::string backScene = engine::PlayerPrefs::GetString(BackHandler::kBackSceneKey);
    // With no scene name stored, the back key leads to MainMenu. The name is kept in a local
    // because c_str() points into it during the call.
    AddBackHandler(backScene.empty() ? "MainMenu" : backScene.c_str());
}

}  // namespace

void BuildProductPurchase() {
    BuildShop<ProductSceneHandler>("Items");
}

void BuildStore() {
    BuildShop<StoreSceneHandler>("Store");
}

}  // namespace zunk::scenes
