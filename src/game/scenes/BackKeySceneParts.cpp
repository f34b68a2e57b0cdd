/*
 * Creates the object that handles the back key in a scene, and builds the two exit dialogs that
 * some of those handlers open. Both dialogs come from one shared routine, which differs only in
 * its texts, object names and handler type. Each is registered as a prefab the first time its
 * template is asked for, and the template is then given to the back-key handler. Handlers without
 * a dialog get the name of a scene instead.
 */
#include "game/scenes/BackKeySceneParts.h"

#include "game/scenes/SoundSceneParts.h"
#include "game/scenes/UiBuilder.h"
#include "menus/BackHandler.h"
#include "menus/ExitButtonGameplayHandler.h"
#include "menus/ExitButtonMainMenuHandler.h"
#include "menus/GamePlaySceneBackHandler.h"
#include "menus/MainMenuBackHandler.h"
#include "menus/SelectionScreenBackHandler.h"
#include "menus/UI_ColorSelector.h"
#include "platform/core/Prefab.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace zunk::scenes {
namespace {

using engine::GameObject;

// Above the scene's screens and icon ads, below the ad banners and interstitials.
constexpr int kDialogueSortingOrder = 100;

// What differs between the two dialogs. The names of the yes and no buttons are set per dialog,
// while the methods they call are the same for both.
struct DialogueLook {
    const char* root;
    const char* title;
    const char* message;
    const char* yesButton;
    const char* noButton;
};

// A dimmed backdrop that takes every click behind the dialog, and a box in the player's theme
// with the question and the yes and no buttons bound to `handler`.
GameObject* BuildExitDialogue(const DialogueLook& look, GameObject& root, engine::Component& handler) {
    root.AddComponent<engine::RectTransform>()->StretchToParent();
    // A canvas of its own lets the dialog be sorted as a whole against the scene's other canvases.
    root.AddComponent<engine::Canvas>()->sortingOrder = kDialogueSortingOrder;
    // The dialog also opens where no menu has published the theme yet: in a level.
    root.AddComponent<UI_ColorSelector>()->FollowThemeChoice = true;

    ui::MakePanel("Backdrop", root, {0.0f, 0.0f, 0.0f, 0.65f});
    GameObject* box = ui::MakeRect("Box", root, {0, 0}, {760, 380});
    box->AddComponent<engine::Image>();
    ui::AddTheme(*box, ContentType::Secondary);
    ui::AddTheme(*ui::MakeLabel("Title", *box, look.title, {0, 110}, {700, 80}, 48), ContentType::Secondary);
    ui::AddTheme(*ui::MakeLabel("Message", *box, look.message, {0, 30}, {700, 60}, 30),
                 ContentType::Secondary);
    // One row per answer, so both buttons go through the same building steps below.
    struct Answer {
        const char* name;
        const char* caption;
        float x;
        const char* method;
    };
    // Both handler types must offer these two methods by name, the main menu's included, although
    // the names speak of gameplay.
    const Answer answers[] = {{look.yesButton, "Yes", -170.0f, "ExitGameplayYesPressed"},
                              {look.noButton, "No", 170.0f, "ExitGameplayNoPressed"}};
    // With a width of 260 and centres at -170 and 170, the buttons leave a gap of 80 between them.
    for (const Answer& answer : answers) {
        GameObject* button = ClickButton(answer.name, *box, answer.caption, {answer.x, -110}, {260, 90});
        Bind(*button, &handler, answer.method);
        ui::AddTheme(*button, ContentType::Main);
        // The caption is themed separately from its button. This relies on ClickButton making the
        // caption the button's first child; another child placed before it would get the theme
        // instead.
        ui::AddTheme(button->transform().children()[0]->gameObject(), ContentType::Main);
    }
    return &root;
}

// Puts the handler on the dialog's root, so it lives and goes with the dialog, and creates it
// before the buttons that are bound to it.
template <class Handler>
GameObject* Build(const DialogueLook& look) {
    GameObject* root = GameObject::Create(look.root);
    return BuildExitDialogue(look, *root, *root->AddComponent<Handler>());
}

GameObject* BuildMainMenuExitDialogue() {
    return Build<ExitButtonMainMenuHandler>({"MainMenuExitDialogue", "Quit ZUNK Drive?",
                                             "Your coins and levels are saved.", "ExitYesButton",
                                             "ExitNoButton"});
}

GameObject* BuildGameplayExitDialogue() {
    return Build<ExitButtonGameplayHandler>({"GameplayExitDialogue", "Leave this level?",
                                             "You go back to the main menu.", "ExitGameplayYesButton",
                                             "ExitGameplayNoButton"});
}

// Returns the entry held by the registry, not the temporary passed to Register, which is gone
// after that statement.
const engine::Prefab& Registered(const char* name, GameObject* (*build)()) {
    engine::Prefab::Register(engine::Prefab(name, build));
    return *engine::Prefab::Find(name);
}

}  // namespace

const engine::Prefab& MainMenuExitDialogueTemplate() {
    // The static makes registration happen once, on the first call; later calls return the same
    // reference.
    static const engine::Prefab& prefab = Registered("MainMenuExitDialogue", &BuildMainMenuExitDialogue);
    return prefab;
}

const engine::Prefab& GameplayExitDialogueTemplate() {
    static const engine::Prefab& prefab = Registered("GameplayExitDialogue", &BuildGameplayExitDialogue);
    return prefab;
}

// The key and the on-screen exit button share one handler, so both ways out can lead to the same
// dialog.
void AddMainMenuBackKey(GameObject& canvas) {
    auto* handler = GameObject::Create("BackKey")->AddComponent<MainMenuBackHandler>();
    handler->ExitDialogue = MainMenuExitDialogueTemplate();
    // Top left, under the banners (the icon ads take the top right).
    Bind(*ClickButton("GameExitButton", canvas, "Exit", {-530, 250}, {180, 60}), handler,
         "GameExitButtonPressed");
}

void AddGameplayBackKey() {
    GameObject::Create("BackKey")->AddComponent<GamePlaySceneBackHandler>()->ExitDialogue =
        GameplayExitDialogueTemplate();
}

// Takes a scene name and no dialog, so the name has to match a registered scene by the time the
// key is used.
void AddSelectionScreenBackKey(const char* mainMenuScene) {
    GameObject::Create("BackKey")->AddComponent<SelectionScreenBackHandler>()->MainMenuSceneName =
        mainMenuScene;
}

void AddBackHandler(const char* backScene) {
    GameObject::Create("BackKey")->AddComponent<BackHandler>()->BackSceneName = backScene;
}

}  // namespace zunk::scenes
