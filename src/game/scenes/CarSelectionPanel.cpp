#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/content/VehicleReader.h"
#include "game/scenes/ContentBuilders.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SoundSceneParts.h"
#include "game/scenes/UiBuilder.h"
#include "game/sounds/GameSounds.h"
#include "garage/CarSelectionMenu.h"
#include "garage/CarSpecs.h"
#include "garage/LockController.h"
#include "garage/MainMenuGarage.h"
#include "garage/VehicleContentHandler.h"
#include "garage/VehicleController.h"
#include "menus/ButtonClickSound.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/services/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "presentation/DisableOnEnable.h"
#include "presentation/EnableOnEnable.h"

namespace zunk::scenes {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr engine::Color kPanelColor{0.08f, 0.1f, 0.18f, 0.92f};
constexpr engine::Color kEntryColor{0.16f, 0.2f, 0.32f, 1.0f};
constexpr engine::Color kLockColor{0.42f, 0.3f, 0.04f, 1.0f};
constexpr engine::Color kCoinColor{0.98f, 0.78f, 0.18f, 1.0f};
constexpr engine::Color kBarColor{0.3f, 0.75f, 1.0f, 1.0f};
constexpr float kListViewWidth = 940.0f;
constexpr float kListViewX = -130.0f;
const Vector2 kEntrySize{180, 150};

// Where the showroom cars stand in the menu, out of the selection camera's view.
Vector3 ShowroomPlace(int number) {
    return Vector3(-12.0f + 6.0f * static_cast<float>(number), 0.0f, 40.0f);
}

GameObject* MakeImage(const std::string& name, GameObject& parent, Vector2 position, Vector2 size,
                      engine::Color color) {
    GameObject* go = ui::MakeRect(name, parent, position, size);
    go->AddComponent<engine::Image>()->color = color;
    return go;
}

engine::Text* TextOf(GameObject* label) {
    return label->GetComponent<engine::Text>();
}

// A box drawn in one colour, with no collider.
void AddSlab(const std::string& name, Vector3 position, Vector3 size, engine::Color color,
             engine::PrimitiveType shape) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetLocalPosition(position);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::PrimitiveMesh(shape);
    renderer->material = engine::MaterialLibrary::GetOrCreate(name, color);
    renderer->meshSize = size;
}

// The showroom: the cars of assets/vehicles.json standing still at their places, the turntable
// in front of the selection camera, and a light. Returns the turntable.
engine::Transform* BuildShowroom(MainMenuGarage& garage,
                                 const std::vector<content::VehicleRecord>& vehicles) {
    GameObject* sun = GameObject::Create("ShowroomLight");
    sun->transform().SetLocalEulerAngles(Vector3(45.0f, -35.0f, 0.0f));
    sun->AddComponent<engine::Light>()->intensity = 1.1f;
    AddSlab("ShowroomFloor", Vector3(0.0f, -0.05f, 10.0f), Vector3(80.0f, 0.1f, 80.0f),
            {0.2f, 0.22f, 0.27f, 1.0f}, engine::PrimitiveType::Box);
    AddSlab("TurntableDisc", Vector3(0.0f, 0.0f, 0.0f), Vector3(6.5f, 0.12f, 6.5f),
            {0.55f, 0.57f, 0.62f, 1.0f}, engine::PrimitiveType::Cylinder);
    GameObject* turntable = GameObject::Create("Turntable");
    turntable->transform().SetLocalPosition(Vector3(0.0f, 0.06f, 0.0f));
    turntable->transform().SetLocalEulerAngles(Vector3(0.0f, 150.0f, 0.0f));

    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        const int number = static_cast<int>(i);
        GameObject* car = BuildShowroomCar(vehicles[i], ShowroomPlace(number), number);
        car->GetComponent<VehicleController>()->y = 0.0f;  // standing until the panel takes it
        garage.CarArr.push_back(car);
    }
    return &turntable->transform();
}

