/*
 * Builds the daily reward dialog and gives the scene a way to open it. AddDailyRewards places a
 * handler object that holds the dialog's template; the dialog's own handler holds in turn the
 * template of a single day cell, so BuildDialogue lays out only an empty row for the cells. The
 * builders create objects and fill in the fields of DailyRewardUI and DailyRewardDialogueHandler,
 * and leave what is claimed and when to other code. Both templates are made on first use and kept
 * for the rest of the run.
 */
#include <string>

#include "game/content/RewardsReader.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SoundSceneParts.h"
#include "game/scenes/UiBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "rewards/DailyRewardDialogueHandler.h"
#include "rewards/DailyRewardUI.h"
#include "rewards/DailyRewardsHandler.h"

namespace zunk::scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// BuildCell sizes a cell from these and BuildDialogue the row, so the two stay in step. Seven days
// take 7 * (150 + 14) - 14 = 1134 units and fit the 1160-wide viewport; eight would take 1298 and
// run past it.
constexpr float kCellWidth = 150.0f;
constexpr float kCellHeight = 240.0f;
constexpr float kCellSpacing = 14.0f;
const Color kWindow{0.09f, 0.12f, 0.24f, 1.0f};
const Color kCell{0.16f, 0.2f, 0.36f, 1.0f};

// Returns the Text rather than its object, so that the result can go straight into a component's
// field.
engine::Text* Label(const std::string& name, GameObject& parent, const std::string& text, Vector2 position,
                    Vector2 size, int fontSize) {
    return ui::MakeLabel(name, parent, text, position, size, fontSize)->GetComponent<engine::Text>();
}

// Makes the rect follow its parent's size: the anchors go to the parent's corners and nothing is
// added to the span between them. The object must already have a RectTransform.
void Stretch(GameObject& go) {
    auto* rect = go.GetComponent<engine::RectTransform>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    rect->anchoredPosition = {0.0f, 0.0f};
}

// One day: its heading, the reward's picture, name and amount, and the claimed strip.
GameObject* BuildCell() {
    GameObject* cell = GameObject::Create("DailyRewardCell");
    cell->AddComponent<engine::RectTransform>()->sizeDelta = {kCellWidth, kCellHeight};
    cell->AddComponent<engine::Image>()->color = kCell;
    auto* ui = cell->AddComponent<DailyRewardUI>();
    ui->Heading = Label("Heading", *cell, "Day", {0, 95}, {kCellWidth - 10, 36}, 28);
    GameObject* icon = ui::MakeRect("Icon", *cell, {0, 40}, {56, 56});
    ui->Icon = icon->AddComponent<engine::Image>();
    ui->Name = Label("Name", *cell, "", {0, -5}, {kCellWidth - 6, 30}, 18);
    ui->Ammount = Label("Ammount", *cell, "", {0, -45}, {kCellWidth - 10, 40}, 30);
    GameObject* claimed = ui::MakeRect("Claimed", *cell, {0, -95}, {kCellWidth - 16, 34});
    claimed->AddComponent<engine::Image>()->color = {0.1f, 0.45f, 0.2f, 1.0f};
    // A child of the strip, so the word is shown and hidden together with it.
    Label("ClaimedText", *claimed, "Claimed", {0, 0}, {kCellWidth - 16, 34}, 22);
    claimed->SetActive(false);
    ui->Claimed = claimed;
    return cell;
}

const engine::Prefab& CellTemplate() {
    static const engine::Prefab prefab("DailyRewardCell", &BuildCell);
    return prefab;
}

