/*
 * Supplies what the game tests run against: a fixture that isolates a test, two reflected classes
 * to inspect and call, and two small scenes. GameTest resets process state around a test and hands
 * out a config that points at its own temporary folder and carries RegisterTestScenes as a
 * callback. The click handlers in the start scene leave their results in preferences, where a test
 * can read them. Gauge and World hold class-wide state, so their reflection blocks also say how to
 * put it back.
 */
#include "GameTestSupport.h"

#include "game/ProcessReset.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Input.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace gametest {

// These starting values are repeated in the reset lambdas below. Change both together, or a test
// that runs after a reset starts from different values than the first one.
int Gauge::created = 0;
int World::level = 1;
std::string World::weather = "sunny";

void Gauge::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::F)) ++keyPresses;
}

void World::Say(std::string text) {
    engine::Log::Info(text);
}
void World::QuitGame() {
    engine::Application::Quit();
}

// The component is gone once a test can look, so the count is left in a preference: a Gauge bumped
// three times from 0 leaves 3.
void Gauge::OnDestroy() {
    engine::PlayerPrefs::SetInt("gametest.lastCount", count);
}

ENGINE_REFLECT(Gauge) {
    ENGINE_FIELD(count);
    ENGINE_FIELD(speed);
    ENGINE_FIELD(label);
    ENGINE_FIELD(flag);
    ENGINE_FIELD(offset);
    ENGINE_FIELD(keyPresses);
    ENGINE_FIELD(created);
    ENGINE_METHOD(Bump);
    ENGINE_METHOD(Add);
    ENGINE_METHOD(SetLabel);
    // Instance fields start afresh with each new Gauge, but the static counter outlives its
    // objects, and Awake would go on from the previous total.
    ENGINE_RESET([] { Gauge::created = 0; });
}

ENGINE_REFLECT(World) {
    ENGINE_FIELD(level);
    ENGINE_FIELD(weather);
    ENGINE_METHOD(SetLevel);
    ENGINE_METHOD(Say);
    ENGINE_METHOD(QuitGame);
    ENGINE_RESET([] {
        World::level = 1;
        World::weather = "sunny";
    });
}

namespace {

// Returns the button, not its object, so callers can chain a listener or a flag. A null parent
// puts the object at the top of the scene.
engine::Button* AddButton(const char* name, engine::Transform* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    return go->AddComponent<engine::Button>();
}

void BuildStart() {
    auto* root = engine::GameObject::Create("Root");
    auto* panel = engine::GameObject::Create("Panel", &root->transform());
    AddButton("StartButton", &panel->transform())->onClick.AddListener([] {
        engine::PlayerPrefs::SetInt("gametest.clicks", engine::PlayerPrefs::GetInt("gametest.clicks") + 1);
    });
    // Hidden and Locked are out of play in different ways: one through its object's inactive
    // state, the other through the button's own flag on an active object.
    AddButton("Hidden", &panel->transform())->gameObject().SetActive(false);
    AddButton("Locked", nullptr)->interactable = false;
    engine::GameObject::Create("Label")->AddComponent<engine::Text>()->text = "Hello world";
    engine::GameObject::Create("Meter")->AddComponent<Gauge>();

    // A drawn UI: a button under a full-screen overlay, and one above it.
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    // Gives both buttons the same 200 by 80 rectangle in the middle of the canvas, so that only
    // their place among the siblings tells them apart.
    auto centred = [&](const char* name) {
        auto* go = engine::GameObject::Create(name, &canvas->transform());
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->anchorMin = rect->anchorMax = engine::Vector2(0.5f, 0.5f);
        rect->sizeDelta = engine::Vector2(200.0f, 80.0f);
        go->AddComponent<engine::Image>();
        return go;
    };
    centred("Covered")->AddComponent<engine::Button>()->onClick.AddListener(
        [] { engine::PlayerPrefs::SetInt("gametest.covered", 1); });
    // Creation order matters: later siblings lie on top, so the overlay has to come after Covered
    // and before OnTop.
    auto* overlay = engine::GameObject::Create("Overlay", &canvas->transform());
    auto* rect = overlay->AddComponent<engine::RectTransform>();
    rect->anchorMin = engine::Vector2(0.0f, 0.0f);
    rect->anchorMax = engine::Vector2(1.0f, 1.0f);
    overlay->AddComponent<engine::Image>();
    centred("OnTop")->AddComponent<engine::Button>()->onClick.AddListener(
        [] { engine::PlayerPrefs::SetInt("gametest.onTop", 1); });
}

void BuildMenu() {
    engine::GameObject::Create("Title")->AddComponent<engine::Text>()->text = "Menu";
}

}  // namespace

void RegisterTestScenes() {
    engine::SceneManager::Register(kStart, BuildStart);
    engine::SceneManager::Register("gametest.Menu", BuildMenu);
}

GameTest::GameTest() {
    ResetProcessState();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer. On failure it
    // returns null and dir_ stays empty.
    std::string pattern = (std::filesystem::temp_directory_path() / "zunk-game-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
}

GameTest::~GameTest() {
    ResetProcessState();
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the process. An empty dir_ means no folder was made.
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

void GameTest::ResetProcessState() {
    zunk::ResetProcessState(engine::ProcessStart::NewDevice);
}

zunk::AppConfig GameTest::Config() {
    zunk::AppConfig config;
    config.dataDir = dir_;
    config.seed = 7;
    config.registerScenes = &RegisterTestScenes;
    config.startScene = kStart;
    // Points into the fixture, so the config must not be used after the test object is gone.
    config.sceneLog = &sceneLog_;
    return config;
}

}  // namespace gametest
