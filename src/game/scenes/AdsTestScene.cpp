/*
 * Builds a screen of buttons that fire ad calls by hand, each button tied to a component method
 * through its name as a string. Registration only stores the builder under the scene name. When
 * the scene is built, it first makes sure an ad controller exists, then creates the components
 * that receive the calls, and last lays out four columns of buttons bound to them. The compiler
 * does not check the names, so renaming a method on a target means changing its string here too.
 */
#include "game/scenes/AdsTestScene.h"

#include <string>

#include "ads/AdCallingTest.h"
#include "ads/AdCallingTestJS.h"
#include "ads/AdInitializer.h"
#include "ads/AdsTestSceneHandler.h"
#include "ads/AdvertisementSettingsReadTest.h"
#include "ads/UnityAdsRewardedButton.h"
#include "game/scenes/BackKeySceneParts.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/UiBuilder.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "presentation/ScreenShotScript.h"

namespace zunk::scenes {
namespace {

// The columns stay clear of the rewarded-video button, which sits at the top left.
constexpr float kColumnWidth = 240.0f;
// The x of column n is -245 + 240 * n, so the four columns stand at -245, -5, 235 and 475.
constexpr float kFirstColumn = -245.0f;
constexpr float kRowHeight = 52.0f;
constexpr float kTopRow = 230.0f;

// A column of buttons, each calling one method of `target` and named after it.
class ButtonColumn {
public:
    // Used only while building: the canvas and target are held by reference, and the buttons stay
    // bound to the target after the column object is gone.
    ButtonColumn(engine::GameObject& canvas, int column, const std::string& heading,
                 engine::Component& target, std::string suffix)
        : canvas_(canvas),
          x_(kFirstColumn + static_cast<float>(column) * kColumnWidth),
          target_(target),
          suffix_(std::move(suffix)) {
        // The heading sits one row above the first button, at y 230 + 52 = 282, and does not use
        // up a row.
        ui::MakeLabel(heading + "Heading", canvas_, heading, {x_, kTopRow + kRowHeight},
                      {kColumnWidth - 16.0f, 44.0f}, 24);
    }

