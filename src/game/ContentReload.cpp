#include "game/ContentReload.h"

#include <filesystem>

#include "frame/ZUNKGameplaySettings.h"
#include "game/content/CheckContent.h"
#include "game/scenes/GameScenes.h"
#include "menus/UIThemes.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"
#include "tutorial/TutorialTexts.h"

namespace zunk {

namespace {

// Screens on the way to another scene. Loaded again, the start screen would make a second ad
// controller and rating prompt (they are made once a run), and a loading screen would start its
// way again beside the load it has under way.
bool OnTheWay(const std::string& scene) {
    return scene == kStartScene || scene == kStartRoutingScene || scene == "ZUNKInGameLoadingAnimated";
}

// The on-screen line names the first problem; the log has them all.
constexpr std::size_t kShownProblemBytes = 150;

}  // namespace

void DropContentCaches() {
    engine::Resources::ClearCache();
    ZUNKGameplaySettings::ResetClassState();
    UIThemes::ResetClassState();
    TutorialTexts::ResetClassState();
}

void ContentReload::AfterFrame() {
    if (engine::Input::GetKeyDown(kKey) && !engine::Application::IsQuitting()) Reload();
    note_.Tick();
}

bool ContentReload::Reload() {
    if (!engine::Runtime::HasCurrent()) return false;
    engine::Runtime& runtime = engine::Runtime::Current();
    // A load under way, the player's own choice, would be overtaken.
    if (runtime.activeSceneName().empty() || runtime.sceneLoadPending() ||
        OnTheWay(runtime.activeSceneName())) {
        Refuse("a scene is being loaded; press F5 again once it shows");
        return false;
    }
    const std::string scene = runtime.activeSceneName();
    const std::filesystem::path assets = engine::Application::dataPath();

    // Everything is read and checked before anything is let go, so a mistake costs nothing.
    const content::Problems problems = content::ValidateAssets(assets);
    if (!problems.empty()) {
        for (const std::string& line : problems.Lines()) engine::Log::Error(kRefused + line);
        note_.Show(RefusalNote(problems), true);
        return false;
    }

    DropContentCaches();
    // A scene loaded again starts as any loaded scene does, not under a pause it no longer shows.
    engine::Time::SetTimeScale(1.0f);
    engine::SceneManager::LoadScene(scene);
    engine::Log::Info(std::string(kReloaded) + " from " + assets.string() + "; loading " + scene + " again");
    note_.Show(kReloaded, false);
    return true;
}

std::string ContentReload::RefusalNote(const content::Problems& problems) {
    if (problems.empty()) return kRefused;
    std::string note = kRefused + engine::QuoteForLog(problems.list().front().Line(), kShownProblemBytes);
    if (problems.size() > 1) note += "\n(and " + std::to_string(problems.size() - 1) + " more: see the log)";
    return note;
}

void ContentReload::Refuse(const std::string& why) {
    engine::Log::Error(kRefused + why);
    note_.Show(kRefused + why, true);
}

}  // namespace zunk
