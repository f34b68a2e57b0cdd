/*
 * Runs scene changes through the Runtime: the start scene, ZUNKApplication::LoadLevel with its
 * animated loading scene, and the main menu scenes. LoadLevel writes the target name to the
 * preferences and the loading scene shows first; once that has faded in, its loader prepares the
 * target and reports progress on an image, a mask and a text. A requested scene becomes active in
 * a later Step, which is why the tests step before looking for objects. Restart stands for a new
 * run on the same preference file.
 */
#include "FrameFixture.h"
#include "frame/ASyncSceneLoader.h"
#include "frame/ZUNKApplication.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;
using zunk::ZUNKApplication;

namespace {

// Gives a marker text when the object or its Text is absent, so a comparison fails readably
// instead of following a null pointer.
std::string TextOf(const char* object) {
    GameObject* go = GameObject::Find(object);
    return go && go->GetComponent<Text>() ? std::string(go->GetComponent<Text>()->text) : "<missing>";
}

TEST_F(FrameTest, StartSceneReachesTheRoutingSceneAfterOnePointTwoSeconds) {
    SceneManager::LoadScene(zunk::kStartScene);
    rt->Step();
    ASSERT_EQ(SceneManager::GetActiveSceneName(), zunk::kStartScene);
    double started = Time::timeAsDouble();
    ASSERT_TRUE(RunUntilScene(zunk::kStartRoutingScene));
    // The delayed call lands after 1.2 s; the load takes effect at the start of the next frame.
    EXPECT_NEAR(Time::timeAsDouble() - started, 1.2 + 1.0 / 60.0, 1e-6);
    EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "")
        << "the start scene bypasses the loading scene";
}

TEST_F(FrameTest, LoadLevelStoresTheTargetAndPassesThroughTheAnimatedLoader) {
    SceneManager::LoadScene("MainMenu");
    rt->Step();
    ZUNKApplication::LoadLevel("MainMenu_TB");
    EXPECT_EQ(PlayerPrefs::GetString("ZUNKSceneToLoadName"), "MainMenu_TB");
    rt->Step();
    ASSERT_EQ(SceneManager::GetActiveSceneName(), "ZUNKInGameLoadingAnimated");
    EXPECT_EQ(TextOf("LoadingPercentage"), "0") << "the percentage reads 0 at once";
    EXPECT_TRUE(GameObject::Find("LoadingScreen")) << "the loading screen is shown";

    // The loading screen fades in over the first second, then the load runs.
    rt->RunFor(0.5);
    // Half a second at 1.5 per second is 0.75 for the screen coming in and leaves 0.25 for the
    // black one going out. The tolerance of 0.03 covers one frame's step of 0.025.
    auto* group = GameObject::Find("LoadingScreen")->GetComponent<CanvasGroup>();
    EXPECT_NEAR(group->alpha, 0.75f, 0.03f);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_NEAR(GameObject::Find("BlackGui")->GetComponent<CanvasGroup>()->alpha, 0.25f, 0.03f);
    ASSERT_TRUE(RunUntilScene("MainMenu_TB", 5.0));
    EXPECT_TRUE(GameObject::Find("CoinsCount"));
}

TEST_F(FrameTest, LoaderProgressDrivesFillMaskAndTruncatedPercentage) {
    SceneDefinition slow;
    slow.name = "FrameTestNinePrepareFrames";
    slow.prepareFrames = 9;  // progress 0.1, 0.2, ... 0.9
    slow.build = [] {};
    SceneManager::Register(slow);
    SceneDefinition seven;
    seven.name = "FrameTestSevenPrepareFrames";
    seven.prepareFrames = 7;  // progress 0.9 / 7 = 0.1286 first
    seven.build = [] {};
    SceneManager::Register(seven);

    ZUNKApplication::LoadLevel("FrameTestNinePrepareFrames");
    rt->Step();
    rt->RunFor(1.0);
    GameObject* fill = GameObject::Find("LoadingScaleImage");
    GameObject* mask = GameObject::Find("LoadingTextMask");
    ASSERT_TRUE(fill && mask);
    bool sawHalf = false;
    while (SceneManager::GetActiveSceneName() == "ZUNKInGameLoadingAnimated" &&
           Time::unscaledTime() < 10.0f) {
        rt->Step();
        auto* loader = FindObjectOfType<zunk::ASyncSceneLoader>();
        // The loader may have no load running yet and may be gone once the scene changes, so both
        // pointers are tested each frame. Past this line the loading scene still exists, and fill
        // and mask with it.
        if (!loader || !loader->async || std::abs(loader->async->progress() - 0.5f) > 1e-6f) continue;
        sawHalf = true;
        // At progress 0.5 the bar and the mask stand at 0.6 while the text says 50, so the two are
        // not the same number.
        EXPECT_NEAR(fill->GetComponent<Image>()->fillAmount, 0.6f, 1e-5);
        EXPECT_NEAR(mask->transform().localScale().x, 0.6f, 1e-5);
        EXPECT_EQ(mask->transform().localScale().y, 1.0f);
        EXPECT_EQ(mask->transform().localScale().z, 0.0f);
        EXPECT_EQ(TextOf("LoadingPercentage"), "50");
    }
    // Without this the loop could end without meeting 0.5, and the checks inside it would not have
    // run.
    EXPECT_TRUE(sawHalf);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "FrameTestNinePrepareFrames");

    ZUNKApplication::LoadLevel("FrameTestSevenPrepareFrames");
    rt->Step();
    rt->RunFor(1.0);
    rt->Step();
    EXPECT_EQ(TextOf("LoadingPercentage"), "12") << "12.86 % shows truncated";
}