// The dialog over everything of the menu: the day row, the claim button or the countdown, and
// a close button. Its days come from rewards.json.
GameObject* BuildDialogue() {
    GameObject* root = GameObject::Create("DailyRewardDialogue");
    root->AddComponent<engine::RectTransform>();
    // Under the rating dialog, over the menu and its own dialogs.
    root->AddComponent<engine::Canvas>()->sortingOrder = 90;
    auto* handler = root->AddComponent<DailyRewardDialogueHandler>();
    // Must be filled before the row is laid out: the row's width is computed from this list's
    // length.
    handler->Rewards = content::LoadRewards().days;
    handler->RewardCellPrefab = CellTemplate();

    // The dimmed backdrop takes the pointer: the menu waits behind the dialog.
    ui::MakePanel("Backdrop", *root, {0.0f, 0.0f, 0.0f, 0.7f});
    GameObject* window = ui::MakeRect("Window", *root, {0, 0}, {1200, 560});
    window->AddComponent<engine::Image>()->color = kWindow;
    Label("Title", *window, "Daily Rewards", {0, 220}, {800, 80}, 52);
    // The handler's method is bound by its name as text, so renaming the method means changing the
    // string here too.
    Bind(*ClickButton("CloseButton", *window, "Close", {510, 220}, {140, 64}), handler, "CloseButtonPressed");

    GameObject* viewport = ui::MakeRect("RewardViewport", *window, {0, 20}, {1160, kCellHeight + 20});
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();
    // With both axes off, dragging does not move the row.
    scroll->horizontal = false;
    scroll->vertical = false;
    GameObject* row = ui::MakeRect("RewardCells", *viewport, {0, 0}, {0, kCellHeight});
    auto* rowRect = row->GetComponent<engine::RectTransform>();
    // Anchored and pivoted at the viewport's left middle, the row starts at the left edge and
    // grows to the right. As the anchors coincide, sizeDelta.x is then the row's real width.
    rowRect->anchorMin = rowRect->anchorMax = rowRect->pivot = {0.0f, 0.5f};
    const auto days = static_cast<float>(handler->Rewards.size());
    // There is one gap fewer than there are cells, hence the last spacing taken off.
    rowRect->sizeDelta.x = days * (kCellWidth + kCellSpacing) - kCellSpacing;
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = kCellSpacing;
    // With control and expansion off, the cells keep the size BuildCell gave them instead of being
    // spread over the row.
    layout->childControlWidth = layout->childControlHeight = false;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    layout->childAlignment = engine::TextAnchor::MiddleLeft;
    scroll->content = rowRect;
    scroll->viewport = viewport->GetComponent<engine::RectTransform>();
    handler->RewardCellsParent = row;

    GameObject* glow = ui::MakeRect("ClaimGlow", *window, {0, 0}, {kCellWidth, kCellHeight});
    glow->AddComponent<engine::Image>()->color = {1.0f, 0.92f, 0.02f, 0.3f};
    // Replaces the cell size given above: from here on the glow is as large as whatever parent it
    // is under. Under the window that is the full 1200 by 560, so it starts hidden.
    Stretch(*glow);
    glow->SetActive(false);
    handler->ClaimObjectGlow = glow;

    GameObject* claim = ClickButton("ClaimButton", *window, "Claim", {0, -200}, {320, 84});
    Bind(*claim, handler, "ClaimDailyReward");
    handler->Claim = claim;
    GameObject* waiting = ui::MakeRect("NoClaim", *window, {0, -200}, {640, 84});
    Label("NextRewardText", *waiting, "Next reward in", {-130, 0}, {320, 60}, 32);
    handler->TimeDisplay = Label("TimeDisplay", *waiting, "00:00:00", {170, 0}, {220, 60}, 40);
    // Claim button and countdown share the same place in the window, so only one of them should be
    // active at a time; the dialog starts with the button.
    waiting->SetActive(false);
    handler->NoClaim = waiting;
    return root;
}

}  // namespace

const engine::Prefab& DailyRewardDialogueTemplate() {
    // The lambda runs only for the first call, so the template is registered once however often it
    // is asked for.
    static const engine::Prefab prefab = [] {
        engine::Prefab built("DailyRewardDialogue", &BuildDialogue);
        engine::Prefab::Register(built);
        return built;
    }();
    return prefab;
}

void AddDailyRewards() {
    // Checked before anything is created: with no days there would be nothing to claim, and the
    // dialog's row would come out -14 units wide.
    if (content::LoadRewards().days.empty()) {
        engine::Log::Warning("Daily rewards: rewards.json has no days; there is no daily reward");
        return;
    }
    GameObject* go = GameObject::Create("DailyRewards");
    go->AddComponent<DailyRewardsHandler>()->DailyRewardDialoguePrefab = DailyRewardDialogueTemplate();
}

}  // namespace zunk::scenes
