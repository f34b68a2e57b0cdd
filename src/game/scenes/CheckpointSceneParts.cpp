#include "game/scenes/CheckpointSceneParts.h"

#include <string>

#include "game/scenes/ContentBuilders.h"
#include "game/scenes/UiBuilder.h"
#include "level/CheckPoint.h"
#include "level/CheckPointsManager.h"
#include "level/DistanceBasedCheckpointPosition.h"
#include "level/DistanceTraveled.h"
#include "level/IndicatorDisplay.h"
#include "level/SetTargetProgressOnEnable.h"
#include "level/TargetProgress.h"
#include "level/TopSpeedRecord.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/VisibleBody.h"
#include "platform/render/WorldSpaceCanvas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleDashboard.h"

namespace zunk::scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

const Color kMarkerAmber{1.0f, 0.72f, 0.1f, 1.0f};
const Color kInk{0.08f, 0.08f, 0.1f, 1.0f};
const Color kDashboardGround{0.0f, 0.0f, 0.0f, 0.6f};
constexpr float kMarkerHeightM = 3.0f;         // above the gate's base, before it rises with distance
constexpr float kMarkerRiseM = 6.0f;           // more at the far end of its range
constexpr float kMarkerGrowth = 4.0f;          // scale added at the far end: about one size on screen
constexpr float kMarkerUnitsPerMetre = 40.0f;  // its layout, in canvas units per metre at scale 1
// The marker's canvas lies under the level's interface.
constexpr int kMarkerSortingOrder = -1;

GameObject* Box(const std::string& name, GameObject& parent, Vector2 position, Vector2 size, Color color) {
    GameObject* go = ui::MakeRect(name, parent, position, size);
    auto* image = go->AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = false;
    return go;
}

engine::Text* Label(const std::string& name, GameObject& parent, const std::string& text, Vector2 position,
                    Vector2 size, int fontSize,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto* label = ui::MakeLabel(name, parent, text, position, size, fontSize)->GetComponent<engine::Text>();
    label->alignment = alignment;
    return label;
}

// The sign over a gate: "CHECKPOINT" on an amber flag that fades first as the player nears, the
// distance, and an arrow down at the gate.
void AddMarker(GameObject& gate) {
    GameObject* marker = GameObject::Create(gate.name + "Marker", &gate.transform());
    marker->transform().SetLocalPosition(Vector3(0.0f, kMarkerHeightM, 0.0f));
    auto* whole = marker->AddComponent<engine::CanvasGroup>();
    whole->blocksRaycasts = false;
    auto* sign = marker->AddComponent<DistanceBasedCheckpointPosition>();
    sign->MaxScaleBy = kMarkerGrowth;
    sign->MaxMoveYBy = kMarkerRiseM;
    // The title stays clear until the gate is near.
    sign->IndicatorFadeStartDistance = 60.0f;
    sign->IndicatorFadeEndDistance = 25.0f;
    sign->AlphaGroup = whole;

    GameObject* canvasObject = GameObject::Create(gate.name + "MarkerCanvas", &marker->transform());
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>()->sortingOrder = kMarkerSortingOrder;
    auto* placement = canvasObject->AddComponent<engine::WorldSpaceCanvas>();
    placement->unitsPerMetre = kMarkerUnitsPerMetre;

    GameObject* panel = ui::MakeRect(gate.name + "MarkerPanel", *canvasObject, {0, 0}, {230, 150});
    auto* rect = panel->GetComponent<engine::RectTransform>();
    rect->pivot = Vector2(0.5f, 0.0f);  // its foot on the marker
    placement->content = rect;

    GameObject* flag = Box(gate.name + "MarkerFlag", *panel, {0, 54}, {230, 40}, kMarkerAmber);
    auto* flagFade = flag->AddComponent<engine::CanvasGroup>();
    flagFade->blocksRaycasts = false;
    Label(gate.name + "MarkerTitle", *flag, "CHECKPOINT", {0, 0}, {230, 40}, 26)->color = kInk;
    sign->IndicatorAlphaGroup = flagFade;
    GameObject* plate = Box(gate.name + "MarkerPlate", *panel, {0, 4}, {130, 52}, {0.0f, 0.0f, 0.0f, 0.65f});
    sign->RawDistanceDisplay = Label(gate.name + "MarkerDistance", *plate, "", {0, 0}, {130, 52}, 38);
    Label(gate.name + "MarkerArrow", *panel, "\u25BC", {0, -46}, {60, 40}, 34)->color = kMarkerAmber;
}

