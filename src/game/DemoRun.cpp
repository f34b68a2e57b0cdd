/*
 * Plays through the game without a person at the controls and prints what it observes. Run boots
 * the app if needed, then alternates between triggering a step of the flow and running frames
 * until the expected scene is active. WaitForScene is the common stepping loop; ReachMainMenu and
 * PlayLevel have loops of their own because they must react to what appears on the way. A step
 * that fails prints its reason and returns false, which Run turns into exit code 1.
 */
#include "game/DemoRun.h"

#include <ostream>

#include "ads/AdInitializer.h"
#include "ads/AdvertisementHandler.h"
#include "frame/ZUNKApplication.h"
#include "game/App.h"
#include "game/scenes/AutopilotEngage.h"
#include "game/scenes/GameScenes.h"
#include "garage/CharacterSelection.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace zunk {
namespace {

constexpr const char* kMainMenu = "MainMenu";
constexpr const char* kGarageMenu = "MainMenu_TB";
constexpr const char* kLoadingScene = "ZUNKInGameLoadingAnimated";
constexpr const char* kGameplay = "Gameplay";
constexpr const char* kCharacterSelection = "CharacterSelection";

// A missing object and one switched off by an inactive parent both count as not shown.
bool Shown(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go && go->activeInHierarchy();
}

// A missing object or Text component gives an empty string, so the caller's report line is still
// printed.
std::string TextOf(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : std::string();
}

}  // namespace

DemoRun::DemoRun(App& app, std::ostream& out) : app_(app), out_(out) {}

int DemoRun::Run() {
    if (!app_.running()) app_.Boot();
    out_ << "demo: seed " << app_.config().seed << ", data folder " << app_.dataDir().string() << std::endl;

    // The chain is evaluated left to right and stops at the first failure, so the order of the
    // calls is the order in which the scenes must appear.
    if (!WaitForScene(app_.config().startScene) || !WaitForScene(kStartRoutingScene) || !ReachMainMenu())
        return 1;
    PrintBalances();
    PrintAdMediator();

    for (const char* target : {kMainMenu, kGarageMenu}) {
        out_ << App::Stamp() << " LoadLevel " << target << std::endl;
        // Forgets the last text of the previous load; otherwise a new load starting with that same
        // text would not have it printed.
        loadingText_.clear();
        ZUNKApplication::LoadLevel(target);
        // The loading scene is awaited first, so a load that never passes through it fails here
        // even if the target is reached.
        if (!WaitForScene(kLoadingScene) || !WaitForScene(target)) return 1;
        PrintBalances();
    }

    // Level 0 with the first car; the first level is always open.
    engine::PlayerPrefs::SetInt("SelectedLevel", 0);
    // Both selections are stored before LoadLevel below, so they are in place by the time the
    // gameplay scene loads.
    engine::PlayerPrefs::SetInt("SelectedVehicleNum", 0);
    // Only a count below 1 is raised, so a saved game with, say, 4 unlocked levels keeps its 4.
    if (engine::PlayerPrefs::GetInt("UnlockedLevelsCount") < 1)
        engine::PlayerPrefs::SetInt("UnlockedLevelsCount", 1);
    AutopilotEngage::Choose(true);
    out_ << App::Stamp() << " LoadLevel " << kGameplay << " (level 0, autopilot)" << std::endl;
    loadingText_.clear();
    ZUNKApplication::LoadLevel(kGameplay);
    if (!WaitForScene(kLoadingScene) || !WaitForScene(kGameplay) || !PlayLevel()) return 1;
    PrintBalances();

    // Reached on success alone: the failing paths above return 1 without asking the app to quit.
    app_.Quit();
    out_ << "demo: done" << std::endl;
    return 0;
}

// The scene is compared before the deadline and before any step, so a scene that is already active
// succeeds without running a frame, and one that arrives on the last frame still counts. The
// deadline uses unscaled time, which goes on while the game is paused: a wait begun at 12 s gives
// up at 42 s.
bool DemoRun::WaitForScene(const std::string& scene) {
    const double deadline = engine::Time::unscaledTimeAsDouble() + kSceneTimeout;
    while (app_.running()) {
        if (engine::SceneManager::GetActiveSceneName() == scene) return true;
        if (engine::Time::unscaledTimeAsDouble() >= deadline) {
            const std::string& current = engine::SceneManager::GetActiveSceneName();
            out_ << App::Stamp() << " demo failed: the scene " << scene << " was not reached within "
                 << kSceneTimeout << " s (still in " << (current.empty() ? "no scene" : current) << ")"
                 << std::endl;
            return false;
        }
        app_.Step();
        // The step may have ended the app, so the scene's objects are looked up only if it still
        // runs.
        if (app_.running()) WatchLoadingText();
    }
    out_ << App::Stamp() << " demo failed: the game quit while waiting for the scene " << scene << std::endl;
    return false;
}

