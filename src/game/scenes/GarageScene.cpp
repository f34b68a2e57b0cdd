/*
 * Builds two car-choosing screens from shared parts, along with one helper that redirects a menu's
 * garage button and one that makes a black overlay. Each screen sets up its sounds and the
 * showroom, then builds the cars at the stand's position and hands them to its controller. The
 * canvas follows, tied to that controller in two ways: pointers stored in its fields and button
 * clicks bound by method name. The controller therefore has to exist before the widgets. This code
 * only assembles the scene; browsing and choosing run later through those bindings.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/content/VehicleReader.h"
#include "game/scenes/BackKeySceneParts.h"
#include "game/scenes/ContentBuilders.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SoundSceneParts.h"
#include "game/scenes/UiBuilder.h"
#include "garage/BlackOutFade.h"
#include "garage/VehicleController.h"
#include "garage/VehicleLockController.h"
#include "garage/VehicleSelectionController.h"
#include "garage/VehicleSpecifications.h"
#include "garage/VehiclesController.h"
#include "level/GameFailOnObjects.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/VisibleBody.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarInput.h"
#include "presentation/BlackOutController.h"
#include "presentation/SmoothTarget.h"

namespace zunk::scenes {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Sets both the disc's height and the stand's position, so the cars stay level with the disc's top
// when it changes.
constexpr float kStandTopM = 0.2f;
constexpr float kTurntableDegPerSecond = 24.0f;  // VehicleController turns speed × y a second
constexpr float kCameraGlideM = 3.0f;            // how far behind its spot the camera starts
const engine::Color kPanel{0.04f, 0.05f, 0.09f, 0.82f};
const engine::Color kCoin{0.98f, 0.78f, 0.18f, 1.0f};

std::shared_ptr<engine::Material> Paint(const std::string& name, engine::Color color) {
    return engine::MaterialLibrary::GetOrCreate(name, color);
}

GameObject* Solid(const std::string& name, Vector3 position, Vector3 size, const std::string& material,
                  engine::Color color) {
    GameObject* go = MakeBox(name, nullptr, position, size, false);
    engine::AddVisibleBody(*go, Paint(material, color));
    return go;
}

// The garage room: floor, walls, the turntable in the middle, the light, and the camera, which
// glides in to its spot in front of the stand. Returns the stand's top, where a car stands.
GameObject* BuildShowroom() {
    // The centre lies half the thickness below zero, so the floor's surface is at exactly y = 0.
    // The walls, 8 high and centred at 4, rise from that same level.
    Solid("GarageFloor", {0, -0.05f, 0}, {40, 0.1f, 40}, "GarageFloor", {0.3f, 0.31f, 0.33f, 1});
    Solid("GarageBackWall", {0, 4, 11}, {40, 8, 0.4f}, "GarageWall", {0.2f, 0.23f, 0.29f, 1});
    Solid("GarageLeftWall", {-13, 4, 0}, {0.4f, 8, 40}, "GarageWall", {0.2f, 0.23f, 0.29f, 1});
    Solid("GarageRightWall", {13, 4, 0}, {0.4f, 8, 40}, "GarageWall", {0.2f, 0.23f, 0.29f, 1});

    GameObject* turntable = GameObject::Create("Turntable");
    turntable->transform().SetPosition({0, kStandTopM / 2, 0});
    auto* disc = turntable->AddComponent<engine::MeshRenderer>();
    disc->mesh = engine::PrimitiveMesh(engine::PrimitiveType::Cylinder);
    disc->material = Paint("Turntable", {0.55f, 0.57f, 0.6f, 1});
    disc->meshSize = Vector3(6.5f, kStandTopM, 6.5f);
    GameObject* stand = GameObject::Create("VehicleStand");
    // The stand is an empty marker apart from the disc, whose own centre is only half as high.
    stand->transform().SetPosition({0, kStandTopM, 0});

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().SetLocalEulerAngles(Vector3(55.0f, -25.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->color = {1.0f, 0.97f, 0.9f, 1.0f};

    // Looking at the car from the front left and a little above.
    const Vector3 eye{-3.3f, 2.1f, -6.0f};
    const Vector3 aim{0.0f, 0.75f, 0.0f};
    // The view direction is (3.3, -1.35, 6.0) before it is normalised. That gives a yaw of
    // atan2(3.3, 6.0), about 28.8 degrees. The sine of the pitch is negated because a positive
    // pitch looks down here: about 11.2 degrees.
    const Vector3 view = glm::normalize(aim - eye);
    const float yaw = glm::degrees(std::atan2(view.x, view.z));
    const float pitch = glm::degrees(-std::asin(view.y));
    GameObject* spot = GameObject::Create("CameraSpot");
    spot->transform().SetPosition(eye);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    // The start lies on the line of sight through the eye and the aim, so one pair of angles
    // points at the car from both ends of the glide. Moving the start off that line would make the
    // car drift across the picture.
    cameraObject->transform().SetPosition(eye - view * kCameraGlideM);
    cameraObject->transform().SetEulerAngles({pitch, yaw, 0.0f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.0f;
    camera->backgroundColor = {0.08f, 0.09f, 0.12f, 1.0f};
    camera->drawSky = false;
    auto* glide = cameraObject->AddComponent<SmoothTarget>();
    glide->target = &spot->transform();
    glide->speed = 2.5f;
    return stand;
}

// A car of vehicles.json made the way the levels make it, then set on the stand for show: its
// bodies are moved by the turntable spin, not by physics, and nothing drives it.
GameObject* ShowroomCar(const content::VehicleRecord& record, int number, const GameObject& stand) {
    GameObject* car = BuildVehicle(record, stand.transform().position(), number);
    // Only the car's own body and those of its direct children are collected. An object without a
    // Rigidbody adds a null, which the loop below skips.
    std::vector<engine::Rigidbody*> bodies{car->GetComponent<engine::Rigidbody>()};
    for (engine::Transform* child : car->transform().children())
        bodies.push_back(child->gameObject().GetComponent<engine::Rigidbody>());  // the body parts
    for (engine::Rigidbody* body : bodies)
        if (body) body->isKinematic = true;
    // The parts are switched off, not removed, and a car that lacks one of them is accepted.
    engine::Component* driving[] = {car->GetComponent<engine::vehicle::CarController>(),
                                    car->GetComponent<engine::vehicle::CarInput>(),
                                    car->GetComponent<GameFailOnObjects>()};
    for (engine::Component* part : driving)
        if (part) part->SetEnabled(false);
    // With y at 1 the speed is the whole rate: 24 degrees a second, one full turn in 15 seconds.
    if (auto* spin = car->GetComponent<VehicleController>()) {
        spin->y = 1.0f;
        spin->speed = kTurntableDegPerSecond;
    }

    auto* lock = car->AddComponent<VehicleLockController>();
    lock->price = record.priceCoins;
    lock->prefix = kVehicleOwnershipPrefix;
    // The id is the car's place in the vehicles file, counted from 0, and BuildVehicle gets the
    // same number. Reordering the records therefore gives the cars other ids.
    lock->id = number;
    lock->Unlock();  // in case the car was built outside a scene load, which wakes it at once
    auto* specs = car->AddComponent<VehicleSpecifications>();
    specs->Speed = record.specs.speed;
    specs->Brakes = record.specs.brakes;
    specs->Power = record.specs.power;
    specs->Acceleration = record.specs.acceleration;
    specs->Nos = record.specs.nos;
    specs->DriveTerrain = record.specs.driveTerrain;
    specs->Name = record.name;
    return car;
}

// Reads the records, logs what the reader reported, and builds one car for each record returned.
// The list keeps the file's order, so a car's index here equals its lock id. The cars share one
// position and this function hides none of them. No records means an empty list, which the screens
// still get.
std::vector<engine::Ref<GameObject>> ShowroomCars(const GameObject& stand) {
    content::Problems problems;
    const std::vector<content::VehicleRecord> records =
        content::ReadVehiclesFile(engine::Application::dataPath() / content::kVehiclesFile, problems);
    problems.Log();
    std::vector<engine::Ref<GameObject>> cars;
    for (std::size_t i = 0; i < records.size(); ++i)
        cars.emplace_back(ShowroomCar(records[i], static_cast<int>(i), stand));
    return cars;
}

GameObject* Box(const std::string& name, GameObject& parent, Vector2 position, Vector2 size,
                engine::Color color) {
    GameObject* go = ui::MakeRect(name, parent, position, size);
    go->AddComponent<engine::Image>()->color = color;
    return go;
}

// The strip along the top: the screen's title, the coin balance and the way back.
engine::Text* TopBar(GameObject& canvas, const std::string& title) {
    GameObject* bar = Box("TopBar", canvas, {0, 310}, {1280, 100}, kPanel);
    ui::MakeLabel("Title", *bar, title, {-40, 0}, {420, 80}, 52);
    Box("CoinsIcon", *bar, {220, 0}, {40, 40}, kCoin);
    return ui::MakeLabel("CoinsText", *bar, "0", {330, 0}, {160, 60}, 36)->GetComponent<engine::Text>();
}

// A read-only bar: the share of its slider that is filled.
engine::Slider* SpecBar(const std::string& name, GameObject& panel, const std::string& caption, float y) {
    // The object names come from the name and the visible text from the caption, so a caption can
    // be shortened without renaming anything.
    ui::MakeLabel(name + "Label", panel, caption, {-75, y}, {130, 36}, 26)
        ->GetComponent<engine::Text>()
        ->alignment = engine::TextAnchor::MiddleLeft;
    GameObject* go = Box(name + "Bar", panel, {65, y}, {140, 18}, {0.22f, 0.24f, 0.3f, 1});
    auto* slider = go->AddComponent<engine::Slider>();
    // Keeps the player from dragging the bar. With the range 0 to 1, a value of 0.5 stands for a
    // half-filled bar.
    slider->interactable = false;
    slider->minValue = 0.0f;
    slider->maxValue = 1.0f;
    GameObject* fill = ui::MakePanel(name + "Fill", *go, {0.3f, 0.75f, 1.0f, 1.0f});
    fill->GetComponent<engine::Image>()->raycastTarget = false;
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    // Needed after the range and fillRect are set, so that the fill matches the slider's value
    // from the start.
    slider->UpdateVisuals();
    return slider;
}

// A closed padlock: the shackle above the body.
GameObject* Padlock(GameObject& parent, Vector2 position) {
    const engine::Color metal{0.85f, 0.86f, 0.9f, 1};
    GameObject* lock = ui::MakeRect("LockIcon", parent, position, {70, 84});
    // The legs' outer edges are at 18 + 4 = 22, flush with the 44 wide top piece. They reach down
    // to y = -6 while the body's top is at y = 5, so they sink 11 units into it and no gap shows.
    Box("Shackle", *lock, {0, 22}, {44, 8}, metal);
    Box("ShackleLeft", *lock, {-18, 8}, {8, 28}, metal);
    Box("ShackleRight", *lock, {18, 8}, {8, 28}, metal);
    Box("LockBody", *lock, {0, -18}, {60, 46}, kCoin);
    Box("KeyHole", *lock, {0, -16}, {8, 18}, {0.25f, 0.18f, 0.05f, 1});
    return lock;
}

GameObject* NotEnoughCoinsDialog(GameObject& canvas, VehiclesController& garage) {
    // The browse buttons are 90 wide at x = ±250, so their inner edges are at ±205. The window
    // reaches ±200, which leaves 5 units on each side; widening it means moving those buttons too.
    GameObject* dialog = ui::MakePanel("NotEnoughCoinsDialog", canvas, {0, 0, 0, 0.7f});
    // Narrow enough to sit between the browse buttons, so no caption shows through it.
    GameObject* window = Box("Window", *dialog, {0, 0}, {400, 330}, {0.14f, 0.16f, 0.26f, 1});
    ui::MakeLabel("DialogTitle", *window, "Not enough coins", {0, 115}, {380, 60}, 40);
    ui::MakeLabel("DialogMessage", *window, "Complete levels\nto earn more coins.", {0, 25}, {380, 100}, 30);
    Bind(*QuietButton("OkButton", *window, "OK", {0, -100}, {200, 70}), &garage, "Ok_NotEnoughCoins");
    // Starts hidden; the caller keeps the returned pointer in the controller so that it can be
    // shown later.
    dialog->SetActive(false);
    return dialog;
}

// The specification panel on the left: five bars and the drive train.
void SpecsPanel(GameObject& canvas, VehiclesController& garage) {
    GameObject* panel = Box("SpecsPanel", canvas, {-470, 10}, {300, 380}, kPanel);
    ui::MakeLabel("SpecsTitle", *panel, "Specifications", {0, 150}, {280, 50}, 32);
    // The member pointer says which slider field of the controller a row fills, so one loop can
    // build all the bars and store each in its own field.
    struct Row {
        const char* name;
        const char* caption;
        engine::Ref<engine::Slider> VehiclesController::*bar;
    };
    const Row rows[] = {{"Speed", "Speed", &VehiclesController::Speed},
                        {"Brakes", "Brakes", &VehiclesController::Brakes},
                        {"Acceleration", "Accel.", &VehiclesController::Acceleration},
                        {"Power", "Power", &VehiclesController::Power},
                        {"Nos", "Nitro", &VehiclesController::Nos}};
    // The rows land at 95, 45, -5, -55 and -105, and the drive label sits below them at -150. A
    // sixth row would fall at -155, on top of that label.
    float y = 95.0f;
    for (const Row& row : rows) {
        garage.*row.bar = SpecBar(row.name, *panel, row.caption, y);
        y -= 50.0f;
    }
    ui::MakeLabel("DriveTrainLabel", *panel, "Drive", {-75, -150}, {130, 40}, 26)
        ->GetComponent<engine::Text>()
        ->alignment = engine::TextAnchor::MiddleLeft;
    garage.DriveTrain =
        ui::MakeLabel("DriveTrain", *panel, "", {65, -150}, {140, 40}, 28)->GetComponent<engine::Text>();
}

}  // namespace

void BuildCarSelection() {
    const SceneSounds sounds = AddSceneSounds();
    GameObject* stand = BuildShowroom();
    auto* garage = GameObject::Create("VehiclesController")->AddComponent<VehiclesController>();
    garage->sounds = sounds.sound;
    garage->Vehicles = ShowroomCars(*stand);

    GameObject* canvas = ui::MakeCanvas("Canvas");
    garage->totalCoinsText = TopBar(*canvas, "Garage");
    Bind(*ClickButton("BackButton", *canvas, "Back", {540, 310}, {180, 70}), garage, "BackBtnPressed");

    garage->Name =
        ui::MakeLabel("VehicleName", *canvas, "", {0, 220}, {520, 70}, 52)->GetComponent<engine::Text>();
    // The padlock and the owned badge below take nearly the same spot above the car, so they are
    // meant as alternatives, each with its own field in the controller.
    garage->LockIcon = Padlock(*canvas, {0, 140});
    GameObject* owned = Box("CarMenu", *canvas, {0, 150}, {260, 50}, {0.1f, 0.45f, 0.2f, 0.9f});
    ui::MakeLabel("OwnedText", *owned, "In your garage", {0, 0}, {260, 50}, 28);
    garage->CarMenu = owned;
    SpecsPanel(*canvas, *garage);

    GameObject* prev = QuietButton("PrevVehicleButton", *canvas, "<", {-250, 10}, {90, 110});
    Bind(*prev, garage, "PreviousVehicle");
    garage->PrevBtn = prev;
    GameObject* next = QuietButton("NextVehicleButton", *canvas, ">", {250, 10}, {90, 110});
    Bind(*next, garage, "NextVehicle");
    garage->NextBtn = next;

    GameObject* buy = QuietButton("BuyButton", *canvas, "Select", {0, -280}, {340, 90});
    Bind(*buy, garage, "SelectOrBuy");
    // The button's caption doubles as the price text. It is fetched as child 0, so nothing may be
    // added to the button ahead of its label; the coin is added afterwards for that reason.
    garage->VehiclePrice = buy->transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
    // This field gets the small coin inside the button, not the button itself, so hiding it leaves
    // the button usable.
    garage->PurchaseButton = Box("PriceCoin", *buy, {-140, 0}, {30, 30}, kCoin);
    Bind(*ClickButton("NextButton", *canvas, "Next", {520, -290}, {200, 80}), garage, "NextBtnPressed");

    // The dialog and then the black overlay are made after the other widgets, because both have to
    // cover them.
    garage->NotEnoughCoinsDialog = NotEnoughCoinsDialog(*canvas, *garage);
    garage->BlackOut = AddBlackOut(*canvas);
    AddSelectionScreenBackKey("MainMenu_TB");  // where its Back button goes
}

void BuildVehicleSelection() {
    const SceneSounds sounds = AddSceneSounds();
    GameObject* stand = BuildShowroom();
    auto* screen =
        GameObject::Create("VehicleSelectionController")->AddComponent<VehicleSelectionController>();
    screen->sound = sounds.sound;
    screen->VehicleTransform = &stand->transform();
    screen->Vehicles = ShowroomCars(*stand);

    GameObject* canvas = ui::MakeCanvas("Canvas");
    screen->TotalCoins = TopBar(*canvas, "Choose a car");
    Bind(*ClickButton("BackButton", *canvas, "Back", {540, 310}, {180, 70}), screen, "BackClick");

    // Browsing: the ends of the row have no button past them.
    const int stored = engine::PlayerPrefs::GetInt(VehicleSelectionController::kChoiceKey, 0);
    // The size is cast before the subtraction, so an empty list gives -1 and not a huge unsigned
    // number. With three cars, last is 2: a stored choice of 1 shows both browse buttons, 2 hides
    // the next one and 0 the previous one.
    const int last = static_cast<int>(screen->Vehicles.size()) - 1;
    GameObject* selection = ui::MakeRect("VehicleSelection", *canvas, {0, 0}, {1280, 720});
    screen->VehicleSelection = selection;
    GameObject* prev = QuietButton("PrevVehicleButton", *selection, "<", {-250, 10}, {90, 110});
    Bind(*prev, screen, "PrevClick");
    prev->SetActive(stored > 0);
    screen->PrevBtn = prev;
    GameObject* next = QuietButton("NextVehicleButton", *selection, ">", {250, 10}, {90, 110});
    // Method names differ by one letter's case: Nextclick is bound to browsing here, while
    // NextClick is bound to the Play button below.
    Bind(*next, screen, "Nextclick");
    next->SetActive(stored < last);
    screen->NextBtn = next;

    // Choosing shows what comes next: drive it, or change it again.
    GameObject* chosen = ui::MakeRect("ChosenPanel", *canvas, {0, 0}, {1280, 720});
    GameObject* ready = Box("ChosenBadge", *chosen, {0, -190}, {420, 64}, kPanel);
    ui::MakeLabel("ChosenText", *ready, "Ready to drive!", {0, 0}, {420, 64}, 40);
    GameObject* change = QuietButton("ChangeButton", *chosen, "Change", {-180, -280}, {280, 90});
    Bind(*change, screen, "BackToVehicleSelection");
    // A second listener on the same button hides the chosen panel itself; the argument is passed
    // as text.
    Bind(*change, chosen, "SetActive", "false");
    GameObject* play = ClickButton("PlayButton", *chosen, "Play", {180, -280}, {280, 90});
    Bind(*play, screen, "NextClick");
    screen->PlayBtn = play;
    // The screen opens on browsing. The Select button and the Change button switch this panel on
    // and off.
    chosen->SetActive(false);

    // Made after the chosen panel, since its second listener needs that panel as a target. Select
    // calls PlayClick, whereas the Play button calls NextClick.
    GameObject* select = QuietButton("SelectButton", *selection, "Select", {0, -280}, {340, 90});
    Bind(*select, screen, "PlayClick");
    Bind(*select, chosen, "SetActive", "true");
    screen->SelectBtn = select;
    AddSelectionScreenBackKey("MainMenu");  // where its Back button goes
}

// Changes the scene that an already built menu's garage button loads, so it has to run after the
// menu is made. Without such a button it logs an error and changes nothing.
void SendGarageButtonTo(const std::string& scene) {
    GameObject* go = GameObject::Find("GarageButton");
    auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Error("The menu has no GarageButton to send to " + scene);
        return;
    }
    engine::Event<>& click = button->onClick;
    // Walks backwards because a removal shifts later entries and the replacement goes to the end.
    // With three listeners and a match at index 1, the new one lands at index 2 and the loop goes
    // on to 0, so it is not handled twice.
    for (int i = click.GetPersistentEventCount() - 1; i >= 0; --i) {
        // A copy, because the target and the method are still needed after the entry is removed.
        const engine::PersistentListener listener = *click.GetPersistentListener(i);
        if (listener.method != "LoadScene") continue;
        click.RemovePersistentListener(i);
        click.AddPersistentListener(listener.target.get(), listener.method, scene);
    }
}

GameObject* AddBlackOut(GameObject& canvas) {
    GameObject* blackOut = ui::MakePanel("BlackOut", canvas, {0, 0, 0, 1});
    // Clicks have to reach the buttons beneath while the overlay covers the screen, so neither the
    // image nor the group takes them.
    blackOut->GetComponent<engine::Image>()->raycastTarget = false;
    blackOut->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    blackOut->AddComponent<BlackOutController>();
    blackOut->AddComponent<BlackOutFade>();
    blackOut->SetActive(false);
    return blackOut;
}

}  // namespace zunk::scenes
