#include <string>

#include "frame/QTP_UIFade.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/UiBuilder.h"
#include "level/GameController.h"
#include "platform/core/Transform.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/DisableOnEnable.h"
#include "tutorial/RandomHelp.h"
#include "tutorial/RandomText.h"
#include "tutorial/TutorialCompleteTests.h"
#include "tutorial/TutorialControlLock.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialTexts.h"

namespace zunk::scenes {
namespace {

using engine::GameObject;
using Lesson = TutorialTexts::Lesson;

constexpr int kTutorialLevel = 0;
// The hints sit just above the bottom row of controls: below the objective's OK button, which
// may still show when play starts, between the dashboard (lower left) and the Reset button.
const engine::Vector2 kHintPosition{30, -232};
const engine::Vector2 kHintSize{660, 56};
constexpr float kControlRow = -300.0f;
const engine::Vector2 kControlSize{200, 56};

GameObject* Hint(const std::string& name, GameObject& parent, const std::string& text) {
    GameObject* strip = ui::MakeRect(name, parent, kHintPosition, kHintSize);
    strip->AddComponent<engine::Image>()->color = {0.0f, 0.0f, 0.0f, 0.7f};
    ui::MakeLabel(name + "Text", *strip, text, {0, 0}, kHintSize, 26);
    return strip;
}

// An on-screen key cap naming a control; the lesson that teaches it shows it.
GameObject* ControlKey(const std::string& name, GameObject& hud, const std::string& caption, float x) {
    GameObject* key = ui::MakeRect(name, hud, {x, kControlRow}, kControlSize);
    key->AddComponent<engine::Image>()->color = ui::ButtonFace();
    ui::MakeLabel(name + "Text", *key, caption, {0, 0}, kControlSize, 24);
    key->SetActive(false);
    return key;
}

}  // namespace

void AddTutorial(GameObject& canvas, GameController& controller, int level) {
    if (level != kTutorialLevel) return;
    engine::Transform* hudTransform = canvas.transform().Find("HUD");
    engine::Transform* resetTransform = canvas.transform().Find("HUD/ResetButton");
    if (!hudTransform || !resetTransform) {
        engine::Log::Error("Tutorial: the driving screen has no HUD with a ResetButton; no tutorial");
        return;
    }
    GameObject& hud = hudTransform->gameObject();
    GameObject& resetButton = resetTransform->gameObject();
    const TutorialTexts& texts = TutorialTexts::Instance();
    auto step = [&](Lesson lesson) -> const TutorialTexts::Step& { return texts.Steps[lesson]; };

    // Hints belong to the interface shown with play; they wait hidden until the manager starts.
    GameObject* hints = ui::MakeRect("TutorialUI", hud, {0, 0}, {1280, 720});
    hints->SetActive(false);
    // The manager starts with play (it is part of the in-play interface), not during the countdown.
    GameObject* tutorial = GameObject::Create("Tutorial");
    tutorial->SetActive(false);
    auto* manager = tutorial->AddComponent<TutorialManager>();
    manager->TutorialUIParent = hints;
    auto* tests = tutorial->AddComponent<TutorialCompleteTests>();
    tests->Manager = manager;
    controller.GP_UI.push_back(tutorial);

    // The welcome's Start button sits at the right end of its strip, its text beside it.
    GameObject* welcome = Hint("TutorialWelcomeHint", *hints, step(TutorialTexts::Welcome).Hint);
    if (engine::Transform* text = welcome->transform().Find("TutorialWelcomeHintText"))
        if (auto* rect = text->gameObject().GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition = {-90, 0};
            rect->sizeDelta = {540, kHintSize.y};
        }
    GameObject* start = ui::MakeRect("TutorialStartButton", *welcome, {240, 0}, {160, 48});
    start->AddComponent<engine::Image>()->color = ui::ButtonFace();
    start->AddComponent<engine::Button>()->onClick.AddPersistentListener(manager, "TutorialHelpDidCompleted",
                                                                         "0");
    ui::MakeLabel("TutorialStartButtonText", *start, "Start", {0, 0}, {160, 48}, 28);

    const float keyX[] = {0.0f, 25.0f, -195.0f,
                          245.0f};  // by lesson: welcome (none), accelerate, steer, brake
    GameObject* controls[TutorialTexts::kLessonCount] = {nullptr};
    for (int lesson : {TutorialTexts::Accelerate, TutorialTexts::Steer, TutorialTexts::Brake})
        controls[lesson] =
            ControlKey(std::string(TutorialTexts::kLessonNames[static_cast<std::size_t>(lesson)]) + "Control",
                       hud, texts.Controls[static_cast<std::size_t>(lesson)], keyX[lesson]);
    // The reset lesson teaches the screen's own Reset button.
    controls[TutorialTexts::Reset] = &resetButton;
    resetButton.SetActive(false);
    resetButton.GetComponent<engine::Button>()->onClick.AddPersistentListener(tests, "ControlCarPressed");

    GameObject* previousDone = nullptr;
    for (int lesson = 0; lesson < TutorialTexts::kLessonCount; ++lesson) {
        const TutorialTexts::Step& words = step(static_cast<Lesson>(lesson));
        const std::string name =
            "Tutorial" + std::string(TutorialTexts::kLessonNames[static_cast<std::size_t>(lesson)]);
        TutorialHelp help;
        help.HelpGO = lesson == TutorialTexts::Welcome ? welcome : Hint(name + "Hint", *hints, words.Hint);
        help.ControlGO = controls[lesson];
        help.Delay = words.Delay;
        // The praise for a step stays until the next hint takes its place.
        if (previousDone) help.HelpGO->AddComponent<DisableOnEnable>()->ToDisable = {previousDone};
        previousDone = nullptr;
        if (!words.Done.empty() && lesson + 1 < TutorialTexts::kLessonCount) {
            previousDone = ui::MakeLabel(name + "Done", *hints, words.Done, kHintPosition, kHintSize, 32);
            help.GoOnCompletion = previousDone;
        }
        manager->Tutorial.push_back(help);
    }

    for (const auto& vehicle : controller.vehicles) {
        if (!vehicle) continue;
        auto* lock = vehicle->AddComponent<TutorialControlLock>();
        lock->AccelerateControl = controls[TutorialTexts::Accelerate];
        lock->SteerControl = controls[TutorialTexts::Steer];
        lock->BrakeControl = controls[TutorialTexts::Brake];
        lock->Tests = tests;
    }
}

void AddLoadingTips(GameObject& screen) {
    const TutorialTexts& texts = TutorialTexts::Instance();
    GameObject* headline = ui::MakeLabel("LoadingHeadline", screen, "", {0, 250}, {1000, 60}, 36);
    headline->AddComponent<RandomText>()->Texts = texts.LoadingLines;

    GameObject* tips = ui::MakeLabel("LoadingHelp", screen, "", {0, 175}, {1000, 50}, 28);
    tips->AddComponent<engine::CanvasGroup>();
    tips->AddComponent<QTP_UIFade>();
    tips->AddComponent<RandomHelp>()->texts = texts.Tips;
}

}  // namespace zunk::scenes