// Handles both outcomes of the routing scene: the garage menu is accepted at once, while the
// character selection is answered first and then followed through the loading scene. In any other
// scene it runs another frame and looks again.
bool DemoRun::ReachMainMenu() {
    // The routing scene loads one of the two; a first start chooses the shown driver.
    const double deadline = engine::Time::unscaledTimeAsDouble() + kSceneTimeout;
    while (app_.running() && engine::Time::unscaledTimeAsDouble() < deadline) {
        const std::string& scene = engine::SceneManager::GetActiveSceneName();
        if (scene == kGarageMenu) return true;
        if (scene == kCharacterSelection) {
            app_.Step();  // the selection starts
            auto* selection = engine::FindObjectOfType<CharacterSelection>();
            // Leaves for the final wait below, which goes on running frames and prints the message
            // if the menu does not come.
            if (!selection) break;
            out_ << App::Stamp() << " " << kCharacterSelection << ": choose character "
                 << selection->selectedCharacter << std::endl;
            selection->CharacterChosen();
            return WaitForScene(kLoadingScene) && WaitForScene(kGarageMenu);
        }
        app_.Step();
    }
    // This wait has a fresh 30 s deadline of its own, so together with the loop above the menu can
    // take up to about 60 s.
    return WaitForScene(kGarageMenu);
}

// Watches the level by polling named objects after each frame. The flags countDown and playing
// make their lines print once, on first sight, and cardTaken moves the gift from picking a card to
// pressing its done button. The unlocked levels and coins are read before the first frame so that
// the completion line can show both sides, such as 1 -> 2.
bool DemoRun::PlayLevel() {
    const int unlockedBefore = engine::PlayerPrefs::GetInt("UnlockedLevelsCount");
    const int coinsBefore = engine::PlayerPrefs::GetInt("TotalCoins");
    const double deadline = engine::Time::unscaledTimeAsDouble() + kLevelTimeout;
    bool countDown = false;
    bool playing = false;
    bool cardTaken = false;
    while (app_.running() && engine::Time::unscaledTimeAsDouble() < deadline) {
        app_.Step();
        if (!countDown && Shown("CountDown")) {
            countDown = true;
            out_ << App::Stamp() << " countdown: " << TextOf("CountDown") << std::endl;
        }
        if (!playing && Shown("Timer")) {
            playing = true;
            out_ << App::Stamp() << " play starts, timer " << TextOf("TimerText") << std::endl;
        }
        // The card gift before the completion screen: the first card, then, once its gift is
        // shown, done.
        if (!cardTaken && Shown("Card1")) {
            // Shown has just found the object, so Find gives it again; the object must carry a
            // Button, as the component is used without a check.
            engine::EventSystem::Click(*engine::GameObject::Find("Card1")->GetComponent<engine::Button>());
            cardTaken = true;
        } else if (cardTaken && Shown("CardDoneButton")) {
            out_ << App::Stamp() << " card gift: " << TextOf("RandomCardResult") << std::endl;
            engine::EventSystem::Click(
                *engine::GameObject::Find("CardDoneButton")->GetComponent<engine::Button>());
        }
        // Completion is tested before the failure screens, so it wins if both are up in the same
        // frame.
        if (Shown("GameCompleteScreen")) {
            const int unlocked = engine::PlayerPrefs::GetInt("UnlockedLevelsCount");
            out_ << App::Stamp() << " level 0 complete: reward " << TextOf("RewardText") << " (coins "
                 << coinsBefore << " -> " << engine::PlayerPrefs::GetInt("TotalCoins")
                 << "), unlocked levels " << unlockedBefore << " -> " << unlocked << std::endl;
            return true;
        }
        for (const char* failure : {"GameFailScreen", "TimeUpScreen"})
            if (Shown(failure)) {
                out_ << App::Stamp() << " demo failed: the level ended on " << failure << std::endl;
                return false;
            }
    }
    out_ << App::Stamp() << " demo failed: level 0 did not end within " << kLevelTimeout << " s" << std::endl;
    return false;
}

// Called after each frame of a scene wait, it prints the percentage only when the text differs
// from the last one printed, so a load that stands still for many frames gives one line.
void DemoRun::WatchLoadingText() {
    if (engine::SceneManager::GetActiveSceneName() != kLoadingScene) return;
    engine::GameObject* go = engine::GameObject::Find("LoadingPercentage");
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    if (!text || text->text == loadingText_) return;
    loadingText_ = text->text;
    // The sign is added only where the label lacks it: "45" and "45%" both print as "45%".
    bool percent = !loadingText_.empty() && loadingText_.back() == '%';
    out_ << App::Stamp() << " loading " << loadingText_ << (percent ? "" : "%") << std::endl;
}

// A run without a handler instance is reported as having 0 ad events.
void DemoRun::PrintAdMediator() {
    const AdvertisementHandler* handler = AdvertisementHandler::instance.get();
    out_ << App::Stamp() << " ad mediator: " << (handler ? handler->AdEvents.size() : 0)
         << " ad events, networks " << (AdInitializer::initialized ? "initialised" : "not initialised")
         << std::endl;
}

void DemoRun::PrintBalances() {
    out_ << App::Stamp() << " coins " << engine::PlayerPrefs::GetInt("TotalCoins") << ", diamonds "
         << engine::PlayerPrefs::GetInt("TotalDiamonds") << std::endl;
}

}  // namespace zunk
