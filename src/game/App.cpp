#include "game/App.h"

#include <chrono>
#include <cstdio>
#include <ostream>
#include <thread>

#include "ads/PublisherConfig.h"
#include "game/LaunchOptions.h"
#include "game/scenes/GameScenes.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Input.h"
#include "platform/services/Log.h"
#include "platform/services/QualitySettings.h"
#include "platform/services/Random.h"
#include "platform/web/WebSystem.h"

namespace zunk {

AppConfig App::GameConfig(std::filesystem::path dataDir, std::uint32_t seed) {
    AppConfig config;
    config.dataDir = std::move(dataDir);
    config.seed = seed;
    config.registerScenes = &RegisterGameScenes;
    config.startScene = kStartScene;
    return config;
}

App::App(AppConfig config) : config_(std::move(config)) {
    if (!config_.dataDir.empty()) {
        // Resolved once, so the data folder stays the same whatever the working folder becomes.
        std::error_code ec;
        auto absolute = std::filesystem::absolute(config_.dataDir, ec);
        if (!ec) config_.dataDir = absolute.lexically_normal();
    }
}

App::~App() {
    Quit();
}

void App::Boot() {
    if (runtime_) Quit();

    // What a fresh process starts from. The scripted clock is left alone: it is the device's.
    engine::TypeRegistry::ResetClassState();
    PublisherConfig::SetServerOverride(LaunchOptions::Current().adServerUrl);
    engine::Random::Seed(config_.seed);
    engine::Input::Reset();
    engine::QualitySettings::ResetForTests();
    engine::Application::ClearQuit();

    engine::Application::SetPersistentDataPath(config_.dataDir);
    engine::PlayerPrefs::Open(prefsFile());

    runtime_ = std::make_unique<engine::Runtime>();
    runtime_->SetFrameSeconds(1.0 / 60.0);
    if (config_.registerScenes) config_.registerScenes();
    lastScene_.clear();
    sceneListener_ = engine::SceneManager::AddSceneLoadedListener(
        [this](const std::string& scene) { OnSceneLoaded(scene); });
    if (config_.startScene.empty()) {
        engine::Log::Error("App: no start scene to open");
    } else {
        engine::SceneManager::LoadScene(config_.startScene);
    }
}

void App::Quit() {
    if (!runtime_) return;
    engine::SceneManager::RemoveSceneLoadedListener(sceneListener_);
    sceneListener_ = 0;
    runtime_.reset();
    engine::PlayerPrefs::Close();
}

void App::Restart() {
    Quit();
    Boot();
}

void App::Step() {
    if (!runtime_) return;
    const auto started = std::chrono::steady_clock::now();
    runtime_->Step();
    // Headless frames run far faster than real time, but a server answers in real time: while a
    // request is on its way, a frame lasts at least its own length, so game-time waits in a
    // script mean what they say.
    if (auto* web = engine::WebSystem::IfAlive(); web && web->RunningCount() > 0)
        std::this_thread::sleep_until(started + std::chrono::duration<double>(runtime_->frameSeconds()));
    if (engine::Application::IsQuitting()) {
        if (config_.sceneLog) *config_.sceneLog << Stamp() << " the game quit" << std::endl;
        Quit();
    }
}

void App::RunFor(double seconds) {
    if (!runtime_) return;
    const double end = engine::Time::unscaledTimeAsDouble() + seconds - engine::Time::kDueTolerance;
    while (runtime_ && engine::Time::unscaledTimeAsDouble() < end) Step();
}

void App::RunFrames(int frames) {
    for (int i = 0; i < frames && runtime_; ++i) Step();
}

engine::Runtime& App::runtime() {
    if (!runtime_) throw std::logic_error("The app is not running");
    return *runtime_;
}

std::filesystem::path App::dataDir() const {
    return config_.dataDir.empty() ? engine::Application::persistentDataPath() : config_.dataDir;
}

std::filesystem::path App::prefsFile() const {
    return dataDir() / "prefs.sqlite";
}

std::string App::Stamp() {
    char text[32];
    std::snprintf(text, sizeof text, "[%.2fs]", engine::Time::unscaledTimeAsDouble());
    return text;
}

void App::OnSceneLoaded(const std::string& scene) {
    if (config_.sceneLog) {
        *config_.sceneLog << Stamp() << " scene " << (lastScene_.empty() ? "(none)" : lastScene_) << " -> "
                          << scene << std::endl;
    }
    lastScene_ = scene;
}

}  // namespace zunk
