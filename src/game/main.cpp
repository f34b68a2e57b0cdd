#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/App.h"
#include "game/Catalog.h"
#include "game/DemoRun.h"
#include "game/GameDrawing.h"
#include "game/LaunchOptions.h"
#include "game/LevelListCommand.h"
#include "game/ScenarioRunner.h"
#include "game/SessionRecorder.h"
#include "game/WindowedRun.h"
#include "game/content/CheckContent.h"
#include "platform/core/Runtime.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/services/LogFile.h"
#include "platform/services/ScreenCapture.h"

namespace {

bool DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// The log of every run, in the data folder: the console keeps only what needs a look.
constexpr const char* kLogFileName = "zunkdrive.log";

bool AssetsFound() {
    auto search = engine::Application::FindDataPath();
    if (search.found) return true;
    std::cerr << "zunkdrive: cannot find the game's assets; looked in:\n";
    for (const std::string& place : search.looked) std::cerr << "  " << place << "\n";
    std::cerr << "Install the game with cmake --install, or set ZUNK_ASSETS_DIR to its assets folder.\n";
    return false;
}

// A copy refused the data folder (or its store) runs nothing and says why in one line.
bool BootOrSay(zunk::App& app) {
    if (app.Boot()) return true;
    std::cerr << "zunkdrive: " << app.bootError() << std::endl;
    return false;
}

// Saves that were lost fail the run even when everything else went well.
int Finish(zunk::App& app, int runCode) {
    std::string problem;
    const int code = app.Finish(runCode, problem);
    if (!problem.empty()) std::cerr << "zunkdrive: " << problem << std::endl;
    return code;
}

int Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = zunk::LaunchOptions::Parse(args);
    if (!parsed.ok()) {
        std::cerr << "zunkdrive: " << parsed.error << "\n\n" << zunk::LaunchOptions::Usage();
        return 2;
    }
    zunk::LaunchOptions options = parsed.options;
    if (options.help) {
        std::cout << zunk::LaunchOptions::Usage();
        return 0;
    }
    if (options.list == "scenes") {
        zunk::PrintSceneCatalog(std::cout);
        return 0;
    }
    if (options.list == "types") {
        zunk::PrintTypeCatalog(std::cout);
        return 0;
    }
    if (!AssetsFound()) return 1;
    // Reads the assets only: no data folder is opened and the game does not boot.
    if (options.checkContent) {
        engine::Log::SetConsoleEnabled(false);  // every problem is printed once, as a problem line
        return zunk::content::CheckContent(engine::Application::dataPath(), std::cout) == 0 ? 0 : 1;
    }
    if (!options.levelListFile.empty())
        return zunk::WriteLevelList(engine::Application::dataPath(), options.levelListFile, std::cout,
                                    std::cerr);
    engine::Log::SetConsoleLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    // A window where a display is available and the driver gives OpenGL 3.3; headless otherwise.
    std::unique_ptr<engine::Window> window;
    if (!options.headless && DisplayAvailable()) {
        std::string problem;
        window = zunk::OpenGameWindow(options, problem);
        if (!window) std::cout << "zunkdrive: no window (" << problem << "); running headless" << std::endl;
    }
    options.headless = !window;
    std::optional<engine::WindowLoop> loop;
    // Declared after the window, so its GL objects go while the context is still there.
    std::optional<zunk::GameDrawing> drawing;
    if (window) {
        loop.emplace(*window);
        drawing.emplace(*loop);
        // The game's screenshot tool captures what the window shows.
        engine::ScreenCapture::SetBackend([&loop](const std::filesystem::path& file, int superSize) {
            auto problem = loop->Capture(file, superSize);
            if (problem) engine::Log::Error(*problem);
            return !problem;
        });
    }

    // Without --seed every run differs; the seed is printed by the demo so a run can be replayed.
    std::uint32_t seed = options.seed ? *options.seed : std::random_device{}();
    zunk::LaunchOptions::SetCurrent(options);

    zunk::AppConfig config = zunk::App::GameConfig(options.dataDir, seed);
    config.sceneLog = &std::cout;
    config.audioOutput = !options.headless;
    config.pace = options.pace;
    config.statsEverySeconds = options.statsEverySeconds;
    config.statsLog = &std::cout;

    std::ifstream script;
    if (!options.scriptFile.empty()) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(options.scriptFile, ec)) script.open(options.scriptFile);
        if (!script.is_open()) {
            std::cerr << "zunkdrive: cannot read the scenario " << options.scriptFile.string() << "\n";
            return 2;
        }
    }
    // Refused before anything runs: a session that could not be written down is lost.
    std::unique_ptr<zunk::SessionRecorder> recorder;
    if (!options.recordFile.empty()) {
        if (!window && !script.is_open()) {
            std::cerr << "zunkdrive: --record needs a window or a --script (the demo run has no input of "
                         "its own to record)\n";
            return 2;
        }
        std::error_code same;
        if (script.is_open() && std::filesystem::equivalent(options.recordFile, options.scriptFile, same)) {
            std::cerr << "zunkdrive: --record would write over the --script it plays: "
                      << options.recordFile.string() << "\n";
            return 2;
        }
        std::string problem;
        recorder = zunk::SessionRecorder::Open(options.recordFile, problem);
        if (!recorder) {
            std::cerr << "zunkdrive: " << problem << "\n";
            return 2;
        }
    }
    // The end of a recorded session: its checks, while the state it reached is still there.
    auto finishRecording = [&](zunk::App& app) {
        if (!recorder) return;
        recorder->Finish(app.running());
        if (recorder->writeFailed())
            std::cerr << "zunkdrive: the recording in " << options.recordFile.string()
                      << " stops early: it could not be written on (see the log)" << std::endl;
        else
            std::cout << "zunkdrive: the session is recorded in " << options.recordFile.string() << std::endl;
    };
    // Opened before the app boots and closed after it quits, so the file holds the whole run.
    std::optional<engine::LogFile> logFile;
    zunk::App app(config);
    std::error_code ec;
    std::filesystem::create_directories(app.dataDir(), ec);
    logFile.emplace(app.dataDir() / kLogFileName);
    if (!logFile->ok()) engine::Log::Warning(logFile->error());

    if (script.is_open()) {
        // Created before the app boots, so `expect log` sees the boot's lines too.
        zunk::ScenarioRunner runner(app, std::cout, options.scriptFile.filename().string());
        runner.SetRecorder(recorder.get());
        if (loop)
            zunk::AttachWindowToScript(app, runner, *loop, recorder.get());
        else if (recorder)
            app.SetFrameObserver([&recorder] { recorder->OnFrame(); });
        if (!BootOrSay(app)) return 1;
        if (recorder) recorder->Start(seed);
        const int code = runner.Run(script);
        finishRecording(app);
        return Finish(app, code);
    }
    if (!BootOrSay(app)) return 1;
    if (loop) {
        if (recorder) recorder->Start(seed);
        zunk::PlayInWindow(app, *loop, recorder.get());
        finishRecording(app);
        return Finish(app, 0);
    }
    return Finish(app, zunk::DemoRun(app, std::cout).Run());
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "zunkdrive: fatal error: " << e.what() << std::endl;
    } catch (...) {
        std::cerr << "zunkdrive: fatal error of an unknown kind" << std::endl;
    }
    return 1;
}