// One entry of the list: the car's name, its padlock with the price (hidden with it once the car
// is owned) and the marker the toggle lights while it is the choice.
GameObject* BuildEntry(GameObject& list, VehicleContentHandler& handler, engine::ToggleGroup& group,
                       const content::VehicleRecord& vehicle, int number, float x) {
    const std::string name = "VehicleEntry" + std::to_string(number);
    GameObject* entry = MakeImage(name, list, {x, 0}, kEntrySize, kEntryColor);
    ui::MakeLabel(name + "Name", *entry, vehicle.name, {0, 40}, {170, 36}, 26);
    GameObject* marker = MakeImage(name + "Marker", *entry, {0, -64}, {170, 10}, kCoinColor);
    marker->GetComponent<engine::Image>()->raycastTarget = false;

    GameObject* lock = MakeImage("Lock", *entry, {0, -22}, {150, 44}, kLockColor);
    MakeImage("Padlock", *lock, {-50, 0}, {22, 20}, kCoinColor)
        ->GetComponent<engine::Image>()
        ->raycastTarget = false;
    GameObject* price = ui::MakeLabel("PriceText", *lock, "", {14, 0}, {100, 40}, 24);

    auto* toggle = entry->AddComponent<engine::Toggle>();
    toggle->targetGraphic = entry->GetComponent<engine::Image>();
    toggle->graphic = marker->GetComponent<engine::Image>();
    toggle->group = &group;
    toggle->onValueChanged.AddPersistentListener(&handler, "VehicleSelect", name);

    auto* click = entry->AddComponent<ButtonClickSound>();
    click->Clip = sounds::Clip(sounds::kClick);
    click->Mixer = sounds::EffectsGroup();

    auto* controller = entry->AddComponent<LockController>();
    controller->price = vehicle.priceCoins;
    controller->priceText = TextOf(price);
    controller->lockImage = lock;
    controller->prefix = kVehicleOwnershipPrefix;
    controller->id = number;
    return entry;
}

// The horizontal list under the turntable. The content is as wide as the entries plus the view
// less one entry, so every entry can come to the middle; its pivot puts the anchored x of
// entry n's middle at (n - 1.5) * -200, the rule the list keeps.
VehicleContentHandler* BuildList(GameObject& panel, CarSelectionMenu& menu, CarSpecs& specs,
                                 const std::vector<content::VehicleRecord>& vehicles) {
    GameObject* view =
        MakeImage("VehicleListView", panel, {kListViewX, -265}, {kListViewWidth, 176}, kPanelColor);
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->vertical = false;
    // The arrows at its ends move the list one entry along.
    // Entries scrolled out of the view still take the pointer; the strip beside it keeps them from
    // being picked unseen.
    const float ends = kListViewWidth / 2 + 20;
    const float right = kListViewX + kListViewWidth / 2;
    MakeImage("VehicleListBeside", panel, {(right + 640) / 2, -265}, {640 - right, 176}, kPanelColor);
    const float step = VehicleContentHandler::kEntrySpacing / scroll->scrollSensitivity;
    Bind(*ClickButton("ListLeftButton", panel, "<", {kListViewX - ends, -265}, {40, 176}), scroll, "Scroll",
         engine::FieldCodec<Vector2>::ToText(Vector2(-step, 0)));
    Bind(*ClickButton("ListRightButton", panel, ">", {kListViewX + ends, -265}, {40, 176}), scroll, "Scroll",
         engine::FieldCodec<Vector2>::ToText(Vector2(step, 0)));
    const float spacing = VehicleContentHandler::kEntrySpacing;
    const float span = spacing * static_cast<float>(std::max<std::size_t>(vehicles.size(), 1) - 1);
    const float width = kListViewWidth + span;
    GameObject* list = ui::MakeRect("VehicleList", *view, {0, 0}, {width, 160});
    auto* rect = list->GetComponent<engine::RectTransform>();
    rect->pivot = Vector2((VehicleContentHandler::AnchoredXFor(0) + kListViewWidth / 2) / width, 0.5f);
    rect->anchoredPosition = Vector2(VehicleContentHandler::AnchoredXFor(0), 0);
    scroll->content = rect;
    auto* group = list->AddComponent<engine::ToggleGroup>();
    auto* handler = list->AddComponent<VehicleContentHandler>();
    handler->sMenu = &menu;
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        GameObject* entry = BuildEntry(*list, *handler, *group, vehicles[i], static_cast<int>(i),
                                       -span / 2 + spacing * static_cast<float>(i));
        entry->GetComponent<engine::Toggle>()->onValueChanged.AddPersistentListener(&specs, "updateSpecs");
    }
    return handler;
}

