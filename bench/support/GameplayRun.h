#pragma once
// The "Gameplay" scene loaded headless as a player starts it: a fresh preference file choosing
// the level and vehicle, the autopilot on, no class-wide leftovers of a previous run. The rest of
// the data folder stays, so the ad handler's first-run copy is logged once and not before every run.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "ads/AdvertisementHandler.h"
#include "game/LaunchOptions.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"

namespace benchsupport {

struct GameplayChoice {
    int level = 0;
    int vehicle = 0;
    int totalLevels = 10;
    // More stored choices, written after the fresh preference file is opened.
    std::function<void()> prefs;
};

inline std::unique_ptr<engine::Runtime> LoadGameplayHeadless(const std::filesystem::path& folder,
                                                             const GameplayChoice& choice,
                                                             double frameSeconds) {
    using namespace engine;
    PlayerPrefs::Close();
    std::filesystem::create_directories(folder);
    std::filesystem::remove(folder / "prefs.sqlite");
    Application::SetPersistentDataPath(folder);
    PlayerPrefs::Open(folder / "prefs.sqlite");
    PlayerPrefs::SetInt("SelectedLevel", choice.level);
    PlayerPrefs::SetInt("SelectedVehicleNum", choice.vehicle);
    PlayerPrefs::SetInt("UnlockedLevelsCount", choice.level + 1);
    PlayerPrefs::SetInt("TotalLevels", choice.totalLevels);
    PlayerPrefs::SetInt("TotalCoins", 0);
    if (choice.prefs) choice.prefs();
    TypeRegistry::ResetClassState();
    Time::SetTimeScale(1.0f);
    zunk::LaunchOptions options;
    options.headless = true;
    options.autopilot = true;
    zunk::LaunchOptions::SetCurrent(options);
    // In a real run the start scene's ad controller reads the ad settings at start-up; a level
    // never builds the handler, so neither does the measured one.
    zunk::AdvertisementHandler::GetInstance();
    auto rt = std::make_unique<Runtime>();
    rt->SetFrameSeconds(frameSeconds);
    SceneManager::LoadScene("Gameplay");
    rt->Step();
    return rt;
}

// The scene change asked for a disk sync of the preferences, which a real run has long finished
// by the time the level writes its first value; let it finish rather than time its lock.
inline void WaitForPrefsSync() {
    engine::PlayerPrefs::WaitUntilSynced(std::chrono::seconds(2));
}

}  // namespace benchsupport
