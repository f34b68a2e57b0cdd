// The back key of each scene and the exit dialogs it opens: what the dialogs do to the game's
// time on every way out, where they lead, and the back key pressed at the wrong moment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/ZUNKGameplaySettings.h"
#include "game/scenes/BackKeySceneParts.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneBuilders.h"
#include "menus/BackHandler.h"
#include "menus/ExitButtonGameplayHandler.h"
#include "menus/ExitButtonMainMenuHandler.h"
#include "menus/GamePlaySceneBackHandler.h"
#include "menus/MainMenuBackHandler.h"
#include "menus/SelectionScreenBackHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Input.h"
#include "platform/services/Log.h"
#include "support/FreshRuntime.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Time;

enum class Scene { MainMenu, Gameplay };

class BackKeyTest : public testsupport::FreshRuntimeTest {
protected:
    BackKeyTest() : FreshRuntimeTest("backkey") {}

    zunk::ExitDialogueToggle* AddToggle(Scene scene) {
        GameObject* go = GameObject::Create("BackKey");
        zunk::ExitDialogueToggle* toggle = nullptr;
        if (scene == Scene::MainMenu) {
            toggle = go->AddComponent<zunk::MainMenuBackHandler>();
            toggle->ExitDialogue = zunk::scenes::MainMenuExitDialogueTemplate();
        } else {
            toggle = go->AddComponent<zunk::GamePlaySceneBackHandler>();
            toggle->ExitDialogue = zunk::scenes::GameplayExitDialogueTemplate();
        }
        rt->Step();
        return toggle;
    }

    // The frame the key is down in, and the next one, in which a dialog it opened has started.
    void PressBack() {
        Input::PressKeyOnce(KeyCode::Escape);
        rt->RunFrames(2);
    }

    static GameObject* Dialog(Scene scene) {
        return GameObject::Find(scene == Scene::MainMenu ? "MainMenuExitDialogue" : "GameplayExitDialogue");
    }
    static void PressNo(Scene scene) {
        ASSERT_NE(Dialog(scene), nullptr);
        Dialog(scene)->GetComponent<zunk::ExitDialogueHandler>()->SendMessage("ExitGameplayNoPressed");
    }
    static void PressYes(Scene scene) {
        ASSERT_NE(Dialog(scene), nullptr);
        Dialog(scene)->GetComponent<zunk::ExitDialogueHandler>()->SendMessage("ExitGameplayYesPressed");
    }

    int DialogsOpen() {
        int open = 0;
        rt->ForEachObject([&](GameObject& go) {
            if (go.GetComponent<zunk::ExitDialogueHandler>()) ++open;
        });
        return open;
    }

    std::vector<std::string> Texts(const engine::LogCapture& log, const std::vector<std::string>& wanted) {
        std::vector<std::string> found;
        for (const engine::LogLine& line : log.Lines())
            for (const std::string& w : wanted)
                if (line.text == w) found.push_back(line.text);
        return found;
    }
};

