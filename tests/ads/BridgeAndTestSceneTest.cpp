/*
 * Checks that the ad operations offered to scripts, to the test scene's buttons and to the
 * settings reader arrive where they should. A static bridge call goes by name to a method with the
 * suffix NonStatic on the one object the bridge remembers, so the tests put either a recording
 * probe or the real controller on that object. The remembered object is class-wide state set once
 * the bridge component has started, which is why a frame runs between adding components and making
 * calls. Where the real controller or the reader is at work, the evidence is mainly the captured
 * log.
 */
#include <string>
#include <utility>
#include <vector>

#include "DialogueAdapterFixture.h"
#include "ads/AdCallingTestJS.h"
#include "ads/AdInitializer.h"
#include "ads/AdInitializerJS.h"
#include "ads/AdvertisementHandler.h"
#include "ads/AdvertisementSettingsReadTest.h"
#include "ads/support/AdSettingsServer.h"
#include "game/scenes/AdsTestScene.h"
#include "game/scenes/GameScenes.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

using engine::GameObject;
using zunk::AdInitializerJS;

namespace bridgetest {

// Stands in for the controller's object-bound twins: records which arrived, in order.
class TwinProbe : public engine::Component {
    ENGINE_COMPONENT(TwinProbe, engine::Component)
public:
    // Appended to in call order and not cleared, so comparing the whole vector also catches a twin
    // that arrives twice, late or not at all.
    std::vector<std::string> received;
    void ShowStartButtonPressAddNonStatic() { received.push_back("ShowStartButtonPressAddNonStatic"); }
    void ShowGamePlayStartAddNonStatic() { received.push_back("ShowGamePlayStartAddNonStatic"); }
    void ShowGamePausedAddNonStatic() { received.push_back("ShowGamePausedAddNonStatic"); }
    void ShowGameCompleteScreenAddNonStatic() { received.push_back("ShowGameCompleteScreenAddNonStatic"); }
    void ShowGameFaillScreenAddNonStatic() { received.push_back("ShowGameFaillScreenAddNonStatic"); }
    void ShowBackToMainMenuScreenAddNonStatic() {
        received.push_back("ShowBackToMainMenuScreenAddNonStatic");
    }
    void ShowSelectionScreenEntredAdNonStatic() {
        received.push_back("ShowSelectionScreenEntredAdNonStatic");
    }
    void ShowGameStartedAddNonStatic() { received.push_back("ShowGameStartedAddNonStatic"); }
};

// The bridge knows nothing of this type and finds the twins by name, so a method left out of this
// table would not be reached and its entry would be absent from received.
ENGINE_REFLECT(TwinProbe) {
    ENGINE_METHOD(ShowStartButtonPressAddNonStatic);
    ENGINE_METHOD(ShowGamePlayStartAddNonStatic);
    ENGINE_METHOD(ShowGamePausedAddNonStatic);
    ENGINE_METHOD(ShowGameCompleteScreenAddNonStatic);
    ENGINE_METHOD(ShowGameFaillScreenAddNonStatic);
    ENGINE_METHOD(ShowBackToMainMenuScreenAddNonStatic);
    ENGINE_METHOD(ShowSelectionScreenEntredAdNonStatic);
    ENGINE_METHOD(ShowGameStartedAddNonStatic);
}

}  // namespace bridgetest