// The four bars of the chosen car, each with its caption and value.
CarSpecs* BuildSpecs(GameObject& panel) {
    GameObject* box = MakeImage("CarSpecsPanel", panel, {470, 50}, {300, 400}, kPanelColor);
    ui::MakeLabel("CarSpecsTitle", *box, "Specs", {0, 165}, {280, 50}, 34);
    auto* specs = box->AddComponent<CarSpecs>();
    const char* captions[] = {"Speed", "Acceleration", "Handling", "Braking"};
    engine::Ref<engine::Image>* bars[] = {&specs->first, &specs->second, &specs->third, &specs->fourth};
    engine::Ref<engine::Text>* values[] = {&specs->Value1, &specs->Value2, &specs->Value3, &specs->Value4};
    for (int i = 0; i < 4; ++i) {
        const float y = 95.0f - 78.0f * static_cast<float>(i);
        const std::string name = std::string("Spec") + std::to_string(i + 1);
        ui::MakeLabel(name + "Caption", *box, captions[i], {0, y + 16}, {280, 30}, 22);
        GameObject* track =
            MakeImage(name + "Track", *box, {-35, y - 16}, {190, 16}, {0.2f, 0.23f, 0.33f, 1.0f});
        GameObject* fill = MakeImage(name + "Bar", *track, {0, 0}, {190, 16}, kBarColor);
        auto* image = fill->GetComponent<engine::Image>();
        image->type = engine::ImageType::Filled;
        image->fillMethod = engine::FillMethod::Horizontal;
        image->fillAmount = 0.0f;
        *bars[i] = image;
        *values[i] = TextOf(ui::MakeLabel(name + "Value", *box, "", {100, y - 16}, {70, 30}, 22));
    }
    return specs;
}

// A dialog over the whole panel (it takes the pointer, so the list behind waits) with a message
// and its buttons.
GameObject* BuildDialog(const std::string& name, GameObject& panel, const std::string& message) {
    GameObject* dialog = ui::MakeRect(name, panel, {0, 0}, {1280, 720});
    dialog->AddComponent<engine::Image>()->color = {0.0f, 0.0f, 0.0f, 0.6f};
    GameObject* window = MakeImage("Window", *dialog, {0, 0}, {620, 300}, {0.14f, 0.16f, 0.26f, 1.0f});
    ui::MakeLabel(name + "Message", *window, message, {0, 60}, {580, 120}, 34);
    dialog->SetActive(false);
    return dialog;
}

GameObject& WindowOf(GameObject& dialog) {
    return dialog.transform().GetChild(0)->gameObject();
}

// The bar along the top: the title, the balance and the way back to the hub.
struct TopBar {
    engine::Text* coins;
    GameObject* close;
};
TopBar BuildTopBar(GameObject& panel) {
    GameObject* top = MakeImage("CarSelectionTopBar", panel, {0, 320}, {1280, 80}, kPanelColor);
    // Right of the banner an ad may show in the top left corner.
    ui::MakeLabel("CarSelectionTitle", *top, "Choose your car", {-90, 0}, {380, 60}, 40);
    MakeImage("CoinsIcon", *top, {210, 0}, {40, 40}, kCoinColor)
        ->GetComponent<engine::Image>()
        ->raycastTarget = false;
    return {TextOf(ui::MakeLabel("CoinsText", *top, "0", {320, 0}, {160, 60}, 34)),
            ClickButton("CloseButton", *top, "Close", {545, 0}, {170, 60})};
}

}  // namespace

