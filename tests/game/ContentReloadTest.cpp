// F5 while the shipped game runs on a copy of the assets folder: the copy's files are changed
// under the running game, as a level designer changes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameTestSupport.h"
#include "ShippedGameFixture.h"
#include "frame/ZUNKApplication.h"
#include "frame/ZUNKGameplaySettings.h"
#include "game/ContentReload.h"
#include "level/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Clock.h"
#include "platform/services/Input.h"
#include "platform/services/Log.h"
#include "rewards/ClaimTime.h"

namespace {

namespace fs = std::filesystem;
using zunk::ContentReload;
using zunk::ContentReloadNote;

void EditJson(const fs::path& file, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json document;
    std::ifstream(file) >> document;
    edit(document);
    std::ofstream(file, std::ios::trunc) << document.dump(2);
}

// What a reload must leave alone: the wallet, progress and the player's choices.
constexpr const char* kKeptPrefs[] = {"TotalCoins", "TotalDiamonds", "UnlockedLevelsCount", "SelectedLevel",
                                      "SelectedVehicleNum"};

class ContentReloadTest : public gametest::GameTest {
public:
    void SetUp() override {
        assets_ = dir_ / "assets";
        fs::copy(engine::Application::dataPath(), assets_, fs::copy_options::recursive);
        engine::Application::SetDataPath(assets_);
        ASSERT_TRUE(app_.Boot()) << app_.bootError();
        engine::PlayerPrefs::SetInt("SelectedCharacter", 0);
        zunk::claimtime::Write(engine::Clock::Now());  // today's daily reward is taken
        app_.Step();                                   // on the start screen
    }
    void TearDown() override { app_.Quit(); }

    // The hub, with a wallet, progress and a choice of level and car.
    void ToHub() {
        ASSERT_TRUE(RunUntilScene("MainMenu_TB"));
        engine::PlayerPrefs::SetInt("TotalCoins", 4321);
        engine::PlayerPrefs::SetInt("TotalDiamonds", 17);
        engine::PlayerPrefs::SetInt("UnlockedLevelsCount", 3);
        engine::PlayerPrefs::SetInt("SelectedLevel", 0);
        engine::PlayerPrefs::SetInt("SelectedVehicleNum", 1);
        for (const char* key : kKeptPrefs) kept_.push_back(engine::PlayerPrefs::GetInt(key));
    }
    // The loading screen on its way to a level, before its load starts (and once it has).
    void ToLoadingScreen() {
        ToHub();
        zunk::ZUNKApplication::LoadLevel("Gameplay");
        ASSERT_TRUE(RunUntilScene("ZUNKInGameLoadingAnimated"));
    }
    void ToLoadingScreenLoading() {
        ToLoadingScreen();
        app_.RunFor(1.05);  // the loading screen's wait
        ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "ZUNKInGameLoadingAnimated");
        ASSERT_TRUE(engine::Runtime::Current().sceneLoadPending());
    }

protected:
    zunk::AppConfig GameConfig() {
        zunk::AppConfig config = zunk::App::GameConfig(dir_ / "data", 7);
        config.sceneLog = &sceneLog_;
        return config;
    }
    void PlayLevel() {
        ToHub();
        engine::SceneManager::LoadScene("Gameplay");
        ASSERT_TRUE(RunUntilScene("Gameplay"));
        app_.RunFor(2.0);
        ASSERT_NE(zunk::GameController::Instance.get(), nullptr);
    }
    bool RunUntilScene(const std::string& scene) {
        for (int frame = 0; frame < 60 * 20 && app_.running(); ++frame) {
            if (engine::SceneManager::GetActiveSceneName() == scene) return true;
            app_.Step();
        }
        return false;
    }
    // F5 as a player presses it, then the frame in which the scene is built again.
    void PressReload() {
        engine::Input::PressKeyOnce(ContentReload::kKey);
        app_.Step();
        app_.Step();
    }
    void ExpectPrefsKept() {
        for (std::size_t i = 0; i < std::size(kKeptPrefs); ++i)
            EXPECT_EQ(engine::PlayerPrefs::GetInt(kKeptPrefs[i]), kept_[i]) << kKeptPrefs[i];
    }
    std::string NoteText() const { return gametest::TextOf(ContentReloadNote::kTextName); }
    bool LogHas(engine::LogLevel level, const std::string& fragment) const {
        for (const auto& line : log_.Lines())
            if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
        return false;
    }