// Plain UI objects for the read-outs.
engine::Text* ReadOut(GameObject& panel, const std::string& name, const std::string& caption,
                      const std::string& unit, float y) {
    Label(name + "Caption", panel, caption, {-112, y}, {64, 40}, 20, engine::TextAnchor::MiddleLeft);
    Label(name + "Unit", panel, unit, {118, y}, {60, 40}, 20, engine::TextAnchor::MiddleLeft);
    return Label(name + "Text", panel, "0", {10, y}, {150, 44}, 34, engine::TextAnchor::MiddleRight);
}

GameObject* Lamp(GameObject& panel, const std::string& name, const std::string& arrow, float x) {
    GameObject* lamp = Box(name, panel, {x, 52}, {64, 40}, {0.15f, 0.17f, 0.16f, 1.0f});
    auto* display = lamp->AddComponent<IndicatorDisplay>();
    // White arrows read on both: a deep green when lit, near black when not.
    display->OnColor = {0.05f, 0.6f, 0.2f, 1.0f};
    display->OffColor = {0.15f, 0.17f, 0.16f, 1.0f};
    Label(name + "Arrow", *lamp, arrow, {0, 0}, {64, 40}, 28);
    return lamp;
}

// The bar toward the next checkpoint along the bottom, its percentage beside it. The bar's
// controller lives outside the interface, which stays hidden until play starts, so the first
// checkpoint shown at the level's start finds it.
void AddProgressBar(GameObject& hud) {
    GameObject* bar = Box("TargetProgressBar", hud, {0, -325}, {480, 22}, {0.1f, 0.1f, 0.12f, 0.8f});
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->interactable = false;
    slider->minValue = 0.0f;
    slider->maxValue = 100.0f;
    GameObject* fill = ui::MakePanel("TargetProgressFill", *bar, kMarkerAmber);
    fill->GetComponent<engine::Image>()->raycastTarget = false;
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    slider->UpdateVisuals();
    Label("TargetProgressCaption", hud, "Next checkpoint", {0, -293}, {300, 34}, 22);
    auto* progress = GameObject::Create("TargetProgress")->AddComponent<TargetProgress>();
    progress->ProgressDisplay = slider;
    progress->ProgressDisplayText =
        Label("TargetProgressText", hud, "0%", {295, -325}, {90, 40}, 28, engine::TextAnchor::MiddleLeft);
}

}  // namespace

void AddCheckpoints(const content::LevelRecord& level, GameObject& root, LevelInfo& info,
                    GameObject& completionZone) {
    if (level.checkpoints.empty()) return;
    GameObject* group = GameObject::Create("Checkpoints", &root.transform());
    auto* chain = group->AddComponent<CheckPointsManager>();
    const auto look = engine::MaterialLibrary::GetOrCreate("CheckpointGate", {1.0f, 0.72f, 0.1f, 0.25f});
    for (const content::CheckpointRecord& point : level.checkpoints) {
        GameObject* gate = MakeBox(point.name, group, point.positionM, point.sizeM, true);
        gate->GetComponent<engine::BoxCollider>()->SetCenter(Vector3(0.0f, point.sizeM.y * 0.5f, 0.0f));
        engine::AddVisibleBody(*gate, look);
        gate->AddComponent<CheckPoint>();
        gate->AddComponent<SetTargetProgressOnEnable>();
        AddMarker(*gate);
        chain->CheckPoints.push_back(gate);
    }
    chain->CheckPoints.push_back(&completionZone);
    // The bar then leads on to the finish.
    completionZone.AddComponent<SetTargetProgressOnEnable>();
    group->SetActive(false);
    info.levelObjects.push_back(group);
}

void AddDashboard(GameObject& hud, const std::vector<content::LevelRecord>& levels, int playedLevel) {
    GameObject* panel = Box("Dashboard", hud, {-470, -262}, {320, 170}, kDashboardGround);
    auto* lamps = panel->AddComponent<engine::vehicle::VehicleDashboard>();
    lamps->leftIndicatorLamp = Lamp(*panel, "LeftIndicatorLamp", "\u25C0", -112);
    lamps->rightIndicatorLamp = Lamp(*panel, "RightIndicatorLamp", "\u25B6", 112);

    auto* odometer = panel->AddComponent<DistanceTraveled>();
    odometer->Display = ReadOut(*panel, "Odometer", "ODO", "km", 2);
    odometer->Display->text = "000000";
    panel->AddComponent<TopSpeedRecord>()->Display = ReadOut(*panel, "TopSpeed", "TOP", "km/h", -52);

    const bool checkpoints = playedLevel >= 0 && playedLevel < static_cast<int>(levels.size()) &&
                             !levels[static_cast<std::size_t>(playedLevel)].checkpoints.empty();
    if (checkpoints) AddProgressBar(hud);
}

}  // namespace zunk::scenes