namespace {

using bridgetest::TwinProbe;

// Pairs each static operation with its name. The name serves twice: as the method to call on the
// script buttons, and with NonStatic appended as the entry the probe should record, so
// ShowGamePausedAdd is expected as ShowGamePausedAddNonStatic. The list is built on the first call
// and lives on, so the returned reference stays valid.
const std::vector<std::pair<void (*)(), std::string>>& BridgeOperations() {
    static const std::vector<std::pair<void (*)(), std::string>> ops = {
        {&AdInitializerJS::ShowStartButtonPressAdd, "ShowStartButtonPressAdd"},
        {&AdInitializerJS::ShowGamePlayStartAdd, "ShowGamePlayStartAdd"},
        {&AdInitializerJS::ShowGamePausedAdd, "ShowGamePausedAdd"},
        {&AdInitializerJS::ShowGameCompleteScreenAdd, "ShowGameCompleteScreenAdd"},
        {&AdInitializerJS::ShowGameFaillScreenAdd, "ShowGameFaillScreenAdd"},
        {&AdInitializerJS::ShowBackToMainMenuScreenAdd, "ShowBackToMainMenuScreenAdd"},
        {&AdInitializerJS::ShowSelectionScreenEntredAd, "ShowSelectionScreenEntredAd"},
        {&AdInitializerJS::ShowGameStartedAdd, "ShowGameStartedAdd"},
    };
    return ops;
}

class BridgeTest : public adstest::AdsComponentTest {};

TEST_F(BridgeTest, EachOperationReachesTheTwinOnTheBridgesObject) {
    GameObject* controller = GameObject::Create("Controller");
    controller->AddComponent<AdInitializerJS>();
    auto* probe = controller->AddComponent<TwinProbe>();
    // Has the same methods on another object: a bridge that broadcast to every receiver, instead
    // of addressing its own object, would fill this one too.
    auto* bystander = GameObject::Create("Bystander")->AddComponent<TwinProbe>();
    rt->Step();
    ASSERT_EQ(AdInitializerJS::CurrentgameObject.get(), controller);

    std::vector<std::string> expected;
    for (const auto& [op, name] : BridgeOperations()) {
        op();
        expected.push_back(name + "NonStatic");
    }
    // No frame has run since the calls, so each twin must have been reached within the static call
    // itself.
    EXPECT_EQ(probe->received, expected);
    EXPECT_TRUE(bystander->received.empty());
}

TEST_F(BridgeTest, ScriptButtonsGoThroughTheBridge) {
    GameObject* controller = GameObject::Create("Controller");
    controller->AddComponent<AdInitializerJS>();
    auto* probe = controller->AddComponent<TwinProbe>();
    // Sits on an object without a probe, so whatever the controller's probe records can only have
    // come by way of the bridge.
    auto* buttons = GameObject::Create("Buttons")->AddComponent<zunk::AdCallingTestJS>();
    rt->Step();
    std::vector<std::string> expected;
    for (const auto& [op, name] : BridgeOperations()) {
        ASSERT_TRUE(engine::CallMethod(*buttons, name).ok) << name;
        expected.push_back(name + "NonStatic");
    }
    EXPECT_EQ(probe->received, expected);
}

// Covers the ways to be without a target: no bridge has started yet, the bridge's object was
// destroyed, and class-wide state was reset.
TEST_F(BridgeTest, WithoutALiveBridgeNothingIsSent) {
    engine::LogCapture log;
    AdInitializerJS::ShowGamePausedAdd();
    EXPECT_TRUE(log.Contains("no bridge object has started; ShowGamePausedAddNonStatic was not sent"));

    GameObject* controller = GameObject::Create("Controller");
    controller->AddComponent<AdInitializerJS>();
    controller->AddComponent<TwinProbe>();
    rt->Step();
    engine::Destroy(controller);
    rt->Step();
    // The first call logged the same opening words, so without this the check below would pass on
    // the old line.
    log.Clear();
    AdInitializerJS::ShowGameStartedAdd();
    EXPECT_TRUE(log.Contains("no bridge object has started"));

    // A new live bridge gives the reset something to forget. Its object is not destroyed, so an
    // empty CurrentgameObject afterwards is the work of ResetClassState alone.
    GameObject::Create("Later")->AddComponent<AdInitializerJS>();
    rt->Step();
    engine::TypeRegistry::ResetClassState();
    EXPECT_FALSE(AdInitializerJS::CurrentgameObject) << "a restart forgets the bridge";
}

// The bridge beside the real controller: the twin runs the app event.
TEST_F(BridgeTest, BridgeBesideTheControllerShowsTheAppEvent) {
    zunk::AdInitializer::initialized = true;  // the networks' start-up is not under test here
    GameObject* controller = GameObject::Create("AdInitializer");
    controller->AddComponent<zunk::AdInitializer>();
    controller->AddComponent<AdInitializerJS>();
    rt->Step();
    engine::LogCapture log;
    AdInitializerJS::ShowGamePausedAdd();
    EXPECT_TRUE(log.Contains("Trying To Show AdGamePause"));
}

class AdsTestSceneTest : public adstest::AdsComponentTest {
protected:
    // The base set-up comes first because it resets class-wide state and would undo initialized.
    // The scenes must be registered before one is loaded, and initialized must be set before the
    // scene's controller starts. A failed assertion here keeps the test body from running.
    void SetUp() override {
        AdsComponentTest::SetUp();
        zunk::RegisterGameScenes();
        zunk::scenes::RegisterAdsTestScene();
        zunk::AdInitializer::initialized = true;  // reached from the main menu, after start-up
        ASSERT_TRUE(engine::SceneManager::LoadScene("AdsTestScene"));
        rt->RunFrames(2);
        ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "AdsTestScene");
    }
    // False when the object is missing, when it has no Button, or when the event system does not
    // accept the click, so one assertion in the caller covers all three.
    static bool Click(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        if (!go) return false;
        auto* button = go->GetComponent<engine::Button>();
        return button && engine::EventSystem::Click(*button);
    }
};

