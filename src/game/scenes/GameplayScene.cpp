/*
 * Builds the driving scene from the content files and the player's stored choices. The world comes
 * first: ground, view, levels, town and vehicles, with the chosen car made active, followed by the
 * camera and given an autopilot. The interface comes after it, and nearly every piece is handed to
 * the one GameController, which needs those references to run the level. Buttons reach the
 * controller or the screens handler through method names given as text. Chase, derby and race are
 * added by their own functions, each called once the objects it takes exist.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "derby/DamageManager.h"
#include "frame/QTP_UIFade.h"
#include "game/content/LevelReader.h"
#include "game/content/VehicleReader.h"
#include "game/scenes/AutopilotEngage.h"
#include "game/scenes/BackKeySceneParts.h"
#include "game/scenes/ChaseSceneParts.h"
#include "game/scenes/CheckpointSceneParts.h"
#include "game/scenes/ContentBuilders.h"
#include "game/scenes/DerbySceneParts.h"
#include "game/scenes/MissionIntroSceneParts.h"
#include "game/scenes/RaceSceneParts.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneLook.h"
#include "game/scenes/SoundSceneParts.h"
#include "game/scenes/TownSceneParts.h"
#include "game/scenes/UiBuilder.h"
#include "level/GameCompleteScreenHandler.h"
#include "level/GameController.h"
#include "level/GameplayScreensHandler.h"
#include "level/TextAppearence.h"
#include "level/Timer.h"
#include "menus/LevelNumberLabels.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowTargetCamera.h"
#include "platform/render/Light.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/CarController.h"
#include "presentation/FadeInOut.h"
#include "presentation/RandomGameObjectEnabler.h"
#include "presentation/RefreshReflectionProbe.h"
#include "presentation/ScaleUpDown.h"
#include "presentation/SkyboxRotation.h"
#include "presentation/TextSequence.h"
#include "presentation/UI_SlideIn.h"

namespace zunk::scenes {
namespace {

// The pause and outcome screens can open while the objective is still up: opaque enough that its
// text does not read through them.
constexpr float kScreenOpacity = 0.92f;

using engine::GameObject;
using engine::Vector3;

// The click calls the method by its text, so the text must be a name the target answers to. The
// object is returned so that a caller can add more to it, as the Next button does with
// ScaleUpDown.
GameObject* Button(const std::string& name, GameObject& parent, const std::string& caption,
                   engine::Vector2 position, engine::Object* target, const std::string& method) {
    GameObject* go = ui::MakeRect(name, parent, position, {260, 80});
    go->AddComponent<engine::Image>()->color = ui::ButtonFace();
    go->AddComponent<engine::Button>()->onClick.AddPersistentListener(target, method);
    ui::MakeLabel(name + "Text", *go, caption, {0, 0}, {260, 80}, 32);
    return go;
}

// The damage panel: five zones that turn red as the damage grows, the percentage and the smoke.
void BuildDamagePanel(GameObject& canvas) {
    GameObject* panel = ui::MakeRect("DamagePanel", canvas, {-520, 200}, {220, 260});
    // Uses DamageManager's own constant, so a lookup by that tag and this panel cannot drift apart
    // in spelling.
    panel->tag = DamageManager::kTag;
    auto* manager = panel->AddComponent<DamageManager>();
    // The zones start in the panel's own slate and turn red one by one as the damage grows.
    const engine::Color slate{0.24f, 0.29f, 0.34f, 0.9f};
    GameObject* health = ui::MakeRect("InnerHealthImage", *panel, {0, 90}, {200, 30});
    health->AddComponent<engine::Image>()->color = engine::Color{0.36f, 0.62f, 0.38f, 0.9f};
    manager->innerHealthImage = health;
    manager->healthPercentage =
        ui::MakeLabel("HealthPercentage", *panel, "0%", {0, 50}, {200, 40}, 28)->GetComponent<engine::Text>();
    // Pointers to the five separate fields, in order, let one loop fill them: zone 0 goes to
    // Chunk1 and zone 4 to Chunk5.
    engine::Ref<GameObject>* zones[] = {&manager->Chunk1, &manager->Chunk2, &manager->Chunk3,
                                        &manager->Chunk4, &manager->Chunk5};
    for (int i = 0; i < 5; ++i) {
        // Centres run from 10 down to -134 in steps of 36; at 30 high, the zones keep a gap of 6.
        GameObject* zone = ui::MakeRect("Chunk" + std::to_string(i + 1), *panel,
                                        {0.0f, 10.0f - 36.0f * static_cast<float>(i)}, {180, 30});
        zone->AddComponent<engine::Image>()->color = slate;
        *zones[i] = zone;
    }
    // Created without a parent, so the smoke stands in the scene itself and not on the panel.
    manager->Smoke = GameObject::Create("Smoke");
}

// Where the scene's vehicles wait before the controller takes the chosen one to the start.
Vector3 Parking(int index) {
    // Vehicle 0 waits at x -60, vehicle 1 at -70, vehicle 2 at -80, all at z -60, so the cars
    // stand in a row ten units apart.
    return Vector3(-60.0f - 10.0f * static_cast<float>(index), 0.0f, -60.0f);
}

// Reads a stored index that may be stale, for instance after the content shrank. With a count of
// 5, a stored 4 stays 4, while 5, -1 or nothing stored gives 0. A count of 0 also gives 0, so a
// caller that indexes with the result must first check that its list is not empty.
int Chosen(const char* key, int count) {
    const int value = engine::PlayerPrefs::GetInt(key, 0);
    return value >= 0 && value < count ? value : 0;
}

// The sun, the sky that turns slowly, the reflections of the car paint, and the camera that
// follows the player's car.
engine::FollowTargetCamera* BuildView() {
    // The same angle, colour and strength as the clear day in EventAtmosphere.cpp.
    // ApplyEventAtmosphere overwrites them on the light it finds.
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().SetLocalEulerAngles(Vector3(50.0f, -30.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 1.0f;
    light->color = {1.0f, 0.96f, 0.88f, 1.0f};

    auto sky = look::Material("Sky");
    // ApplyEventAtmosphere reads this same property from the current skybox when it puts its own
    // sky in place, so the turn carries over.
    sky->SetFloat("_Rotation", 0.0f);
    engine::RenderSettings::skybox = sky;
    GameObject* skyObject = GameObject::Create("Sky");
    skyObject->AddComponent<SkyboxRotation>();
    skyObject->AddComponent<engine::ReflectionProbe>();
    skyObject->AddComponent<RefreshReflectionProbe>()->Delay = 1.0f;

    GameObject* cameraObject = GameObject::Create("Main Camera");
    // ApplyEventAtmosphere finds the camera by this tag to set its clear colour; without the tag
    // that step is skipped.
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 1500.0f;
    // Taken from the sky material, so the cleared background and the sky agree.
    camera->backgroundColor = sky->color;
    // Returned without a target: BuildGameplay sets one when it knows the chosen car, and with no
    // vehicles none is set.
    return cameraObject->AddComponent<engine::FollowTargetCamera>();
}

}  // namespace

// The order matters in several places: levels before the town and the courses, vehicles before the
// choice of car, the controller and the screens handler before the buttons that call them, and the
// completion screen before the race.
void BuildGameplay() {
    const SceneSounds sounds = AddSceneSounds();
    // One unit thick and centred at y -0.5, so its top lies at y 0. Along x it reaches from -700
    // to 4300 and along z from -2500 to 2500, which takes in the parking row as well.
    GameObject* ground =
        MakeBox("Ground", nullptr, Vector3(1800.0f, -0.5f, 0.0f), Vector3(5000.0f, 1.0f, 5000.0f), false);
    ground->tag = "Ground";
    look::Show(*ground, "Ground");
    engine::FollowTargetCamera* view = BuildView();

    auto* controller = GameObject::Create("GameController")->AddComponent<GameController>();
    controller->sound = sounds.sound;
    // Filled in step with controller->levelsInfo: courses[i] belongs to levels[i], so the one
    // stored level index fits all three lists.
    std::vector<std::vector<Vector3>> courses;
    GameObject* autopilot = nullptr;  // switched on with the in-play interface
    // Broken content is reported and left out or defaulted; the scene always builds.
    const std::filesystem::path assets = engine::Application::dataPath();
    // One list for both files and the town; each adds what it finds wrong, and it is written to
    // the log once, after the vehicles.
    content::Problems problems;
    const std::vector<content::LevelRecord> levels =
        content::ReadLevelsFile(assets / content::kLevelsFile, problems);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        BuiltLevel built = BuildLevel(levels[i], static_cast<int>(i));
        controller->levelsInfo.push_back(std::move(built.info));
        courses.push_back(std::move(built.course));
    }
    AddTown(levels, *controller, problems);
    const std::vector<content::VehicleRecord> vehicles =
        content::ReadVehiclesFile(assets / content::kVehiclesFile, problems);
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        controller->vehicles.push_back(
            BuildVehicle(vehicles[i], Parking(static_cast<int>(i)), static_cast<int>(i)));
        AddCarSounds(*controller->vehicles.back());
        // Comes after BuildVehicle because the seat is placed from the car's body box; a car
        // without the box or a VehicleEffect gets an error in the log and no driver.
        AddDynamicDriver(*controller->vehicles.back());
    }
    // Stays behind the last reader: a problem added after this call would not be in what it logs.
    problems.Log();

    // With no vehicles there is no active car, no camera target and no autopilot, but the
    // interface below is still built. The check also makes index 0, the fallback of Chosen, a
    // valid one.
    if (!controller->vehicles.empty()) {
        GameObject* chosen = controller
                                 ->vehicles[static_cast<std::size_t>(Chosen(
                                     "SelectedVehicleNum", static_cast<int>(controller->vehicles.size())))]
                                 .get();
        // Used at once without a check, so BuildVehicle has to give every vehicle a CarController.
        auto* car = chosen->GetComponent<engine::vehicle::CarController>();
        car->MakeActiveVehicle();
        view->target = &chosen->transform();
        // The autopilot is a choice of the run (--autopilot, the scenario command), not a rule
        // of the level: the AI driver outranks the keyboard input on the same car. It is always
        // built, switched off, so the autopilot can also take over during play.
        if (!courses.empty()) {
            // The course of the same level that the dashboard and the race use, since all of them
            // read "SelectedLevel" through Chosen.
            const auto& course =
                courses[static_cast<std::size_t>(Chosen("SelectedLevel", static_cast<int>(courses.size())))];
            auto* driver = chosen->AddComponent<engine::vehicle::AIDriver>();
            // Off from the start, as an enabled AI driver would take the car from the player's
            // input.
            driver->SetEnabled(false);
            autopilot = GameObject::Create("Autopilot");
            // Made inactive before AutopilotEngage is added, so the component begins on an
            // inactive object and waits for the in-play interface to be switched on.
            autopilot->SetActive(false);
            autopilot->AddComponent<AutopilotEngage>()->driver = driver;
            GameObject* path = GameObject::Create("AutopilotCourse");
            // The driver gets the points in course order. Their parent is left where it was
            // created, at the root of the scene, and serves to keep them together.
            for (std::size_t i = 0; i < course.size(); ++i) {
                GameObject* point = GameObject::Create("Waypoint" + std::to_string(i), &path->transform());
                point->transform().SetLocalPosition(course[i]);
                driver->waypoints.push_back(&point->transform());
            }
            // Only the log line depends on this; the driver and its waypoints are built either
            // way.
            if (AutopilotEngage::Wanted())
                engine::Log::Info("Autopilot drives " + chosen->name + " along " +
                                  std::to_string(course.size()) + " waypoints");
        }
    }

    GameObject* canvas = ui::MakeCanvas("Canvas");
    // Made early because the buttons of the pause, time-up and outcome screens all bind to it.
    auto* screens = GameObject::Create("GameplayScreens")->AddComponent<GameplayScreensHandler>();
    screens->GiveCardOnLevelComplete = false;

    GameObject* objectiveScreen = ui::MakePanel("ObjectiveScreen", *canvas, {0.0f, 0.0f, 0.0f, 0.6f});
    GameObject* objective = ui::MakeLabel("ObjectiveText", *objectiveScreen, "", {0, 60}, {800, 200}, 44);
    objective->AddComponent<TextAppearence>()->delay = 0.04f;
    Button("CloseObjectiveButton", *objectiveScreen, "OK", {0, -160}, controller, "CloseObjective");
    controller->ObjectiveScreen = objectiveScreen;
    controller->ObjectiveText = objective->GetComponent<engine::Text>();

    GameObject* countDown = ui::MakeLabel("CountDown", *canvas, "3", {0, 230}, {600, 160}, 120);
    // The six seconds of countdown as four beats; GO! stays until play starts.
    countDown->AddComponent<TextSequence>()->Texts = {"3", "2", "1", "GO!"};
    // Can start hidden because the controller receives it by reference on the next line and needs
    // no search.
    countDown->SetActive(false);
    controller->CountDown = countDown;

    // Covers the whole 1280 by 720 canvas and groups the in-play widgets, so that switching this
    // one object switches them all.
    GameObject* hud = ui::MakeRect("HUD", *canvas, {0, 0}, {1280, 720});
    controller->TotalScoreText =
        ui::MakeLabel("TotalScoreText", *hud, "0", {520, 320}, {200, 60}, 36)->GetComponent<engine::Text>();
    Button("ResetButton", *hud, "Reset", {500, -300}, controller, "ResetVehicle");
    // Below the top-left banner strip, so an ad banner never covers it.
    Button("PauseButton", *hud, "Pause", {500, 230}, screens, "PauseButtonPressed");
    // With no levels, Chosen gives 0 while the list is empty, so the functions that take both have
    // to allow for an empty list.
    AddDashboard(*hud, levels, Chosen("SelectedLevel", static_cast<int>(levels.size())));
    // Assigns the whole list, which drops whatever was in it; additions such as the autopilot
    // below have to come after this line.
    controller->GP_UI = {hud};
    // Null when there are no vehicles or no courses, and then only the HUD is in the list.
    if (autopilot) controller->GP_UI.push_back(autopilot);
    AddTutorial(*canvas, *controller, Chosen("SelectedLevel", static_cast<int>(levels.size())));

    GameObject* timerObject = ui::MakeRect("Timer", *canvas, {0, 320}, {240, 70});
    auto* timer = timerObject->AddComponent<Timer>();
    timer->TimerText = ui::MakeLabel("TimerText", *timerObject, "02:00", {0, 0}, {240, 70}, 44)
                           ->GetComponent<engine::Text>();
    timer->HurryText = ui::MakeLabel("HurryText", *timerObject, "Hurry up!", {0, -70}, {300, 60}, 36);
    // The canvas group goes on first, so it is already there for the fade added next.
    timer->HurryText->AddComponent<engine::CanvasGroup>();
    timer->HurryText->AddComponent<FadeInOut>()->TimeScale = 2.0f;  // a quick blink
    // The timer and the controller refer to each other. The controller gets two references below:
    // the component to run the clock, and its object to show or hide it.
    timer->gController = controller;
    timerObject->SetActive(false);
    controller->TimeController = timer;
    controller->Timer = timerObject;

    GameObject* tryAgain = ui::MakeLabel("TryAgainText", *canvas, "", {0, 200}, {800, 80}, 40);
    controller->TryAgainText = tryAgain;
    controller->TryAgainTexts = {"Watch the road!", "Mind the obstacles!", "Try again, steady now!"};

    BuildDamagePanel(*canvas);
    AddMissionIntro(*canvas, levels, Chosen("SelectedLevel", static_cast<int>(levels.size())));
    // Called without looking at the level's kind here: the chase and the derby get all the levels.
    // Both need the vehicles already on the controller, and the chase also takes the follow
    // camera.
    AddChase(levels, vehicles, *controller, *canvas, *view);
    AddDerby(levels, vehicles, *controller, *canvas);

    GameObject* timeUp = ui::MakePanel("TimeUpScreen", *canvas, {0.2f, 0.1f, 0.0f, kScreenOpacity});
    ui::MakeLabel("TimeUpTitle", *timeUp, "Time's up!", {0, 120}, {800, 120}, 72);
    Button("TimeUpRestartButton", *timeUp, "Restart", {-150, -120}, screens, "RestartButtonPressed");
    Button("TimeUpHomeButton", *timeUp, "Home", {150, -120}, screens, "HomeButtonPressed");
    // May begin hidden, unlike the pause screen, because the controller is given it directly.
    timeUp->SetActive(false);
    controller->timeUpScreen = timeUp;

    // The screens are found by name when the handler starts, so they begin active.
    GameObject* pause = ui::MakePanel("PauseScreen", *canvas, {0.0f, 0.0f, 0.0f, kScreenOpacity});
    pause->AddComponent<UI_SlideIn>()->slideType = SlideType::FromTop;
    ui::MakeLabel("PauseTitle", *pause, "Paused", {0, 160}, {600, 120}, 72);
    // The level as the game keeps it, counted from 0: named an index beside the 1-based buttons.
    engine::GameObject* levelIndex = ui::MakeLabel("PauseLevelIndex", *pause, "", {0, 80}, {600, 40}, 26);
    levelIndex->AddComponent<RefreshLevelNoOnStart>()->LevelPrefix = "Level index ";
    Button("ResumeButton", *pause, "Resume", {0, 20}, screens, "ResumeButtonPressed");
    Button("PauseRestartButton", *pause, "Restart", {0, -80}, screens, "RestartButtonPressed");
    Button("PauseHomeButton", *pause, "Home", {0, -180}, screens, "HomeButtonPressed");
    // One hint at a time under the buttons, another at each pause.
    GameObject* tips = ui::MakeRect("PauseTips", *pause, {0, -270}, {1000, 50});
    // As with the hurry text, the group is in place before the fade component. It sits on the
    // parent, so one fade covers whichever tip is showing.
    tips->AddComponent<engine::CanvasGroup>();
    tips->AddComponent<QTP_UIFade>();
    auto* tipRotation = tips->AddComponent<RandomGameObjectEnabler>();
    tipRotation->DelayPerGameObject = 4.0f;
    const char* const tipTexts[] = {"Tip: brake before the bend, not in it.",
                                    "Tip: a broken part stays broken.",
                                    "Tip: the timer does not wait; watch the clock."};
    // The bound has to equal the number of texts in tipTexts; a fourth tip needs it raised to 4.
    for (int i = 0; i < 3; ++i)
        tipRotation->Objects.push_back(
            ui::MakeLabel("PauseTip" + std::to_string(i + 1), *tips, tipTexts[i], {0, 0}, {1000, 50}, 28));

    GameObject* complete = ui::MakePanel("GameCompleteScreen", *canvas, {0.0f, 0.25f, 0.1f, kScreenOpacity});
    complete->AddComponent<UI_SlideIn>()->slideType = SlideType::FromBottom;
    ui::MakeLabel("CompleteTitle", *complete, "Level complete!", {0, 180}, {900, 120}, 72);
    auto* rewardHandler = complete->AddComponent<GameCompleteScreenHandler>();
    rewardHandler->Reward =
        ui::MakeLabel("RewardText", *complete, "0", {0, 60}, {400, 80}, 56)->GetComponent<engine::Text>();
    // Only Next gets ScaleUpDown, which sets it apart from Restart and Home beside it.
    Button("NextLevelButton", *complete, "Next", {-300, -160}, screens, "NextLevelButtonPressed")
        ->AddComponent<ScaleUpDown>();
    Button("CompleteRestartButton", *complete, "Restart", {0, -160}, screens, "RestartButtonPressed");
    Button("CompleteHomeButton", *complete, "Home", {300, -160}, screens, "HomeButtonPressed");
    controller->GameCompleteScreen = complete;
    // Called here and not beside the chase and the derby because it takes the completion screen,
    // which has only now been built.
    AddRace(levels, Chosen("SelectedLevel", static_cast<int>(levels.size())), vehicles, *controller,
            *complete);

    GameObject* fail = ui::MakePanel("GameFailScreen", *canvas, {0.3f, 0.0f, 0.0f, kScreenOpacity});
    ui::MakeLabel("FailTitle", *fail, "Level failed", {0, 160}, {900, 120}, 72);
    Button("FailRestartButton", *fail, "Restart", {-150, -120}, screens, "RestartButtonPressed");
    Button("FailHomeButton", *fail, "Home", {150, -120}, screens, "HomeButtonPressed");
    // Left active like the pause and completion screens; hiding it here would keep it from being
    // found by name when the handler starts.
    controller->GameFailedScreen = fail;

    // The card gift before the completion screen; its cards come with rewards.json.
    GameObject* card = ui::MakePanel("RandomCardScreen", *canvas, {0.1f, 0.1f, 0.3f, 0.9f});
    ui::MakeLabel("CardTitle", *card, "A gift for you!", {0, 160}, {900, 120}, 64);
    // Hidden at once, which is possible because the screens handler gets it by reference on the
    // next line.
    card->SetActive(false);
    screens->RandomCardScreen = card;
    AddGameplayBackKey();
    // Comes last, when the card screen has its title and the handler already refers to it.
    AddCardGift(*card, *screens);
}

}  // namespace zunk::scenes
