/*
 * Builds the loading screen and the loader that works it. AddLoadingScreen lays out a screen and a
 * black cover on one canvas, then hands the parts that change to an ASyncSceneLoader on an object
 * of its own. BuildLoadingAnimated adds the component that starts the load and points it at that
 * loader.
 */
#include <string>

#include "frame/ASyncSceneLoader.h"
#include "frame/LoadCustomSceneOnStart.h"
#include "frame/LoadingAnimationSelector.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/UiBuilder.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/RotationToandFro.h"

namespace zunk::scenes {

ASyncSceneLoader* AddLoadingScreen() {
    engine::GameObject* canvas = ui::MakeCanvas("Canvas", 100);

    engine::GameObject* screen = ui::MakePanel("LoadingScreen", *canvas, {0.08f, 0.09f, 0.12f, 1.0f});
    auto* screenGroup = screen->AddComponent<engine::CanvasGroup>();
    // The screen starts transparent here and inactive further down, while the black cover starts
    // opaque, so the scene opens on black.
    screenGroup->alpha = 0.0f;
    auto* screenFade = screen->AddComponent<QTP_UIFade>();

    engine::GameObject* bar = ui::MakeRect("LoadingBar", *screen, {0, -220}, {800, 24});
    bar->AddComponent<engine::Image>()->color = {0.2f, 0.22f, 0.28f, 1.0f};  // the track the fill runs along
    engine::GameObject* fill = ui::MakeRect("LoadingScaleImage", *bar, {0, 0}, {800, 24});
    auto* fillImage = fill->AddComponent<engine::Image>();
    fillImage->color = {0.95f, 0.62f, 0.1f, 1.0f};
    fillImage->type = engine::ImageType::Filled;
    fillImage->fillMethod = engine::FillMethod::Horizontal;  // grows from the left
    // The fill is as large as its track and is revealed by this share: 0.25 would show 200 of the
    // 800 units.
    fillImage->fillAmount = 0.0f;

    engine::GameObject* mask = ui::MakeRect("LoadingTextMask", *screen, {0, -160}, {400, 60});
    // Starts the mask at a tenth of its width, 40 of 400 units. The caption is its child and takes
    // on the same scale.
    mask->transform().SetLocalScale(engine::Vector3(0.1f, 1.0f, 0.0f));
    ui::MakeLabel("LoadingCaption", *mask, "LOADING", {0, 0}, {400, 60}, 40);

    engine::GameObject* percentage =
        ui::MakeLabel("LoadingPercentage", *screen, "0", {0, -280}, {200, 50}, 32);

    AddLoadingTips(*screen);  // the rotating driving tips and the headline

    engine::GameObject* icons = ui::MakeRect("LoadingIcons", *screen, {0, 40}, {160, 160});
    icons->AddComponent<LoadingAnimationSelector>()->LoadedAnimationIndex = 0;
    engine::GameObject* wheel = ui::MakeRect("SteeringWheelIcon", *icons, {0, 0}, {160, 160});
    wheel->tag = "AnimatedIcon";
    auto* wheelImage = wheel->AddComponent<engine::Image>();
    wheelImage->color = {0.95f, 0.62f, 0.1f, 1.0f};
    // Three quarters of a disc, so the icon reads as a spinner rather than a blank square.
    wheelImage->type = engine::ImageType::Filled;
    wheelImage->fillMethod = engine::FillMethod::Radial360;
    wheelImage->fillAmount = 0.75f;
    auto* steer = wheel->AddComponent<RotationToandFro>();
    // Only z is set, so the icon swings in the plane of the screen.
    steer->Rotation = engine::Vector3(0.0f, 0.0f, 60.0f);
    steer->AnimationTime = 0.5f;
    screen->SetActive(false);

    engine::GameObject* cover = ui::MakePanel("BlackGui", *canvas, {0.0f, 0.0f, 0.0f, 1.0f});
    auto* coverGroup = cover->AddComponent<engine::CanvasGroup>();
    coverGroup->alpha = 1.0f;
    // The cover spans the canvas, so it must let clicks through even when it has faded out.
    coverGroup->blocksRaycasts = false;
    auto* coverFade = cover->AddComponent<QTP_UIFade>();

    engine::GameObject* loaderObject = engine::GameObject::Create("SceneLoader");
    auto* loader = loaderObject->AddComponent<ASyncSceneLoader>();
    // The loader gets the fade components for the cover and the screen, but the plain objects for
    // the bar's fill and the mask.
    loader->BlackGui = coverFade;
    loader->LoadingScreen = screenFade;
    loader->LoadingScaleImage = fill;
    loader->LoadingTextMaskImage = mask;
    loader->LoadingPercentage = percentage->GetComponent<engine::Text>();
    return loader;
}

// The animated loading scene every LoadLevel passes through: it loads the stored target.
void BuildLoadingAnimated() {
    ASyncSceneLoader* loader = AddLoadingScreen();
    loader->gameObject().AddComponent<LoadCustomSceneOnStart>()->Loader = loader;
}

}  // namespace zunk::scenes