    // Each call takes the next row down, so the order of calls is the order on screen.
    void Add(const char* method, const std::string& caption) {
        // The suffix keeps object names apart when two columns list the same method:
        // ShowGameStartedAddButton and ShowGameStartedAddJSButton.
        const std::string name = std::string(method) + suffix_;
        // The third button of a column has row 2 and lands at y 230 - 2 * 52 = 126.
        const engine::Vector2 position{x_, kTopRow - static_cast<float>(row_++) * kRowHeight};
        engine::GameObject* go =
            ui::MakeRect(name, canvas_, position, {kColumnWidth - 16.0f, kRowHeight - 8.0f});
        go->AddComponent<engine::Image>()->color = engine::Color{0.22f, 0.5f, 0.85f, 1.0f};
        go->AddComponent<engine::Button>()->onClick.AddPersistentListener(&target_, method);
        // A child of the button, so position zero is relative to the button and the caption moves
        // with it.
        ui::MakeLabel(name + "Label", *go, caption, {0.0f, 0.0f}, {kColumnWidth - 16.0f, kRowHeight - 8.0f},
                      18);
    }

private:
    engine::GameObject& canvas_;
    float x_;
    engine::Component& target_;
    std::string suffix_;
    // Next free row, counted from the top.
    int row_ = 0;
};

void BuildAdsTestScene() {
    // The buttons need the run's controller with the script bridge beside it. It normally comes
    // from the first scene and outlives this one; a second controller here would take the bridge
    // away with it when the scene closes.
    if (!AdInitializer::intance) AddAdController();

    // The receivers must exist before the columns, which take them by reference.
    engine::GameObject* tools = engine::GameObject::Create("AdsTest");
    auto* direct = tools->AddComponent<AdCallingTest>();
    auto* script = tools->AddComponent<AdCallingTestJS>();
    auto* settings = tools->AddComponent<AdvertisementSettingsReadTest>();
    auto* handler = tools->AddComponent<AdsTestSceneHandler>();
    // Builds its own button at the top left once it starts.
    tools->AddComponent<UnityAdsRewardedButton>();

    engine::GameObject* canvas = ui::MakeCanvas("Canvas");
    ui::MakePanel("Background", *canvas, {0.12f, 0.12f, 0.16f, 1.0f});
    ui::MakeLabel("Title", *canvas, "Ads Test", {115.0f, 325.0f}, {600.0f, 60.0f}, 40);

    // The longest column: its eleventh button has row 10 and lands at y 230 - 520 = -290, so more
    // rows soon run out of room.
    ButtonColumn networks(*canvas, 0, "Networks", *direct, "Button");
    networks.Add("ShowAdmobIntestetial", "AdMob Interstitial");
    networks.Add("ShowUnityAds", "Unity Ads");
    networks.Add("ShowChartboost", "Chartboost");
    networks.Add("ShowAppLovin", "AppLovin Interstitial");
    networks.Add("ShowVungleAd", "Vungle Video");
    networks.Add("ShowAdColony", "AdColony Interstitial");
    networks.Add("ShowBanner", "Show Banner");
    networks.Add("HideBanner", "Hide Banner");
    networks.Add("ShowApplovinBanner", "AppLovin Banner");
    networks.Add("ShowExitButtonMainMenuAd", "Main Menu Exit Ad");
    networks.Add("ShowExitButtonGameplayAd", "Gameplay Exit Ad");

    // One table feeds both event columns, so each method named here has to exist under the same
    // name on AdCallingTest and on AdCallingTestJS.
    const std::pair<const char*, const char*> events[] = {
        {"ShowGameStartedAdd", "Game Started"},       {"ShowStartButtonPressAdd", "Start Button"},
        {"ShowSelectionScreenEntredAd", "Selection"}, {"ShowGamePlayStartAdd", "Gameplay Start"},
        {"ShowGamePausedAdd", "Game Paused"},         {"ShowGameCompleteScreenAdd", "Game Complete"},
        {"ShowGameFaillScreenAdd", "Game Fail"},      {"ShowBackToMainMenuScreenAdd", "Back To Menu"},
    };
    ButtonColumn directEvents(*canvas, 1, "Events", *direct, "Button");
    ButtonColumn scriptEvents(*canvas, 2, "Script Events", *script, "JSButton");
    // Adding to both columns in one pass puts the direct and the script version of an event on the
    // same row.
    for (const auto& [method, caption] : events) {
        directEvents.Add(method, caption);
        scriptEvents.Add(method, caption);
    }

    ButtonColumn tests(*canvas, 3, "Settings", *settings, "Button");
    tests.Add("TestAdToShowAtSelectedEvent", "Draw Ad For Event");
    tests.Add("GetOnlineFileDataButtonClick", "Get Online File");

    engine::GameObject* back = ui::MakeRect("BackButton", *canvas, {-520.0f, -300.0f}, {180.0f, 60.0f});
    back->AddComponent<engine::Image>()->color = engine::Color{0.7f, 0.25f, 0.25f, 1.0f};
    back->AddComponent<engine::Button>()->onClick.AddPersistentListener(handler, "BackButtonPressed");
    ui::MakeLabel("BackButtonLabel", *back, "Back", {0.0f, 0.0f}, {180.0f, 60.0f}, 26);

    // Captures of the ad screens for the publisher: F a shot, I/O recording, P pause.
    engine::GameObject::Create("ScreenShotTool")->AddComponent<ScreenShotScript>();
    // The key has a handler of its own, apart from the on-screen button: this name sets where the
    // key leads, not what the button does.
    AddBackHandler("MainMenu");
}

}  // namespace

// Has to run before the scene is loaded by name.
void RegisterAdsTestScene() {
    engine::SceneManager::Register("AdsTestScene", &BuildAdsTestScene);
}

}  // namespace zunk::scenes