TEST_F(BackKeyTest, BackKeyTwiceInTheMainMenuOpensThenClosesTheDialog) {
    engine::LogCapture log;
    AddToggle(Scene::MainMenu);
    PressBack();
    ASSERT_NE(Dialog(Scene::MainMenu), nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    PressBack();
    EXPECT_EQ(Dialog(Scene::MainMenu), nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Texts(log, {"Escape Button Pressed", "Instantiating Exit Dialogue", "Exit Dialogue",
                          "Destroy Exit Dialogue"}),
              (std::vector<std::string>{"Escape Button Pressed", "Instantiating Exit Dialogue",
                                        "Exit Dialogue", "Escape Button Pressed", "Destroy Exit Dialogue"}));
    EXPECT_TRUE(log.Contains("Trying To Show AdMainMenuExitDialogue"));
}

// A key held down is one press, not a dialog opening and closing every frame.
TEST_F(BackKeyTest, HoldingTheBackKeyOpensTheDialogOnce) {
    AddToggle(Scene::Gameplay);
    Input::SetKeyState(KeyCode::Escape, true);
    rt->RunFrames(10);
    Input::SetKeyState(KeyCode::Escape, false);
    rt->RunFrames(2);
    EXPECT_EQ(DialogsOpen(), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
}

// The exit button pressed while a dialog is open (in the frame the back key opened it, say)
// keeps that one dialog, which one back key then closes.
TEST_F(BackKeyTest, TheExitButtonWhileTheDialogIsOpenKeepsOneDialog) {
    auto* menu = static_cast<zunk::MainMenuBackHandler*>(AddToggle(Scene::MainMenu));
    menu->GameExitButtonPressed();
    menu->GameExitButtonPressed();
    rt->Step();
    EXPECT_EQ(DialogsOpen(), 1);
    PressBack();
    EXPECT_EQ(DialogsOpen(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

// A dialog its own no closed is gone; the next back key opens a new one. No and the back key in
// one frame close it once.
TEST_F(BackKeyTest, AfterNoTheNextBackKeyOpensANewDialog) {
    AddToggle(Scene::MainMenu);
    PressBack();
    PressNo(Scene::MainMenu);
    PressBack();  // the same frame as the no: it closes what the no closed
    EXPECT_EQ(DialogsOpen(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    PressBack();
    EXPECT_EQ(DialogsOpen(), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
}

struct TimeCase {
    const char* beneath;
    Scene scene;
    float found;  // the time scale when the dialog opens
    bool byNo;    // closed by its no button, else by the back key
};

// Over play the dialog slows the game and gives full time back. Over a screen that slowed it
// already (pause and completion 0.01, time-up 0.001) it slows no further and leaves that
// screen's time as it was, so a paused game stays paused.
TEST_F(BackKeyTest, ClosingGivesBackTheTimeScaleTheDialogFound) {
    const TimeCase cases[] = {
        {"play", Scene::Gameplay, 1.0f, true},          {"play", Scene::Gameplay, 1.0f, false},
        {"pause", Scene::Gameplay, 0.01f, true},        {"pause", Scene::Gameplay, 0.01f, false},
        {"time-up", Scene::Gameplay, 0.001f, true},     {"time-up", Scene::Gameplay, 0.001f, false},
        {"main menu", Scene::MainMenu, 1.0f, true},     {"main menu", Scene::MainMenu, 1.0f, false},
        {"a slowed menu", Scene::MainMenu, 0.1f, true},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(std::string(c.beneath) + (c.byNo ? ", closed by no" : ", closed by the back key"));
        for (GameObject* go : rt->Objects()) engine::DestroyImmediate(go);
        rt->Step();
        AddToggle(c.scene);
        Time::SetTimeScale(c.found);
        PressBack();
        EXPECT_FLOAT_EQ(Time::timeScale(), std::min(c.found, 0.01f));
        if (c.byNo) {
            PressNo(c.scene);
            rt->Step();
        } else {
            PressBack();
        }
        EXPECT_EQ(DialogsOpen(), 0);
        EXPECT_FLOAT_EQ(Time::timeScale(), c.found);
    }
}

TEST_F(BackKeyTest, YesInGameplayLoadsTheSettingsMainMenuThroughTheLoadingSceneThenReportsTheAd) {
    zunk::RegisterGameScenes();
    zunk::ZUNKGameplaySettings::SetMAIN_MENU_NAME("MainMenu_TB");
    AddToggle(Scene::Gameplay);
    Time::SetTimeScale(0.01f);  // over the pause screen
    PressBack();
    EXPECT_EQ(Dialog(Scene::Gameplay)->GetComponent<zunk::ExitButtonGameplayHandler>()->GameplayExitSceneName,
              "MainMenu_TB");
    engine::LogCapture log;
    PressYes(Scene::Gameplay);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::PlayerPrefs::GetString("ZUNKSceneToLoadName"), "MainMenu_TB");
    EXPECT_EQ(log.Count("Trying To Show AdGameplayHome"), 1);
    // A second yes, or a no, before the scene has changed neither leaves again nor slows the
    // game back to the pause's time.
    PressYes(Scene::Gameplay);
    PressNo(Scene::Gameplay);
    EXPECT_EQ(log.Count("Trying To Show AdGameplayHome"), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    rt->Step();
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "ZUNKInGameLoadingAnimated");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(BackKeyTest, YesInTheMainMenuQuitsAtFullTime) {
    engine::LogCapture log;
    AddToggle(Scene::MainMenu);
    PressBack();
    EXPECT_FALSE(engine::Application::IsQuitting());
    PressYes(Scene::MainMenu);
    EXPECT_TRUE(engine::Application::IsQuitting());
    EXPECT_TRUE(log.Contains("Quting Application"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    PressNo(Scene::MainMenu);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

// The scene going while the dialog is open (over a pause) takes the dialog and the pause along:
// the next scene runs at full time, and a no kept from before reaches nothing.
TEST_F(BackKeyTest, ASceneChangeWithTheDialogOpenLeavesFullTime) {
    engine::SceneManager::Register("backkey.Next", [] {});
    AddToggle(Scene::Gameplay);
    Time::SetTimeScale(0.01f);
    PressBack();
    engine::Ref<zunk::ExitButtonGameplayHandler> dialog =
        Dialog(Scene::Gameplay)->GetComponent<zunk::ExitButtonGameplayHandler>();
    engine::SceneManager::LoadScene("backkey.Next");
    rt->Step();
    EXPECT_FALSE(dialog);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(zunk::ExitDialogueHandler::AnyOpen());
}

TEST_F(BackKeyTest, AToggleWithoutATemplateSaysSoAndOpensNothing) {
    engine::LogCapture log;
    GameObject::Create("BackKey")->AddComponent<zunk::GamePlaySceneBackHandler>();
    rt->Step();
    PressBack();
    EXPECT_EQ(DialogsOpen(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(log.Contains("GamePlaySceneBackHandler on BackKey: no exit dialog template to open"));
}

struct JumpCase {
    const char* what;
    bool selectionScreen;
    const char* configured;  // null: the component's default
    const char* expected;
};

// The other menus' back key loads its scene directly: the loading scene never shows.
TEST_F(BackKeyTest, BackKeyJumpsStraightToItsScene) {
    zunk::RegisterGameScenes();
    const JumpCase cases[] = {
        {"BackHandler by default", false, nullptr, "MainMenu"},
        {"BackHandler configured", false, "MainMenu_TB", "MainMenu_TB"},
        {"SelectionScreenBackHandler by default", true, nullptr, "MainMenu"},
        {"SelectionScreenBackHandler configured", true, "MainMenu_TB", "MainMenu_TB"},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SceneManager::Register("backkey.Menu", [&c] {
            GameObject* go = GameObject::Create("BackKey");
            if (c.selectionScreen) {
                auto* back = go->AddComponent<zunk::SelectionScreenBackHandler>();
                if (c.configured) back->MainMenuSceneName = c.configured;
            } else {
                auto* back = go->AddComponent<zunk::BackHandler>();
                if (c.configured) back->BackSceneName = c.configured;
            }
        });
        engine::SceneManager::LoadScene("backkey.Menu");
        rt->RunFrames(3);
        ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "backkey.Menu");
        std::vector<std::string> loaded;
        const int listener =
            engine::SceneManager::AddSceneLoadedListener([&](const std::string& s) { loaded.push_back(s); });
        engine::LogCapture log;
        Input::PressKeyOnce(KeyCode::Escape);
        rt->RunFrames(3);
        engine::SceneManager::RemoveSceneLoadedListener(listener);
        EXPECT_EQ(loaded, std::vector<std::string>{c.expected});
        EXPECT_EQ(Texts(log, {"selectionscene Back1 ", "selectionscene Back 2"}),
                  (std::vector<std::string>{"selectionscene Back1 ", "selectionscene Back 2"}));
    }
}

TEST_F(BackKeyTest, ABackSceneThatDoesNotExistKeepsThePlayerWhereTheyAre) {
    engine::SceneManager::Register("backkey.Lonely", [] {
        GameObject::Create("BackKey")->AddComponent<zunk::BackHandler>()->BackSceneName = "NoSuchScene";
    });
    engine::SceneManager::LoadScene("backkey.Lonely");
    rt->RunFrames(2);
    engine::LogCapture log;
    PressBack();
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "backkey.Lonely");
    EXPECT_TRUE(log.Contains("Scene 'NoSuchScene' couldn't be loaded"));
}

// The objective, which stays up 15 s into the level unless closed, goes while the dialog is open
// (opened just before): the game stays slowed behind the dialog until its no.
TEST_F(BackKeyTest, TheObjectiveGoingBehindTheDialogKeepsTheGameSlowed) {
    zunk::scenes::BuildGameplay();
    rt->RunFor(14.95);
    ASSERT_NE(GameObject::Find("ObjectiveScreen"), nullptr);
    PressBack();
    ASSERT_NE(Dialog(Scene::Gameplay), nullptr);
    rt->RunFor(8.0);
    EXPECT_EQ(GameObject::Find("ObjectiveScreen"), nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    PressNo(Scene::Gameplay);
    rt->Step();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
