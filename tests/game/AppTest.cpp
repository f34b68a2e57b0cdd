#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "GameTestSupport.h"
#include "game/App.h"
#include "game/DemoRun.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"

namespace gametest {
namespace {

using AppTest = GameTest;

TEST_F(AppTest, BootOpensThePrefsAndBuildsTheStartSceneInTheFirstFrame) {
    zunk::App app(Config());
    app.Boot();
    EXPECT_TRUE(app.running());
    EXPECT_TRUE(engine::PlayerPrefs::IsOpen());
    EXPECT_EQ(engine::Application::persistentDataPath(), dir_);
    EXPECT_EQ(app.prefsFile(), dir_ / "prefs.sqlite");
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "");
    app.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), kStart);
    EXPECT_EQ(sceneLog_.str(), "[0.02s] scene (none) -> gametest.Start\n");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "prefs.sqlite"));
}

// Quitting tears the objects down before the store commits, so what OnDestroy writes is saved.
TEST_F(AppTest, QuitDestroysTheObjectsThenCommitsThePrefs) {
    {
        zunk::App app(Config());
        app.Boot();
        app.Step();
        auto* gauge = engine::FindObjectOfType<Gauge>();
        ASSERT_NE(gauge, nullptr);
        gauge->count = 12;
        app.Quit();
        EXPECT_FALSE(app.running());
        EXPECT_FALSE(engine::Runtime::HasCurrent());
        EXPECT_FALSE(engine::PlayerPrefs::IsOpen());
    }
    engine::PlayerPrefs::ResetForTests();
    engine::PlayerPrefs::Open(dir_ / "prefs.sqlite");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("gametest.lastCount"), 12);
}

TEST_F(AppTest, RestartStartsFromProcessStartStateButKeepsTheClock) {
    zunk::App app(Config());
    app.Boot();
    app.RunFrames(3);
    engine::Clock::Set(engine::DateTime::FromCivil(2026, 1, 2, 3, 4, 5));
    World::level = 5;
    World::weather = "storm";
    engine::Time::SetTimeScale(0.25f);
    engine::PlayerPrefs::SetString("gametest.name", "Ann");

    app.Restart();
    EXPECT_EQ(World::level, 1);
    EXPECT_EQ(World::weather, "sunny");
    EXPECT_EQ(Gauge::created, 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Time::frameCount(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString("gametest.name"), "Ann");
    EXPECT_EQ(engine::Clock::Now(), engine::DateTime::FromCivil(2026, 1, 2, 3, 4, 5));
    app.Step();
    EXPECT_EQ(Gauge::created, 1);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), kStart);
}

TEST_F(AppTest, TheGameAskingToQuitEndsTheRunAfterThatFrame) {
    zunk::App app(Config());
    app.Boot();
    app.Step();
    engine::Application::Quit();
    app.RunFor(5.0);
    EXPECT_FALSE(app.running());
    EXPECT_EQ(engine::Time::frameCount(), 2);
    app.Boot();
    EXPECT_FALSE(engine::Application::IsQuitting());
    app.RunFor(0.5);
    EXPECT_TRUE(app.running());
    EXPECT_EQ(engine::Time::frameCount(), 30);
}

TEST_F(AppTest, ARelativeDataFolderIsResolvedOnce) {
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    zunk::AppConfig config = Config();
    config.dataDir = "save";
    zunk::App app(config);
    std::filesystem::current_path(previous);
    app.Boot();
    app.Step();
    app.Quit();
    EXPECT_EQ(app.dataDir(), dir_ / "save");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "save" / "prefs.sqlite"));
}

TEST_F(AppTest, AnUnusableDataFolderIsLoggedAndTheGameStillRuns) {
    std::ofstream(dir_ / "file") << "not a folder";
    zunk::AppConfig config = Config();
    config.dataDir = dir_ / "file";
    engine::LogCapture log;
    zunk::App app(config);
    app.Boot();
    app.RunFrames(2);
    engine::PlayerPrefs::SetInt("gametest.k", 1);
    app.Step();
    EXPECT_TRUE(app.running());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("gametest.k"), 1);
    EXPECT_GE(log.CountErrors(), 1);
}

// The demo gives up on a scene that never comes instead of running on.
TEST_F(AppTest, TheDemoRunFailsWhenAStepIsNotReached) {
    zunk::App app(Config());  // the test scenes have no main menu
    std::ostringstream out;
    int code = zunk::DemoRun(app, out).Run();
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.str().find(
                  "demo failed: the scene MainMenu was not reached within 30 s (still in gametest.Start)"),
              std::string::npos)
        << out.str();
    EXPECT_LE(engine::Time::unscaledTimeAsDouble(), 30.1);
}

}  // namespace
}  // namespace gametest