void AddCarSelectionPanel(GameObject& canvas) {
    GameObject* tab = ClickButton("CarSelectButton", canvas, "Cars", {-490, 150}, {240, 70});
    // What the hub shows now, the tab with it; the panel hides it while open and the menu camera
    // brings it back.
    ObjectList hub;
    for (engine::Transform* child : canvas.transform().children())
        if (child->gameObject().activeSelf() && child->gameObject().GetComponent<engine::RectTransform>())
            hub.push_back(&child->gameObject());

    GameObject* garageObject = GameObject::Create("MainMenuGarage");
    garageObject->SetActive(false);  // its start opens the car tab, so it waits for the first press
    auto* garage = garageObject->AddComponent<MainMenuGarage>();
    content::Problems problems;
    const std::vector<content::VehicleRecord> vehicles =
        content::ReadVehiclesFile(engine::Application::dataPath() / content::kVehiclesFile, problems);
    problems.Log();
    engine::Transform* turntable = BuildShowroom(*garage, vehicles);

    GameObject* menuCamera = GameObject::FindWithTag("MainCamera");
    if (menuCamera) menuCamera->AddComponent<EnableOnEnable>()->ToEnable = hub;
    GameObject* selectionCamera = GameObject::Create("VehicleSelCamera");
    selectionCamera->transform().SetLocalPosition(Vector3(1.6f, 2.1f, -7.2f));
    selectionCamera->transform().SetLocalEulerAngles(Vector3(12.0f, 0.0f, 0.0f));
    auto* camera = selectionCamera->AddComponent<engine::Camera>();
    camera->depth = 1.0f;
    camera->drawSky = false;
    camera->backgroundColor = {0.12f, 0.13f, 0.18f, 1.0f};
    selectionCamera->SetActive(false);

    // Not filling the canvas, so the menu's theme leaves the see-through middle alone.
    GameObject* controller = ui::MakeRect("CarSelectController", canvas, {0, 0}, {1280, 720});
    controller->SetActive(false);
    auto* menu = controller->AddComponent<CarSelectionMenu>();
    GameObject* panel = ui::MakeRect("VehicleSelection", *controller, {0, 0}, {1280, 720});
    panel->AddComponent<DisableOnEnable>()->ToDisable = hub;

    const TopBar top = BuildTopBar(*panel);
    CarSpecs* specs = BuildSpecs(*panel);
    VehicleContentHandler* list = BuildList(*panel, *menu, *specs, vehicles);
    GameObject* play = ClickButton("PlayButton", *panel, "Play", {530, -265}, {200, 90});

    GameObject* purchase = BuildDialog("PurchaseDialogue", *panel, "Buy this car?");
    GameObject* yes = ClickButton("YesButton", WindowOf(*purchase), "YES", {-140, -80}, {220, 70});
    GameObject* no = ClickButton("NoButton", WindowOf(*purchase), "NO", {140, -80}, {220, 70});
    GameObject* insufficient = BuildDialog("InsufficentDialogue", *panel, "Not enough coins for this car.");
    GameObject* ok = ClickButton("OkButton", WindowOf(*insufficient), "OK", {0, -80}, {220, 70});

    garage->CarSelectButton = tab;
    garage->CarSelectController = controller;
    menu->totalCoinsVehicleSelection = top.coins;
    menu->PurchaseDialogue = purchase;
    menu->InsufficentDialogue = insufficient;
    menu->SelectedObjContent = &list->gameObject();
    menu->VehicleSelection = panel;
    menu->mmGarage = garage;
    menu->vehicleSelTransforn = turntable;
    menu->VehicleSelCamera = selectionCamera;
    menu->MMCamera = menuCamera;
    GameObject* blackOut = AddBlackOut(*panel);
    garage->BlackOut = blackOut;
    menu->BlackOut = blackOut;

    Bind(*tab, garageObject, "SetActive", "true");
    Bind(*tab, garage, "CarSelectClick");
    Bind(*tab, specs, "updateSpecs");
    Bind(*yes, menu, "YES");
    Bind(*yes, specs, "updateSpecs");
    Bind(*no, menu, "NO");
    Bind(*ok, menu, "OK");
    Bind(*play, menu, "NextClick");
    // Closing puts the cars back in their places and the hub in front of the menu camera.
    Bind(*top.close, menu, "ResetCarForMM");
    Bind(*top.close, garage, "MenuTabClick");
    Bind(*top.close, selectionCamera, "SetActive", "false");
    if (menuCamera) Bind(*top.close, menuCamera, "SetActive", "true");
}

}  // namespace zunk::scenes
