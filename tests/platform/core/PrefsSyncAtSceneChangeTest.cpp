/*
 * Checks that changing scene, not the timer, brings committed preferences to a synced state: one
 * value is set and committed by a frame, seen to be unsynced, and then a scene is loaded.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsTestSupport.h"

using namespace engine;
using namespace std::chrono_literals;

// A scene change asks for the frames committed so far to be synced, without waiting for the
// periodic sync (an hour here).
TEST(PrefsSyncAtSceneChangeTest, ASceneChangeSyncsWhatTheOldSceneCommitted) {
    prefs_test::TempFolder folder;
    const auto file = folder.path() / "prefs.db";
    PlayerPrefs::ResetForTests();
    PlayerPrefs::SetSyncIntervalForTests(1h);
    PlayerPrefs::Open(file);
    ASSERT_TRUE(PlayerPrefs::IsOpen());
    SceneManager::Register("PrefsSyncTarget", [] { GameObject::Create("target"); });
    {
        Runtime rt;
        PlayerPrefs::SetInt("coins", 5);
        rt.Step();
        ASSERT_EQ(PlayerPrefs::PendingWrites(), 0u);
        // Gives an unwanted early sync time to show itself before the check.
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(PlayerPrefs::IsSynced()) << "synced before the scene changed";
        ASSERT_TRUE(SceneManager::LoadScene("PrefsSyncTarget"));
        rt.Step();
        // The sync may finish some time after the Step, so it is polled; 20 s is only the limit
        // for a failing run.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        bool synced = PlayerPrefs::IsSynced();
        for (; !synced && std::chrono::steady_clock::now() < deadline; synced = PlayerPrefs::IsSynced())
            std::this_thread::sleep_for(1ms);
        EXPECT_TRUE(synced);
    }
    PlayerPrefs::ResetForTests();
}
