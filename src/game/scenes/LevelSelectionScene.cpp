#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/content/LevelReader.h"
#include "game/scenes/BackKeySceneParts.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneLook.h"
#include "game/scenes/SoundSceneParts.h"
#include "game/scenes/UiBuilder.h"
#include "menus/LevelNumberLabels.h"
#include "menus/LevelSelectionButton.h"
#include "menus/SelectionSceneButtons.h"
#include "platform/services/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace zunk::scenes {
namespace {

using engine::GameObject;
using engine::Vector2;

constexpr float kRowHeight = 100.0f;
const Vector2 kLevelButtonSize{500, 86};

// What the level list says of each level: its name and its objective.
std::vector<std::string> LevelDescriptions(const std::vector<content::LevelRecord>& levels) {
    std::vector<std::string> texts;
    for (const content::LevelRecord& level : levels)
        texts.push_back(level.name.empty() ? level.objective : level.name + ": " + level.objective);
    return texts;
}

// The scrolling column of level buttons; the column itself is the container of the one button
// style this scene has.
GameObject* BuildLevelList(GameObject& canvas, SelectionSceneButtons& screen, int levels) {
    const Vector2 viewSize{560, 500};
    GameObject* view = ui::MakeRect("LevelList", canvas, {-180, -30}, viewSize);
    view->AddComponent<engine::Image>()->color = {0.16f, 0.2f, 0.32f, 1.0f};
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;

    // Centred on the view, so bringing a button into view puts it in the middle (as far as the
    // list reaches); it starts with its top at the view's.
    const float height = kRowHeight * static_cast<float>(levels);
    GameObject* column =
        ui::MakeRect("LevelButtons", *view, {0, std::max(0.0f, (height - viewSize.y) / 2)}, {540, height});
    scroll->content = column->GetComponent<engine::RectTransform>();
    screen.Scroll = scroll;

    const float top = kRowHeight * static_cast<float>(levels) / 2.0f;
    for (int i = 0; i < levels; ++i) {
        const std::string number = std::to_string(i + 1);
        GameObject* button =
            ClickButton("Level" + number + "Button", *column, "Level " + number,
                        {0, top - kRowHeight / 2 - kRowHeight * static_cast<float>(i)}, kLevelButtonSize);
        // Picking an open level plays it.
        Bind(*button, &screen, "LevelDidSelected", std::to_string(i));
        Bind(*button, &screen, "NextButtonPressed");
        GameObject* lock = ui::MakeRect("Lock", *button, {170, 0}, {130, 56});
        lock->AddComponent<engine::Image>()->color = {0.12f, 0.12f, 0.16f, 1.0f};
        ui::MakeLabel("LockText", *lock, "Locked", {0, 0}, {130, 56}, 24);
        auto* look = button->AddComponent<LevelSelectionButton>();
        look->Lock = lock;
        look->t = button->transform().children()[0]->gameObject().GetComponent<engine::Text>();
    }
    return column;
}

}  // namespace

void BuildLevelSelection() {
    const engine::Color background{0.1f, 0.14f, 0.24f, 1.0f};
    look::AddMenuCamera(background);
    AddSceneSounds();
    GameObject* canvas = ui::MakeCanvas("Canvas");
    ui::MakePanel("Background", *canvas, background);
    ui::MakeLabel("Title", *canvas, "Choose a level", {0, 300}, {600, 80}, 52);

    content::Problems problems;
    const std::vector<content::LevelRecord> levels =
        content::ReadLevelsFile(engine::Application::dataPath() / content::kLevelsFile, problems);
    problems.Log();

    GameObject* screenObject = GameObject::Create("LevelSelection", &canvas->transform());
    auto* screen = screenObject->AddComponent<SelectionSceneButtons>();
    screen->LevelDescriptions = LevelDescriptions(levels);
    screen->LevelButtonStyleParents.emplace_back(
        BuildLevelList(*canvas, *screen, static_cast<int>(levels.size())));

    GameObject* progress = ui::MakeLabel("UnlockedLevelText", *canvas, "", {370, 190}, {480, 50}, 30);
    progress->AddComponent<LevelDisplayCount>()->LevelNo = progress->GetComponent<engine::Text>();
    GameObject* description = ui::MakeLabel("LevelDescription", *canvas, "", {370, 40}, {480, 220}, 30);
    screen->DescriptionLabel = description->GetComponent<engine::Text>();

    // Top right: the banner may take the top left corner.
    Bind(*ClickButton("BackButton", *canvas, "Back", {540, 300}, {180, 70}), screen, "BackButtonPress");
    Bind(*ClickButton("StoreButton", *canvas, "Store", {370, -170}, {300, 70}), screen, "StoreButtonPressed");
    Bind(*ClickButton("ProductsButton", *canvas, "Items", {370, -260}, {300, 70}), screen,
         "ProductsPurchaseButtonPressed");
    // The back key goes where the Back button goes.
    AddSelectionScreenBackKey("MainMenu_TB");
}

}  // namespace zunk::scenes