TEST_F(FrameTest, LoaderRestoresNormalSpeedWhenCalledFromAPausedGame) {
    SceneManager::LoadScene("MainMenu");
    rt->Step();
    // At this scale one second of game time lasts 100 real seconds, so the loader has to put the
    // speed back for a wait in game time to end within the 3 unscaled seconds allowed below.
    Time::SetTimeScale(0.01f);
    ZUNKApplication::LoadLevel("MainMenu_TB");
    rt->Step();
    rt->Step();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(RunUntilScene("MainMenu_TB", 3.0));
}

TEST_F(FrameTest, AnUnloadableStoredNameFallsBackToTheMainMenu) {
    for (const char* stored : {"NoSuchScene", ""}) {
        // RunUntilScene returns at once when the scene is already active, so each round starts
        // away from MainMenu.
        SceneManager::LoadScene("MainMenu_TB");
        rt->Step();
        LogCapture log;
        ZUNKApplication::LoadLevel(stored);
        EXPECT_TRUE(RunUntilScene("MainMenu", 5.0)) << "stored '" << stored << "'";
        EXPECT_TRUE(log.Contains("Scene to load '" + std::string(stored) +
                                 "' cannot be loaded; loading MainMenu instead"));
    }
}

TEST_F(FrameTest, FirstVisitPanelShowsOnTheFirstVisitOnlyAcrossRestarts) {
    SceneManager::LoadScene("MainMenu");
    rt->RunFrames(2);
    EXPECT_TRUE(GameObject::Find("WelcomePanel"));
    // The scene's own name is the key that remembers the visit; the frames just run have committed
    // it before Restart.
    EXPECT_EQ(PlayerPrefs::GetInt("MainMenu"), 1);
    Restart();
    SceneManager::LoadScene("MainMenu");
    rt->RunFrames(2);
    EXPECT_FALSE(GameObject::Find("WelcomePanel"));
}

TEST_F(FrameTest, BalancesShowOnTheNextFrameAndSurviveSceneChanges) {
    SceneManager::LoadScene("MainMenu");
    rt->RunFrames(2);
    EXPECT_EQ(TextOf("CoinsCount"), "0");
    EXPECT_EQ(TextOf("DiamondsCount"), "0");
    PlayerPrefs::SetInt("TotalCoins", PlayerPrefs::GetInt("TotalCoins") + 300);
    PlayerPrefs::SetInt("TotalDiamonds", 7);
    rt->Step();
    EXPECT_EQ(TextOf("CoinsCount"), "300");
    ZUNKApplication::LoadLevel("MainMenu_TB");
    ASSERT_TRUE(RunUntilScene("MainMenu_TB"));
    rt->Step();
    EXPECT_EQ(TextOf("CoinsCount"), "300");
    EXPECT_EQ(TextOf("DiamondsCount"), "7");
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 300);
}

TEST_F(FrameTest, ClassWideStateStartsFresh) {
    // Restart keeps the preferences but resets class-wide fields, as a new process would.
    ZUNKApplication::MainMenuDisplayCount = 4;
    Restart();
    EXPECT_EQ(ZUNKApplication::MainMenuDisplayCount, 0);
}

}  // namespace
