#include "game/WindowedRun.h"

#include "game/App.h"
#include "game/LaunchOptions.h"
#include "game/ScenarioRunner.h"
#include "platform/core/Runtime.h"
#include "platform/services/Application.h"

namespace zunk {

std::unique_ptr<engine::Window> OpenGameWindow(const LaunchOptions& options, std::string& error) {
    engine::WindowOptions window;
    window.title = "ZUNK Drive";
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    window.msaaSamples = 4;
    return engine::Window::Open(window, &error);
}

void PlayInWindow(App& app, engine::WindowLoop& loop) {
    engine::WindowLoop::Game game;
    game.running = [&app] { return app.running(); };
    game.step = [&app] { app.Step(); };
    game.quit = [&app] {
        engine::Application::Quit();
        app.Step();  // the frame in which the game quits, as after its own quit
    };
    loop.Run(game);
}

void AttachWindowToScript(App& app, ScenarioRunner& runner, engine::WindowLoop& loop) {
    app.SetFrameObserver([&loop] { loop.AfterStep(); });
    runner.SetScreenshotWriter([&loop](const std::filesystem::path& file) { return loop.Screenshot(file); });
}

}  // namespace zunk
