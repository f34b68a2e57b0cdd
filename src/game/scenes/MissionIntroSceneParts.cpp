/*
 * Builds the opening of a level from its intro record. AddMissionIntro checks that the level has
 * an intro with cameras, places a hidden camera for each record, then takes one of two paths: a
 * shot gets a caption panel and a StartingAnim, anything else gets a help panel and a
 * MissionStartAnimation. Nothing plays here: the builders only hand those components the objects
 * and timings they work with. The scene's Main Camera has to exist beforehand for its view
 * settings to be copied.
 */
#include "game/scenes/MissionIntroSceneParts.h"

#include <string>

#include "game/scenes/UiBuilder.h"
#include "level/MissionStartAnimation.h"
#include "level/StartingAnim.h"
#include "level/TextCharacterByCharacterAppearance.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace zunk::scenes {
namespace {

using content::IntroRecord;
using engine::GameObject;

// Above the level's own camera (depth 0) while shown.
constexpr float kIntroCameraDepth = 1.0f;
// The strip along the bottom: under the objective's OK button, between the dashboard and the
// Reset button.
const engine::Vector2 kPanelPosition{30, -275};
const engine::Vector2 kPanelSize{670, 140};
const engine::Color kPanelColor{0.0f, 0.0f, 0.0f, 0.75f};

// The camera on a child of its shot, the object shown and hidden with it; both start hidden.
engine::Camera* PlaceCamera(const content::IntroCameraRecord& record, int index, const engine::Camera* main) {
    GameObject* shot = GameObject::Create("IntroShot" + std::to_string(index));
    shot->transform().SetLocalPosition(record.positionM);
    GameObject* lens = GameObject::Create("IntroCamera" + std::to_string(index), &shot->transform());
    // The lens sits at its shot's origin and only needs turning. The direction runs from the
    // camera to its target, so the two points must differ.
    lens->transform().SetRotation(engine::LookRotation(record.lookAtM - record.positionM));
    auto* camera = lens->AddComponent<engine::Camera>();
    camera->fieldOfView = record.fieldOfViewDeg;
    camera->depth = kIntroCameraDepth;
    // The same clipping range and background as the level's camera keep the views alike; without
    // that camera the new one keeps its defaults.
    if (main) {
        camera->nearClipPlane = main->nearClipPlane;
        camera->farClipPlane = main->farClipPlane;
        camera->backgroundColor = main->backgroundColor;
    }
    // A view needs both its object active and its component enabled. BuildTitleShot enables the
    // component in advance, so there only the object is left to switch.
    camera->SetEnabled(false);
    shot->SetActive(false);
    return camera;
}

GameObject* Panel(const std::string& name, GameObject& canvas) {
    GameObject* panel = ui::MakeRect(name, canvas, kPanelPosition, kPanelSize);
    panel->AddComponent<engine::Image>()->color = kPanelColor;
    return panel;
}

void BuildSequence(GameObject& canvas, const IntroRecord& intro,
                   const std::vector<engine::Camera*>& cameras) {
    GameObject* panel = Panel("MissionHelpPanel", canvas);
    GameObject* label = ui::MakeLabel("MissionHelpText", *panel, "", {-90, 0}, {470, 130}, 26);
    // Typed from the left, so the line does not shift as it grows.
    label->GetComponent<engine::Text>()->alignment = engine::TextAnchor::MiddleLeft;
    label->AddComponent<TextCharacterByCharacterAppearance>()->CharactersChangedPerSecond =
        intro.charactersPerSecond;

    GameObject* ok = ui::MakeRect("MissionHelpOkButton", *panel, {250, 0}, {150, 64});
    ok->AddComponent<engine::Image>()->color = ui::ButtonFace();
    // OK closes the help: the player has read it.
    ok->AddComponent<engine::Button>()->onClick.AddPersistentListener(panel, "SetActive", "false");
    ui::MakeLabel("MissionHelpOkButtonText", *ok, "OK", {0, 0}, {150, 64}, 28);

    // The animation gets an object of its own: on the panel, it would be deactivated together with
    // the help when the player presses OK.
    auto* animation = GameObject::Create("MissionIntro")->AddComponent<MissionStartAnimation>();
    animation->AnimDuration = intro.animDurationS;
    animation->MissionStartObjectiveTexts = intro.helpTexts;
    animation->HelpLabel = label->GetComponent<engine::Text>();
    animation->NextHelpTextDelay = intro.nextTextDelayS;
    animation->Ok_Button = ok;
    for (engine::Camera* camera : cameras) animation->MissionStartCameras.push_back(camera);
    animation->MissionStartCamerasSwitchTimings = intro.switchTimingsS;
}

// The damage panel is the in-play interface that shows from the start; the shot hides it.
void BuildTitleShot(GameObject& canvas, const IntroRecord& intro, engine::Camera& camera,
                    GameObject* mainCamera) {
    GameObject* panel = Panel("IntroTitlePanel", canvas);
    ui::MakeLabel("IntroTitleText", *panel, intro.caption, {0, 0}, {640, 130}, 40);
    panel->SetActive(false);
    auto* anim = GameObject::Create("TitleShot")->AddComponent<StartingAnim>();
    // AnimCam is the parent shot object, not the lens, so switching that one object shows or hides
    // the view. It is still inactive, so enabling the camera next does not show it yet.
    anim->AnimCam = &camera.transform().parent()->gameObject();
    camera.SetEnabled(true);
    anim->StartingPanel = panel;
    anim->MainCam = mainCamera;
    // The lookup works only if the driving interface is already on the canvas. Without the panel
    // GPUI stays unset and the rest of the shot is still built.
    if (engine::Transform* damage = canvas.transform().Find("DamagePanel"))
        anim->GPUI = &damage->gameObject();
    else
        engine::Log::Warning(
            "Title shot: the driving screen has no DamagePanel to hold back during the shot");
}

}  // namespace

void AddMissionIntro(GameObject& canvas, const std::vector<content::LevelRecord>& levels, int level) {
    if (level < 0 || static_cast<std::size_t>(level) >= levels.size()) return;
    const std::optional<IntroRecord>& intro = levels[static_cast<std::size_t>(level)].intro;
    if (!intro || intro->cameras.empty()) return;
    GameObject* mainCamera = GameObject::Find("Main Camera");
    if (!mainCamera)
        engine::Log::Warning("Mission intro: the scene has no Main Camera to hand the view back to");
    const engine::Camera* main = mainCamera ? mainCamera->GetComponent<engine::Camera>() : nullptr;
    std::vector<engine::Camera*> cameras;
    for (std::size_t i = 0; i < intro->cameras.size(); ++i)
        cameras.push_back(PlaceCamera(intro->cameras[i], static_cast<int>(i), main));
    // An intro without cameras has already returned, so front() is valid. A shot uses this first
    // camera only; further ones stay disabled and hidden.
    if (intro->kind == IntroRecord::Kind::Shot)
        BuildTitleShot(canvas, *intro, *cameras.front(), mainCamera);
    else
        BuildSequence(canvas, *intro, cameras);
}

}  // namespace zunk::scenes