    fs::path assets_;
    std::vector<int> kept_;
    engine::LogCapture log_;
    zunk::App app_{GameConfig()};
};

TEST_F(ContentReloadTest, ALevelIsBuiltAgainFromTheChangedFileWithTheWalletAndProgressKept) {
    PlayLevel();
    engine::Ref<zunk::GameController> before = zunk::GameController::Instance.get();
    EditJson(assets_ / "levels.json", [](nlohmann::json& d) {
        d["levels"][0]["props"][0]["name"] = "ReloadedLamp";
        d["levels"][0]["props"][0]["position"] = {9.0, 2.0, 14.0};
    });
    app_.RunFrames(3);
    EXPECT_FALSE(gametest::Shown("ReloadedLamp")) << "a changed file alone changes nothing";

    PressReload();
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Gameplay");
    EXPECT_FALSE(before) << "the scene was built again";
    engine::GameObject* lamp = engine::GameObject::Find("ReloadedLamp");
    ASSERT_NE(lamp, nullptr) << "level 0, the one chosen, is built from the new file";
    const engine::Vector3 at = lamp->transform().position();
    EXPECT_FLOAT_EQ(at.x, 9.0f);
    EXPECT_FLOAT_EQ(at.y, 2.0f);
    EXPECT_FLOAT_EQ(at.z, 14.0f);
    ExpectPrefsKept();
    EXPECT_EQ(NoteText(), ContentReload::kReloaded);
    EXPECT_TRUE(LogHas(engine::LogLevel::Info, "Content reloaded from " + assets_.string()));

    // The level plays on from its start as a level does.
    app_.RunFor(2.0);
    ASSERT_NE(zunk::GameController::Instance.get(), nullptr);
    EXPECT_TRUE(gametest::Shown("ReloadedLamp"));
    ExpectPrefsKept();
}

// The store items are kept for the run once read: the reload must let them go.
TEST_F(ContentReloadTest, StoreItemsAreReadAgain) {
    ToHub();
    const int price = zunk::ZUNKGameplaySettings::Instance().Products.at(0).PriceInCoins;
    EditJson(assets_ / "Resources/GameplaySettings.json",
             [&](nlohmann::json& d) { d["Products"][0]["PriceInCoins"] = price + 250; });
    EXPECT_EQ(zunk::ZUNKGameplaySettings::Instance().Products.at(0).PriceInCoins, price);

    PressReload();
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "MainMenu_TB");
    EXPECT_EQ(zunk::ZUNKGameplaySettings::Instance().Products.at(0).PriceInCoins, price + 250);
    ExpectPrefsKept();
}

struct BrokenFile {
    const char* name;
    std::function<void(const fs::path& assets)> breakIt;
    const char* reported;  // the start of the line after "Reload refused: "
};

class ContentReloadRefusal : public ContentReloadTest, public ::testing::WithParamInterface<BrokenFile> {};

// Nothing is let go before every file is known to be sound: the scene, its objects and the
// records the run keeps stay as they were.
TEST_P(ContentReloadRefusal, LeavesTheSceneAsItWasAndNamesTheFile) {
    PlayLevel();
    engine::Ref<zunk::GameController> controller = zunk::GameController::Instance.get();
    // A sound change beside the broken one must not be taken either: the records stay as read.
    const int price = zunk::ZUNKGameplaySettings::Instance().Products.at(0).PriceInCoins;
    EditJson(assets_ / "Resources/GameplaySettings.json",
             [&](nlohmann::json& d) { d["Products"][0]["PriceInCoins"] = price + 250; });
    GetParam().breakIt(assets_);

    PressReload();
    app_.RunFrames(5);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Gameplay");
    EXPECT_TRUE(controller) << "the scene was not built again";
    EXPECT_EQ(zunk::ZUNKGameplaySettings::Instance().Products.at(0).PriceInCoins, price);
    EXPECT_TRUE(gametest::Shown("Lamp"));
    const std::string line = std::string(ContentReload::kRefused) + GetParam().reported;
    EXPECT_TRUE(LogHas(engine::LogLevel::Error, line)) << line;
    EXPECT_EQ(NoteText().rfind(line, 0), 0u) << NoteText();
    ExpectPrefsKept();
}

