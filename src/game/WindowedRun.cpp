/*
 * Joins the app's frame stepping to a real window, driven either by the window loop or by a
 * scenario runner. In both cases the app's frame observer passes each finished step to the
 * recorder, when there is one, and a close of the window reaches the recorder too.
 */
#include "game/WindowedRun.h"

#include "game/App.h"
#include "game/LaunchOptions.h"
#include "game/ScenarioRunner.h"
#include "game/SessionRecorder.h"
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

void PlayInWindow(App& app, engine::WindowLoop& loop, SessionRecorder* recorder) {
    if (recorder) app.SetFrameObserver([recorder] { recorder->OnFrame(); });
    engine::WindowLoop::Game game;
    game.running = [&app] { return app.running(); };
    game.step = [&app] { app.Step(); };
    game.quit = [&app, recorder] {
        // Told before the step, because the recorder expects the close ahead of the frame in which
        // the game quits.
        if (recorder) recorder->WindowClosed();
        engine::Application::Quit();
        app.Step();  // the frame in which the game quits, as after its own quit
    };
    loop.Run(game);
}

void AttachWindowToScript(App& app, ScenarioRunner& runner, engine::WindowLoop& loop,
                          SessionRecorder* recorder) {
    // The lambda outlives this call, so the loop and the recorder must outlive the app's use of
    // it. `closed` makes sure a close that stays requested is recorded once.
    app.SetFrameObserver([&loop, recorder, closed = false]() mutable {
        if (recorder) recorder->OnFrame();
        loop.AfterStep();
        // A close here ends the frame just played.
        if (recorder && !closed && loop.events().closeRequested()) recorder->WindowClosedAfterFrame();
        closed = closed || loop.events().closeRequested();
    });
    runner.SetScreenshotWriter([&loop](const std::filesystem::path& file) { return loop.Screenshot(file); });
}

}  // namespace zunk