// Each row names a button and a line that its click must log. The plain and the JS button of an
// operation expect the same line, since both routes end in the same app event.
TEST_F(AdsTestSceneTest, EveryButtonReachesItsOperation) {
    const std::pair<const char*, const char*> cases[] = {
        {"ShowGameStartedAddButton", "Trying To Show AdGameStart"},
        {"ShowStartButtonPressAddButton", "Trying To Show AdPlayButtonPress"},
        {"ShowSelectionScreenEntredAdButton", "Trying To Show AdSelectionScene"},
        {"ShowGamePlayStartAddButton", "Trying To Show AdGameplayStart"},
        {"ShowGamePausedAddButton", "Trying To Show AdGamePause"},
        {"ShowGameCompleteScreenAddButton", "Trying To Show AdGameComplete"},
        {"ShowGameFaillScreenAddButton", "Trying To Show AdGameFail"},
        {"ShowBackToMainMenuScreenAddButton", "Trying To Show AdGameplayHome"},
        {"ShowGameStartedAddJSButton", "Trying To Show AdGameStart"},
        {"ShowStartButtonPressAddJSButton", "Trying To Show AdPlayButtonPress"},
        {"ShowSelectionScreenEntredAdJSButton", "Trying To Show AdSelectionScene"},
        {"ShowGamePlayStartAddJSButton", "Trying To Show AdGameplayStart"},
        {"ShowGamePausedAddJSButton", "Trying To Show AdGamePause"},
        {"ShowGameCompleteScreenAddJSButton", "Trying To Show AdGameComplete"},
        {"ShowGameFaillScreenAddJSButton", "Trying To Show AdGameFail"},
        {"ShowBackToMainMenuScreenAddJSButton", "Trying To Show AdGameplayHome"},
        {"ShowExitButtonMainMenuAdButton", "Trying To Show AdMainMenuExitDialogue"},
        {"ShowExitButtonGameplayAdButton", "Trying To Show AdGameplayExitDialogue"},
        {"ShowUnityAdsButton", "Trying To Show Unity Ads"},
        {"ShowAdmobIntestetialButton", "Ads Failed Till Now 1"},
        {"ShowAppLovinButton", "Ads Failed Till Now 1"},
        {"ShowVungleAdButton", "Ads Failed Till Now 1"},
        {"ShowAdColonyButton", "Ads Failed Till Now 1"},
        {"ShowApplovinBannerButton", "Trying To Show Applovin Banner Directly"},
        {"TestAdToShowAtSelectedEventButton", "Get Ad Type GameComplete"},
        {"GetOnlineFileDataButtonClickButton", "File Data 1"},
    };
    for (const auto& [button, line] : cases) {
        // This field is class-wide and would carry failures over from earlier rows; the rows
        // expecting "Ads Failed Till Now 1" need the count to begin at zero.
        zunk::AdInitializer::CurrentFailureIndex = 0;
        // Made anew for each row, so a line that two rows share cannot be met by the earlier
        // click.
        engine::LogCapture log;
        ASSERT_TRUE(Click(button)) << button;
        // Looked for before the next frame, so the line has to be logged during the click.
        EXPECT_TRUE(log.Contains(line)) << button << " should log \"" << line << "\"";
        rt->Step();
    }
    // For these only the click itself is checked; no log line is expected of them.
    for (const char* button : {"ShowChartboostButton", "ShowBannerButton", "HideBannerButton"})
        EXPECT_TRUE(Click(button)) << button;
}

TEST_F(AdsTestSceneTest, BackButtonReturnsToTheMainMenuThroughTheLoader) {
    ASSERT_TRUE(Click("BackButton"));
    // The target's name is already stored right after the click, before the change of scene has
    // finished.
    EXPECT_EQ(engine::PlayerPrefs::GetString("ZUNKSceneToLoadName"), "MainMenu");
    // The limit of 30 is in seconds of simulated time, above RunUntil's default of 10, and not a
    // wait by the wall clock.
    ASSERT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveSceneName() == "MainMenu"; }, 30.0));
}

TEST_F(AdsTestSceneTest, OpenedAloneItBringsTheControllerWithItsBridge) {
    GameObject* controller = GameObject::Find("AdInitializer");
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->GetComponent<zunk::AdInitializer>(), nullptr);
    // Bridge and controller must share one object, or the twins would be sent to an object that
    // lacks them.
    EXPECT_EQ(AdInitializerJS::CurrentgameObject.get(), controller);
    EXPECT_TRUE(controller->GetComponent<zunk::AdInitializer>()->IconAdGO) << "icon ads can be shown here";
}