INSTANTIATE_TEST_SUITE_P(
    Files, ContentReloadRefusal,
    ::testing::Values(
        BrokenFile{"LevelsBrokenJson",
                   [](const fs::path& a) { std::ofstream(a / "levels.json") << "{\"levels\": [{\"name\": "; },
                   "levels.json: document: -: "},
        BrokenFile{"PropSizeBelowTheLimit",
                   [](const fs::path& a) {
                       EditJson(a / "levels.json", [](nlohmann::json& d) {
                           d["levels"][3]["props"][0]["size"] = {-1, 1, 1};
                       });
                   },
                   "levels.json: level 3: props[0].size: "},
        BrokenFile{"VehicleNotAnObject",
                   [](const fs::path& a) {
                       EditJson(a / "vehicles.json", [](nlohmann::json& d) { d["vehicles"][1] = 7; });
                   },
                   "vehicles.json: "},
        BrokenFile{"StoreItemNegativePrice",
                   [](const fs::path& a) {
                       EditJson(a / "Resources/GameplaySettings.json",
                                [](nlohmann::json& d) { d["Products"][0]["PriceInCoins"] = -5; });
                   },
                   "Resources/GameplaySettings.json: "},
        BrokenFile{"RewardAmountTooLarge",
                   [](const fs::path& a) {
                       EditJson(a / "rewards.json",
                                [](nlohmann::json& d) { d["dailyRewards"][0]["amount"] = 5000000; });
                   },
                   "rewards.json: "}),
    [](const auto& info) { return std::string(info.param.name); });

struct OnTheWay {
    const char* name;
    void (ContentReloadTest::*getThere)();
    const char* arrives;
};

class ContentReloadOnTheWay : public ContentReloadTest, public ::testing::WithParamInterface<OnTheWay> {};

// Pressed on a screen on its way to another: the way on is not overtaken (the start screen makes
// the ad controller and the rating prompt, once a run), and each scene is reached once.
TEST_P(ContentReloadOnTheWay, IsRefusedAndTheWayGoesOn) {
    if (GetParam().getThere) (this->*GetParam().getThere)();
    ASSERT_FALSE(HasFatalFailure());
    PressReload();
    const std::string line = std::string(ContentReload::kRefused) + "a scene is being loaded";
    EXPECT_EQ(NoteText().rfind(line, 0), 0u) << NoteText();
    EXPECT_TRUE(LogHas(engine::LogLevel::Error, line));
    ASSERT_TRUE(RunUntilScene(GetParam().arrives));
    app_.RunFor(3.0);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), GetParam().arrives);
    std::istringstream log(sceneLog_.str());
    std::set<std::string> reached;
    for (std::string entry; std::getline(log, entry);) {
        if (auto arrow = entry.find("-> "); arrow != std::string::npos) {
            EXPECT_TRUE(reached.insert(entry.substr(arrow + 3)).second) << sceneLog_.str();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ContentReloadOnTheWay,
                         ::testing::Values(OnTheWay{"StartScreen", nullptr, "MainMenu_TB"},
                                           OnTheWay{"LoadingScreen", &ContentReloadTest::ToLoadingScreen,
                                                    "Gameplay"},
                                           OnTheWay{"LoadingScreenLoading",
                                                    &ContentReloadTest::ToLoadingScreenLoading, "Gameplay"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A reload from the pause screen gives a level that plays: nothing of it shows the pause any more.
TEST_F(ContentReloadTest, FromThePauseTheLevelPlaysAtFullSpeed) {
    PlayLevel();
    app_.RunFor(6.0);  // past the countdown, when the pause button shows
    ASSERT_TRUE(gametest::Click("PauseButton"));
    app_.Step();
    ASSERT_LT(engine::Time::timeScale(), 1.0f);
    PressReload();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(gametest::Shown("PauseScreen"));
}

// The note goes after a few seconds, also while the game is paused, and comes back on the next press.
TEST_F(ContentReloadTest, TheNoteGoesAfterAFewSeconds) {
    ToHub();
    PressReload();
    ASSERT_TRUE(gametest::Shown(ContentReloadNote::kNoteName));
    engine::Time::SetTimeScale(0.01f);
    app_.RunFor(ContentReloadNote::kShownSeconds - 0.5);
    EXPECT_TRUE(gametest::Shown(ContentReloadNote::kNoteName));
    app_.RunFor(1.0);
    EXPECT_FALSE(gametest::Shown(ContentReloadNote::kNoteName));
    PressReload();
    EXPECT_TRUE(gametest::Shown(ContentReloadNote::kNoteName));
}

}  // namespace
