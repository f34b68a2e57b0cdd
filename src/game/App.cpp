/*
 * Runs the game around one engine runtime. Boot locks the data folder, resets class-wide state,
 * opens the preferences and then creates the runtime; Quit takes these down in the reverse order.
 * A null runtime_ is what the other methods take as "not running". Step advances one frame and
 * paces it against real time, and RunFor and RunFrames repeat it. Since a step can itself end in
 * Quit, both loops test runtime_ again before each frame.
 */
#include "game/App.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <thread>

#include "game/ProcessReset.h"
#include "game/scenes/GameScenes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/FrameStats.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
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
    if (config_.statsEverySeconds > 0.0 && config_.statsLog) {
        frameTimeLog_ = std::make_unique<FrameTimeLog>(config_.statsEverySeconds, *config_.statsLog);
        engine::FrameStats::Current().timed = true;
    }
}

App::~App() {
    Quit();
    // The flag lives outside this object, so the app that switched it on switches it off again.
    // Quit leaves it alone, which keeps the timing going across a Restart.
    if (frameTimeLog_) engine::FrameStats::Current().timed = false;
}

namespace {

constexpr const char* kLockFileName = "zunkdrive.lock";

}  // namespace

bool App::Boot() {
    if (runtime_) Quit();
    bootError_.clear();

    // Locked first, before any state of the process is touched: two copies on one folder would
    // each commit over the other's values and lose saves without a word.
    engine::Application::SetPersistentDataPath(config_.dataDir);
    const std::filesystem::path folder = dataDir();
    using Lock = engine::FolderLock::Status;
    const Lock lock = folderLock_.Acquire(folder, kLockFileName);
    if (lock == Lock::InUse) {
        return Refuse("the data folder " + folder.string() +
                      " is in use by another running copy of the game (" + folderLock_.error() + ")");
    }
    if (lock == Lock::Failed)
        return Refuse("cannot lock the data folder " + folder.string() + " (" + folderLock_.error() + ")");

    // What a fresh process starts from, on the same device: the scripted clock is the device's.
    ResetProcessState(engine::ProcessStart::SameDevice);
    engine::Random::Seed(config_.seed);

    engine::PlayerPrefs::Open(prefsFile());
    if (!engine::PlayerPrefs::IsOpen())
        return Refuse("cannot open the preference store: " + engine::PlayerPrefs::OpenProblem());
    // A folder too read-only for a lock file is only safe while nothing can be saved in it either.
    if (!folderLock_.held() && !engine::PlayerPrefs::IsReadOnly()) {
        // Closed by hand because runtime_ is still null here, and Quit would return before
        // reaching its own Close.
        engine::PlayerPrefs::Close();
        return Refuse("cannot lock the data folder " + folder.string() + " (" + folderLock_.error() + ")");
    }

    if (config_.audioOutput) engine::AudioSystem::OpenOutput();
    runtime_ = std::make_unique<engine::Runtime>();
    runtime_->SetFrameSeconds(1.0 / 60.0);
    if (config_.registerScenes) config_.registerScenes();
    lastScene_.clear();
    // Added before the start scene is requested, so that the first scene is reported too, with
    // "(none)" as the one before it. The callback captures this, so Quit has to remove it.
    sceneListener_ = engine::SceneManager::AddSceneLoadedListener(
        [this](const std::string& scene) { OnSceneLoaded(scene); });
    // Not a failed boot: the runtime stays up without a requested scene, and Boot still returns
    // true.
    if (config_.startScene.empty()) {
        engine::Log::Error("App: no start scene to open");
    } else {
        engine::SceneManager::LoadScene(config_.startScene);
    }
    return true;
}

// Ends a boot that cannot go on, and returns false so that Boot can return the call directly. The
// caller builds the text before Release runs, so it can still quote the lock's error.
bool App::Refuse(std::string why) {
    folderLock_.Release();
    bootError_ = std::move(why);
    return false;
}

void App::Quit() {
    // Makes a repeated call harmless: Boot, Step, Finish and the destructor can each get here
    // after the app has already quit.
    if (!runtime_) return;
    engine::SceneManager::RemoveSceneLoadedListener(sceneListener_);
    sceneListener_ = 0;
    runtime_.reset();
    engine::AudioSystem::CloseOutput();
    engine::PlayerPrefs::Close();
    folderLock_.Release();
}

bool App::Restart() {
    Quit();
    return Boot();
}

int App::Finish(int runCode, std::string& problem) {
    // Quitting comes first because closing the store makes the last commit, and WritesLost has to
    // be asked after it.
    Quit();
    if (frameTimeLog_) frameTimeLog_->Flush();
    problem.clear();
    if (!engine::PlayerPrefs::WritesLost()) return runCode;
    problem =
        "preference changes of this run could not be saved to " + prefsFile().string() + " (see the log)";
    // An existing failure code is kept: with lost writes, 0 becomes 1 but 3 stays 3.
    return runCode != 0 ? runCode : 1;
}

void App::Step() {
    if (!runtime_) return;
    const auto started = std::chrono::steady_clock::now();
    runtime_->Step();
    contentReload_.AfterFrame();
    if (frameTimeLog_) {
        const std::chrono::duration<double> now = std::chrono::steady_clock::now().time_since_epoch();
        frameTimeLog_->Record(engine::FrameStats::Current().stepMs, now.count());
    }
    // Headless frames run far faster than real time, but a server answers in real time: while a
    // request is on its way, a frame lasts at least its own length, so game-time waits in a
    // script mean what they say.
    const bool waitingOnServer = [] {
        auto* web = engine::WebSystem::IfAlive();
        return web && web->RunningCount() > 0;
    }();
    // During a request a pace of 4 is capped at 1, while 0.5 stays as it is. A pace of 0 stays 0
    // here and counts as 1 in the division below, giving a frame of 1/60 s. With no request, pace
    // 2 gives 1/120 s and pace 0 skips the sleep.
    const double pace = waitingOnServer ? std::min(config_.pace, 1.0) : config_.pace;
    if (waitingOnServer || pace > 0.0) {
        const double frameSeconds = runtime_->frameSeconds() / (pace > 0.0 ? pace : 1.0);
        // Measured from the start of the frame, so the time the step took counts towards it; a
        // frame that has already overrun does not sleep.
        std::this_thread::sleep_until(started + std::chrono::duration<double>(frameSeconds));
    }
    if (frameObserver_) frameObserver_();
    // Checked last, so the frame in which the game quits still reaches the observer. Quit destroys
    // the runtime, so nothing after it may use it.
    if (engine::Application::IsQuitting()) {
        if (config_.sceneLog) *config_.sceneLog << Stamp() << " the game quit" << std::endl;
        Quit();
    }
}

void App::RunFor(double seconds) {
    if (!runtime_) return;
    // Should the clock read a hair under 1 s after 60 frames, the tolerance keeps RunFor(1) from
    // running a 61st.
    const double end = engine::Time::unscaledTimeAsDouble() + seconds - engine::Time::kDueTolerance;
    while (runtime_ && engine::Time::unscaledTimeAsDouble() < end) Step();
}

void App::RunFrames(int frames) {
    for (int i = 0; i < frames && runtime_; ++i) Step();
}

// Throws when the app is not running, where Step just returns. The reference does not outlive a
// Quit or Restart.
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

std::filesystem::path App::lockFile() const {
    return dataDir() / kLockFileName;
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