// Reached from the main menu, the run's controller already lives: the scene adds no second one,
// so the bridge still has its target after the scene has closed.
TEST_F(AdsTestSceneTest, RunsControllerKeepsTheBridgeAcrossTheScene) {
    ASSERT_TRUE(Click("BackButton"));
    ASSERT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveSceneName() == "MainMenu"; }, 30.0));
    ASSERT_TRUE(engine::SceneManager::LoadScene("AdsTestScene"));
    rt->RunFrames(2);
    // Looks at every object in the runtime, adding 1 for each that carries a controller; a second
    // one brought along by the reloaded scene would make it 2.
    int controllers = 0;
    rt->ForEachObject(
        [&](GameObject& go) { controllers += go.GetComponent<zunk::AdInitializer>() != nullptr; });
    EXPECT_EQ(controllers, 1);

    ASSERT_TRUE(Click("BackButton"));
    ASSERT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveSceneName() == "MainMenu"; }, 30.0));
    // Had the bridge moved to an object owned by the scene, the target would have gone with the
    // scene and this would be empty.
    ASSERT_TRUE(AdInitializerJS::CurrentgameObject);
    engine::LogCapture log;
    AdInitializerJS::ShowGameCompleteScreenAdd();
    EXPECT_TRUE(log.Contains("Trying To Show AdGameComplete"));
}

class SettingsReadTest : public adstest::AdsComponentTest {
protected:
    // The frame lets the component start, so the tests can read its default url and its Handler.
    zunk::AdvertisementSettingsReadTest* Place() {
        auto* reader = GameObject::Create("Reader")->AddComponent<zunk::AdvertisementSettingsReadTest>();
        rt->Step();
        return reader;
    }
    // As a fixture member it is built before SetUp and destroyed after TearDown, so it outlives
    // the runtime that sends it requests.
    adtest::AdSettingsServer server;
};

TEST_F(SettingsReadTest, FetchesTheLinkInARoutine) {
    server.Put("notes/today.txt", "brand news of the day");
    auto* reader = Place();
    EXPECT_EQ(reader->url, zunk::AdvertisementHandler::BrandFileURL()) << "the default link";
    // Replaced only after the default was compared; the click that follows fetches from this
    // address.
    reader->url = server.BaseURL() + "notes/today.txt";

    engine::LogCapture log;
    reader->GetOnlineFileDataButtonClick();
    EXPECT_TRUE(log.Contains("Get File"));
    EXPECT_TRUE(log.Contains("File Data 1"));
    EXPECT_FALSE(log.Contains("File Data 2")) << "the frame does not wait for the answer";
    // Frames are needed for the answer to arrive; the fixture spaces them while a request is out,
    // giving the server real time to reply.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("File Data 2"); }));
    EXPECT_EQ(reader->FileData, "brand news of the day");

    server.SetFault("notes/today.txt", adtest::Fault::ServerError);
    // The first fetch left "File Data 2" in the log, which would end the next wait at once, before
    // the failing request was answered.
    log.Clear();
    reader->GetOnlineFileDataButtonClick();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("File Data 2"); }));
    // A failed fetch must leave an empty text, not the one from the successful fetch before it.
    EXPECT_TRUE(reader->FileData.empty());
    EXPECT_TRUE(log.Contains("failed"));
}

TEST_F(SettingsReadTest, DrawingAdvancesTheEventsSkipCounter) {
    auto* reader = Place();
    ASSERT_NE(reader->Handler, nullptr);
    // A single network with 100 percent takes chance out of the draw, so only the skip counter
    // decides between NONE and Vungle.
    ASSERT_TRUE(reader->Handler->ReadFileFromXMLData(
        "<Root><Advertisement Name=\"GameComplete\" ><SkipCount>1</SkipCount>"
        "<AdvertisementType Name=\"Vungle\" ><Percentage>100</Percentage></AdvertisementType>"
        "</Advertisement></Root>"));
    reader->AtEvent = zunk::AdvertisementEventType::GameComplete;

    const zunk::AdvertisementType expected[] = {
        zunk::AdvertisementType::NONE, zunk::AdvertisementType::Vungle, zunk::AdvertisementType::NONE};
    // With a SkipCount of 1, the first draw is skipped and raises the counter from 0 to 1; the
    // second finds the limit reached, yields Vungle and puts it back to 0; the third is skipped
    // again and leaves 1.
    const int counter[] = {1, 0, 1};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(engine::CallMethod(*reader, "TestAdToShowAtSelectedEvent").ok);
        EXPECT_EQ(reader->AdShowingThisTime, expected[i]) << i;
        // The counter is kept in the preferences under the event's name followed by SkipCount, not
        // just in the reader.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("GameCompleteSkipCount"), counter[i]) << i;
    }
}

}  // namespace
