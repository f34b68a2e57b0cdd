#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "game/App.h"
#include "game/DemoRun.h"
#include "game/LaunchOptions.h"
#include "game/ScenarioRunner.h"
#include "game/content/CheckContent.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"

namespace {

bool DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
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
    // Reads the assets only: no data folder is opened and the game does not boot.
    if (options.checkContent) {
        engine::Log::SetConsoleEnabled(false);  // every problem is printed once, as a problem line
        return zunk::content::CheckContent(engine::Application::dataPath(), std::cout) == 0 ? 0 : 1;
    }
    if (!options.headless && DisplayAvailable()) {
        std::cout << "zunkdrive: the windowed build is not available yet; running headless" << std::endl;
    }
    options.headless = true;

    // Without --seed every run differs; the seed is printed by the demo so a run can be replayed.
    std::uint32_t seed = options.seed ? *options.seed : std::random_device{}();
    zunk::LaunchOptions::SetCurrent(options);

    zunk::AppConfig config = zunk::App::GameConfig(options.dataDir, seed);
    config.sceneLog = &std::cout;

    if (!options.scriptFile.empty()) {
        std::error_code ec;
        std::ifstream script;
        if (std::filesystem::is_regular_file(options.scriptFile, ec)) script.open(options.scriptFile);
        if (!script.is_open()) {
            std::cerr << "zunkdrive: cannot read the scenario " << options.scriptFile.string() << "\n";
            return 2;
        }
        zunk::App app(config);
        // Created before the app boots, so `expect log` sees the boot's lines too.
        zunk::ScenarioRunner runner(app, std::cout, options.scriptFile.filename().string());
        return runner.Run(script);
    }
    zunk::App app(config);
    return zunk::DemoRun(app, std::cout).Run();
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
