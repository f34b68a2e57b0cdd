/*
 * Builds two scenes: the start scene, a loading screen with a check that is given its loader, and
 * the scene where the player picks a driver. In the second, the CharacterSelection component is
 * the hub: stands add themselves to its lists, buttons call its methods by name, and it holds the
 * chooser and done panels. It therefore has to exist before the stands and the buttons are made.
 */
#include <string>

#include "frame/ASyncSceneLoader.h"
#include "frame/QTP_UIFade.h"
#include "game/scenes/BackKeySceneParts.h"
#include "game/scenes/CharacterModels.h"
#include "game/scenes/ContentBuilders.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneLook.h"
#include "game/scenes/SoundSceneParts.h"
#include "game/scenes/UiBuilder.h"
#include "garage/CharacterSelection.h"
#include "garage/CharacterSelectionCheck.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "presentation/SmoothLookAtYTarget.h"
#include "presentation/SmoothTarget.h"

namespace zunk::scenes {
namespace {

using engine::GameObject;
using engine::Vector3;

// With three characters the stands are at x 0, 5 and 10, and the floor is centred on the middle
// one; more characters would need the floor checked as well.
constexpr float kStandSpacingM = 5.0f;
constexpr float kStandHeightM = 0.12f;  // low, so the chosen one walks off it without a step
const engine::Color kBackdrop{0.16f, 0.19f, 0.3f, 1.0f};

// A round stand with its character on top, facing the camera.
GameObject* BuildStand(std::size_t character, CharacterSelection& selection) {
    GameObject* stand = GameObject::Create("CharacterPosition" + std::to_string(character));
    stand->transform().SetLocalPosition(Vector3(kStandSpacingM * static_cast<float>(character), 0.0f, 0.0f));
    auto* plinth = stand->AddComponent<engine::MeshRenderer>();
    plinth->mesh = engine::PrimitiveMesh(engine::PrimitiveType::Cylinder);
    plinth->material = engine::MaterialLibrary::GetOrCreate("CharacterStand", {0.82f, 0.8f, 0.74f, 1.0f});
    // Raised by half its height, the plinth runs from y 0 to 0.12, which is where the model's feet
    // are put.
    plinth->meshCenter = Vector3(0.0f, kStandHeightM * 0.5f, 0.0f);
    plinth->meshSize = Vector3(1.8f, kStandHeightM, 1.8f);
    GameObject* model = BuildCharacterModel(character, &stand->transform());
    model->transform().SetLocalPosition(Vector3(0.0f, kStandHeightM, 0.0f));
    // Models face +z while the camera stands at negative z, so without the half turn they would
    // show their backs.
    model->transform().SetLocalEulerAngles(Vector3(0.0f, 180.0f, 0.0f));
    // Both lists grow together, once per call, so the same index means the same character in each.
    // The stands must be built in character order to keep that index equal to the character's
    // number.
    selection.CharacterPositions.push_back(stand);
    selection.Characters.push_back(model);
    return stand;
}

// The light, the floor and the camera on a rig that glides from stand to stand; the camera
// itself turns after the chosen character as it walks off.
void BuildStage() {
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().SetLocalEulerAngles(Vector3(45.0f, -35.0f, 0.0f));
    sun->AddComponent<engine::Light>()->color = {1.0f, 0.96f, 0.9f, 1.0f};
    // A box 1 m thick centred at -0.5 has its top at y 0, level with the feet of the stands.
    GameObject* floor =
        MakeBox("Floor", nullptr, Vector3(5.0f, -0.5f, 4.0f), Vector3(60.0f, 1.0f, 40.0f), false);
    look::Show(*floor, "Ground");

    GameObject* rig = GameObject::Create("CameraTarget");
    // Gliding and turning are split over two objects: this component is on the rig and
    // SmoothLookAtYTarget on the camera, so they do not work on the same transform.
    rig->AddComponent<SmoothTarget>()->speed = 12.0f;
    GameObject* camera = look::AddMenuCamera(kBackdrop);
    // The parent is set first because the position and angles that follow are meant relative to
    // the rig: 1.9 m up and 4.6 m back from wherever it is.
    camera->transform().SetParent(&rig->transform(), false);
    camera->transform().SetLocalPosition(Vector3(0.0f, 1.9f, -4.6f));
    camera->transform().SetLocalEulerAngles(Vector3(10.0f, 0.0f, 0.0f));
    camera->GetComponent<engine::Camera>()->fieldOfView = 50.0f;
    camera->AddComponent<SmoothLookAtYTarget>()->speed = 2.0f;
}

}  // namespace

void BuildStartRouting() {
    ASyncSceneLoader* loader = AddLoadingScreen();
    loader->gameObject().AddComponent<CharacterSelectionCheck>()->Loader = loader;
}

void BuildCharacterSelection() {
    AddSceneSounds();
    BuildStage();
    auto* selection = GameObject::Create("CharacterSelection")->AddComponent<CharacterSelection>();
    for (std::size_t c = 0; c < CharacterCount(); ++c) BuildStand(c, *selection);

    GameObject* canvas = ui::MakeCanvas("Canvas");
    GameObject* chooser = ui::MakeRect("SelectionUI", *canvas, {0, 0}, {1280, 720});
    chooser->AddComponent<engine::CanvasGroup>();
    chooser->AddComponent<QTP_UIFade>();
    ui::MakeLabel("SelectionTitle", *chooser, "Choose your driver", {0, 300}, {900, 90}, 56);
    // Methods are bound by their names as text, so renaming one in CharacterSelection has to be
    // repeated here by hand; the compiler will not notice a mismatch.
    Bind(*ClickButton("PrevButton", *chooser, "<", {-520, 0}, {120, 120}), selection, "SelectPrevCharacter");
    Bind(*ClickButton("NextButton", *chooser, ">", {520, 0}, {120, 120}), selection, "SelectNextCharacter");
    Bind(*ClickButton("ChooseButton", *chooser, "Choose", {0, -290}, {320, 90}), selection,
         "CharacterChosen");
    // The title and all three buttons are children of this one panel, so they can be faded or
    // hidden together, apart from the done panel.
    selection->UI = chooser;

    GameObject* done = ui::MakeRect("DoneUI", *canvas, {0, 180}, {760, 120});
    done->AddComponent<engine::Image>()->color = {0.0f, 0.0f, 0.0f, 0.55f};
    ui::MakeLabel("DoneText", *done, "Let's drive!", {0, 0}, {760, 120}, 64);
    done->SetActive(false);
    selection->DoneUI = done;
    selection->NextScene = "MainMenu_TB";
    // Theming comes after both panels are filled, since it is handed the canvas with everything on
    // it.
    ui::ThemeMenu(*canvas);
    // The back key skips the choice for now; the next start offers it again.
    AddBackHandler("MainMenu_TB");
}

}  // namespace zunk::scenes
