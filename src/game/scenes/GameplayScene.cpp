#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "derby/DamageManager.h"
#include "derby/JointsManager.h"
#include "derby/MirrorBreak.h"
#include "derby/PartRenderer.h"
#include "derby/VehicleEffect.h"
#include "game/scenes/AutopilotEngage.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/UiBuilder.h"
#include "level/GameComplete.h"
#include "level/GameCompleteCheck.h"
#include "level/GameCompleteScreenHandler.h"
#include "level/GameController.h"
#include "level/GameFailOnObjects.h"
#include "level/GameFailed.h"
#include "level/GameplayScreensHandler.h"
#include "level/LevelInfo.h"
#include "level/TextAppearence.h"
#include "level/Timer.h"
#include "platform/core/Reflection.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarInput.h"

namespace zunk::scenes {
namespace {

using engine::GameObject;
using engine::Vector3;
using nlohmann::json;

// Reads a content file of the data folder; null (with the reason logged) when it is missing,
// unreadable or does not hold an object with an array under `listKey`.
json ReadContent(const std::string& file, const char* listKey) {
    const auto path = engine::Application::dataPath() / file;
    std::ifstream in(path);
    if (!in) {
        engine::Log::Error("Gameplay content " + path.string() + " cannot be read; the scene has none of it");
        return nullptr;
    }
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains(listKey) || !doc[listKey].is_array()) {
        engine::Log::Error("Gameplay content " + path.string() +
                           " is not valid: it needs an object with a \"" + listKey + "\" array");
        return nullptr;
    }
    return doc[listKey];
}

// A "[x, y, z]" entry of a content record; `fallback` (and a logged error) when it is malformed.
Vector3 Vec(const json& record, const char* key, Vector3 fallback, const std::string& where) {
    if (!record.contains(key)) return fallback;
    const json& v = record[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        engine::Log::Error(where + ": \"" + key + "\" is not a list of three numbers");
        return fallback;
    }
    return Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

float Num(const json& record, const char* key, float fallback, const std::string& where) {
    if (!record.contains(key)) return fallback;
    if (!record[key].is_number()) {
        engine::Log::Error(where + ": \"" + key + "\" is not a number");
        return fallback;
    }
    return record[key].get<float>();
}

std::string Str(const json& record, const char* key, const std::string& fallback) {
    return record.contains(key) && record[key].is_string() ? record[key].get<std::string>() : fallback;
}

// Sets every entry of `settings` on the component through its field table, so content can tune
// any field the class declares without the loader knowing it.
void ApplyFields(engine::Component& target, const json& settings, const std::string& where) {
    if (!settings.is_object()) return;
    const engine::TypeInfo& type = target.GetType();
    for (const auto& [key, value] : settings.items()) {
        const engine::FieldInfo* field = type.FindField(key);
        if (!field || field->isStatic) {
            engine::Log::Error(where + ": " + type.name + " has no field " + key);
            continue;
        }
        std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        if (value.is_array()) {  // a vector or colour: "(x, y, z)" as the field tables write it
            text = "(";
            for (std::size_t i = 0; i < value.size(); ++i) text += (i ? ", " : "") + value[i].dump();
            text += ")";
        }
        if (!field->set(&target, text))
            engine::Log::Error(where + ": " + type.name + "." + key + " rejects " + text);
    }
}

GameObject* Box(const std::string& name, GameObject* parent, Vector3 position, Vector3 size, bool trigger) {
    GameObject* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    go->transform().localPosition = position;
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return go;
}

GameObject* Button(const std::string& name, GameObject& parent, const std::string& caption,
                   engine::Vector2 position, engine::Object* target, const std::string& method) {
    GameObject* go = ui::MakeRect(name, parent, position, {260, 80});
    go->AddComponent<engine::Image>();
    go->AddComponent<engine::Button>()->onClick.AddPersistentListener(target, method);
    ui::MakeLabel(name + "Text", *go, caption, {0, 0}, {260, 80}, 32);
    return go;
}

// One level: its own root with the props, zones, obstacles and fail trigger; the start point
// and the autopilot's course stay outside it (the controller only moves the vehicle there).
struct BuiltLevel {
    LevelInfo info;
    std::vector<Vector3> course;
};

BuiltLevel BuildLevel(const json& level, int index) {
    const std::string where = "levels.json level " + std::to_string(index);
    BuiltLevel built;
    if (!level.is_object()) {
        engine::Log::Error(where + " is not an object; it is played empty");
        built.info.playerPos = &GameObject::Create("Start" + std::to_string(index))->transform();
        return built;
    }
    const std::string tagIndex = std::to_string(index);
    GameObject* root = GameObject::Create("Level" + tagIndex);

    const json start = level.value("start", json::object());
    GameObject* startPoint = GameObject::Create("Start" + tagIndex);
    startPoint->transform().localPosition = Vec(start, "position", Vector3(0.0f), where);
    startPoint->transform().localRotation =
        engine::QuaternionFromEuler(Vector3(0.0f, Num(start, "heading", 0.0f, where), 0.0f));
    built.info.playerPos = &startPoint->transform();
    built.info.levelObjText = Str(level, "objective", "Reach the finish");
    built.info.SkyBox = Str(level, "sky", "");
    built.info.levelObjects.push_back(root);

    for (const json& prop : level.value("props", json::array()))
        Box(Str(prop, "name", "Prop"), root, Vec(prop, "position", Vector3(0.0f), where),
            Vec(prop, "size", Vector3(1.0f), where), false);

    const json completion = level.value("completion", json::object());
    GameObject* zone =
        Box("CompletionZone", root, Vec(completion, "position", Vector3(0.0f, 1.5f, 40.0f), where),
            Vec(completion, "size", Vector3(8.0f, 3.0f, 6.0f), where), true);
    auto* completeZone = zone->AddComponent<GameComplete>();
    const json check = level.value("check", json::object());
    GameObject* checkZone = Box("CheckZone", root, Vec(check, "position", Vector3(0.0f, 1.5f, 70.0f), where),
                                Vec(check, "size", Vector3(8.0f, 3.0f, 6.0f), where), true);
    auto* checker = checkZone->AddComponent<GameCompleteCheck>();
    checker->_GC = completeZone;
    checker->OnCompleteReward = static_cast<int>(Num(check, "reward", 300.0f, where));

    for (const json& obstacle : level.value("obstacles", json::array()))
        Box(Str(obstacle, "name", "Obstacle"), root, Vec(obstacle, "position", Vector3(0.0f), where),
            Vec(obstacle, "size", Vector3(1.0f), where), false)
            ->tag = "Col";

    if (level.contains("fail")) {
        const json& fail = level["fail"];
        const std::string name = Str(fail, "name", "FailZone");
        GameObject* marker = GameObject::Create(name + "Sign", &root->transform());
        marker->transform().localPosition = Vec(fail, "position", Vector3(0.0f), where);
        GameObject* failZone = Box(name, root, Vec(fail, "position", Vector3(0.0f), where),
                                   Vec(fail, "size", Vector3(4.0f), where), true);
        failZone->AddComponent<GameFailed>()->Col = marker;
    }

    for (const json& point : level.value("waypoints", json::array())) {
        json holder = {{"p", point}};
        built.course.push_back(Vec(holder, "p", Vector3(0.0f), where + " waypoint"));
    }
    return built;
}

// A car with its breakable body parts; the parts are children, so they go where the car goes.
GameObject* BuildVehicle(const json& vehicle, int index, Vector3 parking) {
    const std::string where = "vehicles.json vehicle " + std::to_string(index);
    GameObject* car = GameObject::Create(Str(vehicle, "name", "Vehicle" + std::to_string(index)));
    car->tag = "Player";
    car->transform().localPosition = parking;
    const json bodyData = vehicle.value("body", json::object());
    auto* body = car->AddComponent<engine::BoxCollider>();
    body->size = Vec(bodyData, "size", Vector3(1.8f, 0.5f, 4.2f), where);
    body->center = Vec(bodyData, "center", Vector3(0.0f, 0.75f, 0.0f), where);
    auto* rb = car->AddComponent<engine::Rigidbody>();
    rb->mass = 1200.0f;
    ApplyFields(*rb, vehicle.value("rigidbody", json::object()), where);
    auto* controller = car->AddComponent<engine::vehicle::CarController>();
    ApplyFields(*controller, vehicle.value("car", json::object()), where);
    car->AddComponent<engine::vehicle::CarInput>();
    car->AddComponent<GameFailOnObjects>();
    auto* effect = car->AddComponent<VehicleEffect>();

    GameObject* shell = GameObject::Create("Shell", &car->transform());
    shell->transform().localPosition = body->center;
    effect->Meshes.push_back(shell);

    int partIndex = 0;
    for (const json& part : vehicle.value("parts", json::array())) {
        const std::string partWhere = where + " part " + std::to_string(partIndex++);
        const std::string joint = Str(part, "joint", "");
        if (joint != "hinge" && joint != "fixed") {
            engine::Log::Error(partWhere +
                               ": \"joint\" must be \"hinge\" or \"fixed\"; the part is left off");
            continue;
        }
        GameObject* go = Box(Str(part, "name", "Part"), car, Vec(part, "position", Vector3(0.0f), partWhere),
                             Vec(part, "size", Vector3(0.2f), partWhere), false);
        go->AddComponent<engine::Rigidbody>()->mass = Num(part, "mass", 10.0f, partWhere);
        const float breakForce = Num(part, "breakForce", engine::Joint::kUnbreakable, partWhere);
        if (joint == "hinge") {
            auto* hinge = go->AddComponent<engine::HingeJoint>();
            hinge->connectedBody = rb;
            hinge->anchor = Vec(part, "anchor", Vector3(0.0f), partWhere);
            hinge->axis = Vec(part, "axis", Vector3(0.0f, 1.0f, 0.0f), partWhere);
            hinge->breakForce = breakForce;
        } else {
            auto* fixed = go->AddComponent<engine::FixedJoint>();
            fixed->connectedBody = rb;
            fixed->breakForce = breakForce;
        }
        auto* joints = go->AddComponent<JointsManager>();
        if (part.value("mirror", false)) {
            go->AddComponent<PartRenderer>()->sharedMaterial = Str(part, "material", "MirrorGlass");
            auto* mirror = go->AddComponent<MirrorBreak>();
            mirror->brokenMaterial = Str(part, "brokenMaterial", "MirrorCracked");
            mirror->breakForce = Num(part, "shatterForce", mirror->breakForce, partWhere);
            joints->mirrorBreak = mirror;
        }
    }
    return car;
}

// The damage panel: five zones that turn red as the damage grows, the percentage and the smoke.
void BuildDamagePanel(GameObject& canvas) {
    GameObject* panel = ui::MakeRect("DamagePanel", canvas, {-520, 200}, {220, 260});
    panel->tag = DamageManager::kTag;
    auto* manager = panel->AddComponent<DamageManager>();
    GameObject* health = ui::MakeRect("InnerHealthImage", *panel, {0, 90}, {200, 30});
    health->AddComponent<engine::Image>();
    manager->innerHealthImage = health;
    manager->healthPercentage =
        ui::MakeLabel("HealthPercentage", *panel, "0%", {0, 50}, {200, 40}, 28)->GetComponent<engine::Text>();
    engine::Ref<GameObject>* zones[] = {&manager->Chunk1, &manager->Chunk2, &manager->Chunk3,
                                        &manager->Chunk4, &manager->Chunk5};
    for (int i = 0; i < 5; ++i) {
        GameObject* zone = ui::MakeRect("Chunk" + std::to_string(i + 1), *panel,
                                        {0.0f, 10.0f - 36.0f * static_cast<float>(i)}, {180, 30});
        zone->AddComponent<engine::Image>();
        *zones[i] = zone;
    }
    manager->Smoke = GameObject::Create("Smoke");
}

// Where the scene's vehicles wait before the controller takes the chosen one to the start.
Vector3 Parking(int index) {
    return Vector3(-60.0f - 10.0f * static_cast<float>(index), 0.0f, -60.0f);
}

int Chosen(const char* key, int count) {
    const int value = engine::PlayerPrefs::GetInt(key, 0);
    return value >= 0 && value < count ? value : 0;
}

}  // namespace

void BuildGameplay() {
    GameObject* ground =
        Box("Ground", nullptr, Vector3(1800.0f, -0.5f, 0.0f), Vector3(5000.0f, 1.0f, 5000.0f), false);
    ground->tag = "Ground";

    auto* controller = GameObject::Create("GameController")->AddComponent<GameController>();
    std::vector<std::vector<Vector3>> courses;
    GameObject* autopilot = nullptr;  // switched on with the in-play interface
    const json levels = ReadContent("levels.json", "levels");
    if (levels.is_array())
        for (std::size_t i = 0; i < levels.size(); ++i) {
            BuiltLevel built = BuildLevel(levels[i], static_cast<int>(i));
            controller->levelsInfo.push_back(std::move(built.info));
            courses.push_back(std::move(built.course));
        }
    const json vehicles = ReadContent("vehicles.json", "vehicles");
    if (vehicles.is_array()) {
        for (std::size_t i = 0; i < vehicles.size(); ++i) {
            const int index = static_cast<int>(i);
            if (vehicles[i].is_object())
                controller->vehicles.push_back(BuildVehicle(vehicles[i], index, Parking(index)));
            else
                engine::Log::Error("vehicles.json vehicle " + std::to_string(i) +
                                   " is not an object; left out");
        }
    }

    if (!controller->vehicles.empty()) {
        GameObject* chosen = controller
                                 ->vehicles[static_cast<std::size_t>(Chosen(
                                     "SelectedVehicleNum", static_cast<int>(controller->vehicles.size())))]
                                 .get();
        auto* car = chosen->GetComponent<engine::vehicle::CarController>();
        car->MakeActiveVehicle();
        // The autopilot is a choice of the run (--autopilot, the scenario command), not a rule
        // of the level: the AI driver outranks the keyboard input on the same car. It is always
        // built, switched off, so the autopilot can also take over during play.
        if (!courses.empty()) {
            const auto& course =
                courses[static_cast<std::size_t>(Chosen("SelectedLevel", static_cast<int>(courses.size())))];
            auto* driver = chosen->AddComponent<engine::vehicle::AIDriver>();
            driver->SetEnabled(false);
            autopilot = GameObject::Create("Autopilot");
            autopilot->SetActive(false);
            autopilot->AddComponent<AutopilotEngage>()->driver = driver;
            GameObject* path = GameObject::Create("AutopilotCourse");
            for (std::size_t i = 0; i < course.size(); ++i) {
                GameObject* point = GameObject::Create("Waypoint" + std::to_string(i), &path->transform());
                point->transform().localPosition = course[i];
                driver->waypoints.push_back(&point->transform());
            }
            if (AutopilotEngage::Wanted())
                engine::Log::Info("Autopilot drives " + chosen->name + " along " +
                                  std::to_string(course.size()) + " waypoints");
        }
    }

    GameObject* canvas = ui::MakeCanvas("Canvas");
    auto* screens = GameObject::Create("GameplayScreens")->AddComponent<GameplayScreensHandler>();
    screens->GiveCardOnLevelComplete = false;

    GameObject* objectiveScreen = ui::MakePanel("ObjectiveScreen", *canvas, {0.0f, 0.0f, 0.0f, 0.6f});
    GameObject* objective = ui::MakeLabel("ObjectiveText", *objectiveScreen, "", {0, 60}, {900, 200}, 44);
    objective->AddComponent<TextAppearence>()->delay = 0.04f;
    Button("CloseObjectiveButton", *objectiveScreen, "OK", {0, -160}, controller, "CloseObjective");
    controller->ObjectiveScreen = objectiveScreen;
    controller->ObjectiveText = objective->GetComponent<engine::Text>();

    GameObject* countDown = ui::MakeLabel("CountDown", *canvas, "3 2 1 GO!", {0, 0}, {600, 200}, 120);
    countDown->SetActive(false);
    controller->CountDown = countDown;

    GameObject* hud = ui::MakeRect("HUD", *canvas, {0, 0}, {1280, 720});
    controller->TotalScoreText =
        ui::MakeLabel("TotalScoreText", *hud, "0", {520, 320}, {200, 60}, 36)->GetComponent<engine::Text>();
    Button("ResetButton", *hud, "Reset", {520, -300}, controller, "ResetVehicle");
    // Below the top-left banner strip, so an ad banner never covers it.
    Button("PauseButton", *hud, "Pause", {-520, 230}, screens, "PauseButtonPressed");
    controller->GP_UI = {hud};
    if (autopilot) controller->GP_UI.push_back(autopilot);

    GameObject* timerObject = ui::MakeRect("Timer", *canvas, {0, 320}, {240, 70});
    auto* timer = timerObject->AddComponent<Timer>();
    timer->TimerText = ui::MakeLabel("TimerText", *timerObject, "02:00", {0, 0}, {240, 70}, 44)
                           ->GetComponent<engine::Text>();
    timer->HurryText = ui::MakeLabel("HurryText", *timerObject, "Hurry up!", {0, -70}, {300, 60}, 36);
    timer->gController = controller;
    timerObject->SetActive(false);
    controller->TimeController = timer;
    controller->Timer = timerObject;

    GameObject* tryAgain = ui::MakeLabel("TryAgainText", *canvas, "", {0, 200}, {800, 80}, 40);
    controller->TryAgainText = tryAgain;
    controller->TryAgainTexts = {"Watch the road!", "Mind the obstacles!", "Try again, steady now!"};

    BuildDamagePanel(*canvas);

    GameObject* timeUp = ui::MakePanel("TimeUpScreen", *canvas, {0.2f, 0.1f, 0.0f, 0.85f});
    ui::MakeLabel("TimeUpTitle", *timeUp, "Time's up!", {0, 120}, {800, 120}, 72);
    Button("TimeUpRestartButton", *timeUp, "Restart", {-150, -120}, screens, "RestartButtonPressed");
    Button("TimeUpHomeButton", *timeUp, "Home", {150, -120}, screens, "HomeButtonPressed");
    timeUp->SetActive(false);
    controller->timeUpScreen = timeUp;

    // The screens are found by name when the handler starts, so they begin active.
    GameObject* pause = ui::MakePanel("PauseScreen", *canvas, {0.0f, 0.0f, 0.0f, 0.7f});
    ui::MakeLabel("PauseTitle", *pause, "Paused", {0, 160}, {600, 120}, 72);
    Button("ResumeButton", *pause, "Resume", {0, 20}, screens, "ResumeButtonPressed");
    Button("PauseRestartButton", *pause, "Restart", {0, -80}, screens, "RestartButtonPressed");
    Button("PauseHomeButton", *pause, "Home", {0, -180}, screens, "HomeButtonPressed");

    GameObject* complete = ui::MakePanel("GameCompleteScreen", *canvas, {0.0f, 0.25f, 0.1f, 0.85f});
    ui::MakeLabel("CompleteTitle", *complete, "Level complete!", {0, 180}, {900, 120}, 72);
    auto* rewardHandler = complete->AddComponent<GameCompleteScreenHandler>();
    rewardHandler->Reward =
        ui::MakeLabel("RewardText", *complete, "0", {0, 60}, {400, 80}, 56)->GetComponent<engine::Text>();
    Button("NextLevelButton", *complete, "Next", {-300, -160}, screens, "NextLevelButtonPressed");
    Button("CompleteRestartButton", *complete, "Restart", {0, -160}, screens, "RestartButtonPressed");
    Button("CompleteHomeButton", *complete, "Home", {300, -160}, screens, "HomeButtonPressed");
    controller->GameCompleteScreen = complete;

    GameObject* fail = ui::MakePanel("GameFailScreen", *canvas, {0.3f, 0.0f, 0.0f, 0.85f});
    ui::MakeLabel("FailTitle", *fail, "Level failed", {0, 160}, {900, 120}, 72);
    Button("FailRestartButton", *fail, "Restart", {-150, -120}, screens, "RestartButtonPressed");
    Button("FailHomeButton", *fail, "Home", {150, -120}, screens, "HomeButtonPressed");
    controller->GameFailedScreen = fail;

    // The card gift comes later; the screen object is here so the flow can already name it.
    GameObject* card = ui::MakePanel("RandomCardScreen", *canvas, {0.1f, 0.1f, 0.3f, 0.9f});
    ui::MakeLabel("CardTitle", *card, "A gift for you!", {0, 160}, {900, 120}, 64);
    card->SetActive(false);
    screens->RandomCardScreen = card;
}

}  // namespace zunk::scenes
