#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "game/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace gametest {

// A component for the runner's checks and calls: fields of each kind, methods with and without
// an argument, a class-wide counter with its reset, and a preference written as it is destroyed.
class Gauge : public engine::Component {
    ENGINE_COMPONENT(Gauge, engine::Component)
public:
    int count = 0;
    float speed = 1.5f;
    std::string label = "idle";
    bool flag = false;
    engine::Vector3 offset{1.0f, 2.0f, 3.0f};
    int keyPresses = 0;
    static int created;

    void Awake() override { ++created; }
    void Update() override;
    void OnDestroy() override;
    void Bump() { ++count; }
    void Add(int amount) { count += amount; }
    void SetLabel(std::string text) { label = std::move(text); }
};

// A plain class with class-wide state only.
class World {
    ENGINE_CLASS(World)
public:
    static int level;
    static std::string weather;
    static void SetLevel(int value) { level = value; }
    static void Say(std::string text);
    static void QuitGame();
};

// Registers the test scenes once: "gametest.Start" (the start scene) and "gametest.Menu".
//
// gametest.Start:
//   Root / Panel / StartButton   Button; a click adds 1 to the preference "gametest.clicks"
//   Root / Panel / Hidden        inactive, with a Button
//   Locked                       Button that is not interactable
//   Label                        Text "Hello world"
//   Meter                        Gauge
//   Canvas / Covered             Button under Canvas / Overlay (a full-screen image); a click
//                                sets "gametest.covered"
//   Canvas / OnTop               Button above the overlay; a click sets "gametest.onTop"
// gametest.Menu:
//   Title                        Text "Menu"
void RegisterTestScenes();

inline constexpr const char* kStart = "gametest.Start";

// Every test starts and ends at process-start state, on a fresh data folder.
class GameTest : public ::testing::Test {
protected:
    GameTest();
    ~GameTest() override;

    static void ResetProcessState();
    zunk::AppConfig Config();

    std::filesystem::path dir_;
    std::ostringstream sceneLog_;
};

}  // namespace gametest
