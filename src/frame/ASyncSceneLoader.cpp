/*
 * Runs a scene change behind a loading screen. DemoSceneLoadAsync resets the display and starts
 * the coroutine, which fades the screen in, waits a second, and then stores the load operation in
 * async. From then on Update writes the percentage from it, while the coroutine drives the bar and
 * the mask.
 */
#include "frame/ASyncSceneLoader.h"

#include "frame/SceneFallback.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace zunk {

void ASyncSceneLoader::Update() {
    if (!async) return;
    // The cast drops the fraction, so a progress of 0.678 shows as 67.
    if (auto* text = LoadingPercentage.get())
        text->text = std::to_string(static_cast<int>(async->progress() * 100.0f));
}

void ASyncSceneLoader::DemoSceneLoadAsync(std::string scene) {
    if (auto* text = LoadingPercentage.get()) text->text = "0";
    if (auto* screen = LoadingScreen.get()) screen->gameObject().SetActive(true);
    // The coroutine's wait runs on scaled time, so a game left paused at scale 0 would never get
    // past it.
    engine::Time::SetTimeScale(1.0f);
    if (auto* cover = BlackGui.get()) {
        cover->TextOut = true;
        cover->TextIn = false;
    }
    StartCoroutine(CompleteDemoLoading(std::move(scene)));
}

engine::Coroutine ASyncSceneLoader::CompleteDemoLoading(std::string scene) {
    if (auto* screen = LoadingScreen.get()) {
        if (auto* group = screen->GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = true;
        screen->TextOut = false;
        screen->TextIn = true;
    }
    co_await engine::WaitForSeconds{1.0};

    async = engine::SceneManager::LoadSceneAsync(scene);
    // The fallback scene is tried only when ReportUnloadableScene returns true. If no load starts,
    // async stays null and Update leaves the text alone.
    if (!async && ReportUnloadableScene(scene)) async = engine::SceneManager::LoadSceneAsync(kFallbackScene);
    if (!async) co_return;
    async->allowSceneActivation = true;

    while (!async->isDone()) {
        ShowProgress(async->progress());
        if (async->progress() >= 0.9f) co_return;  // the engine finishes and activates on its own
        co_await engine::NextFrame{};
    }
}

void ASyncSceneLoader::ShowProgress(float progress) {
    // The added 0.1 makes up for the loop ending at 0.9: a progress of 0.45 fills 0.55 of the bar,
    // and 0.9 fills it whole.
    if (auto* holder = LoadingScaleImage.get())
        if (auto* image = holder->GetComponent<engine::Image>()) image->fillAmount = progress + 0.1f;
    if (auto* mask = LoadingTextMaskImage.get()) {
        engine::Transform& t = mask->transform();
        t.SetLocalScale(engine::Vector3(progress + 0.1f, t.localScale().y, 0.0f));
    }
}

ENGINE_REFLECT(ASyncSceneLoader) {
    ENGINE_FIELD(BlackGui);
    ENGINE_FIELD(LoadingScreen);
    ENGINE_FIELD(LoadingScaleImage);
    ENGINE_FIELD(LoadingTextMaskImage);
    ENGINE_FIELD(LoadingPercentage);
    ENGINE_METHOD(DemoSceneLoadAsync);
    ENGINE_METHOD(CompleteDemoLoading);
}

}  // namespace zunk
