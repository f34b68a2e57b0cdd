#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "game/ContentReload.h"
#include "game/FrameTimeLog.h"
#include "platform/prefs/FolderLock.h"

namespace engine {
class Runtime;
}

namespace zunk {

struct AppConfig {
    // Saves and preferences; empty: the default persistent data folder.
    std::filesystem::path dataDir;
    std::uint32_t seed = 0;
    // Registers the scenes the app can load (idempotent), and the one it opens with. The game's
    // own by default; tests boot on small scenes of their own.
    std::function<void()> registerScenes;
    std::string startScene;
    // Where scene changes are reported as "[12.35s] scene A -> B"; none when null.
    std::ostream* sceneLog = nullptr;
    // Plays sound on the device. Headless frames run faster than real time, so only a run paced
    // by a window should ask for it; without a device the game runs silent.
    bool audioOutput = false;
    // Game seconds per real second: each frame lasts at least 1/60 s divided by this, so 1 plays as
    // on a device. 0: headless frames run as fast as they can.
    double pace = 0.0;
    // Every this many seconds of real time, a "frame stats:" line on `statsLog` (the step times of
    // the frames since the last line); none when 0 or no stream.
    double statsEverySeconds = 0.0;
    std::ostream* statsLog = nullptr;
};

// The game process around the engine runtime: boots on a data folder, quits, restarts.
class App {
public:
    // The game's scenes and start scene.
    static AppConfig GameConfig(std::filesystem::path dataDir, std::uint32_t seed);

    explicit App(AppConfig config);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Class-wide state back to process-start values, the random source seeded, the data folder
    // set and locked, its preference store opened, a fresh runtime with the start scene requested
    // (it is built in the first frame). Booting a running app restarts it.
    //
    // One game at a time per data folder: when another copy holds the folder, or the store cannot
    // be opened, nothing runs and bootError() says why in one line. A store that can only be read
    // is no reason to stop; the store announces it.
    bool Boot();
    const std::string& bootError() const { return bootError_; }
    // The runtime goes first, so every object's OnDisable/OnDestroy runs (and may still write
    // preferences); then the preference store commits and closes, and the folder is unlocked.
    void Quit();
    // Quit and boot again on the same data folder. The scripted clock is the device's and stays.
    bool Restart();
    // The end of a run: quits, and turns the run's exit status `runCode` into the process's. A run
    // whose preference writes could not be saved fails (1), with `problem` saying so.
    int Finish(int runCode, std::string& problem);

    bool running() const { return runtime_ != nullptr; }
    // One frame of 1/60 s. When the game asked to quit during the frame, the app quits after it.
    void Step();
    // Whole frames until `seconds` of unscaled time have passed, or the app has quit.
    void RunFor(double seconds);
    void RunFrames(int frames);
    // Called after every frame's step (a window pumps its events and draws there); none when empty.
    void SetFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }

    engine::Runtime& runtime();
    const AppConfig& config() const { return config_; }
    // The persistent data folder of this run.
    std::filesystem::path dataDir() const;
    std::filesystem::path prefsFile() const;
    // The file whose lock marks the data folder as in use.
    std::filesystem::path lockFile() const;

    // The time stamp used in printed lines: unscaled seconds since boot, "[12.35s]".
    static std::string Stamp();

private:
    void OnSceneLoaded(const std::string& scene);
    bool Refuse(std::string why);

    AppConfig config_;
    engine::FolderLock folderLock_;
    std::string bootError_;
    std::unique_ptr<engine::Runtime> runtime_;
    int sceneListener_ = 0;
    std::string lastScene_;
    std::function<void()> frameObserver_;
    ContentReload contentReload_;  // F5
    // Kept across restarts: the stats of a run cover all of it.
    std::unique_ptr<FrameTimeLog> frameTimeLog_;
};

}  // namespace zunk
