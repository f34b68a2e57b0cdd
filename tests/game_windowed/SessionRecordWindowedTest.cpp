// The game played in its own windowed loop from the desktop's events (keys, the mouse, the close)
// and recorded: the recording, played headless in a fresh process, ends where the window did.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "game/App.h"
#include "game/ScenarioRunner.h"
#include "game/SessionRecorder.h"
#include "game/WindowedRun.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/window/Window.h"
#include "platform/window/WindowLoop.h"
#include "support/FreshProcess.h"

namespace {

// SDL_PushEvent copies the event into SDL's queue, so the local may go out of scope at once and
// the loop meets the key as it would meet real input. Zeroing the event keeps the fields not set
// here at 0.
void PushKey(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

// The press and the release are queued together, in that order, at a point given in window
// coordinates.
void PushClick(int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
}

TEST(SessionRecordWindowedTest, ASessionPlayedInTheWindowReplaysHeadlessToTheSameEnd) {
    testsupport::FreshProcess process("record-windowed");
    engine::WindowOptions options;
    options.title = "record test";
    options.width = 640;
    options.height = 360;
    options.hidden = true;
    std::string error;
    auto window = engine::Window::Open(options, &error);
    ASSERT_TRUE(window) << error;
    // Held in an optional so that the loop can be destroyed by hand before the window it was built
    // on.
    std::optional<engine::WindowLoop> loop(std::in_place, *window);

    std::ostringstream recording;
    {
        zunk::App app(zunk::App::GameConfig(process.folder() / "played", 5));
        ASSERT_TRUE(app.Boot()) << app.bootError();
        engine::PlayerPrefs::SetInt("SelectedCharacter", 0);  // a returning player
        zunk::SessionRecorder recorder(recording);
        recorder.Start(app.config().seed);
        // The desktop's events, as drawn frames go by: what frames they reach is up to the loop.
        int drawn = 0;
        // The counter is captured by reference and ends with the inner block, so the loop must not
        // draw again once that block is left.
        loop->AddDrawPass("desktop", [&](int, int) {
            switch (++drawn) {
                case 20:
                    PushKey(SDLK_UP, true);
                    break;
                case 30:
                    PushKey(SDLK_LEFT, true);
                    break;
                case 35:
                    PushKey(SDLK_LEFT, false);
                    PushClick(320, 180);
                    break;
                case 40:
                    PushKey(SDLK_UP, false);
                    PushKey(SDLK_ESCAPE, true);
                    PushKey(SDLK_ESCAPE, false);
                    break;
                case 60: {
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    SDL_PushEvent(&quit);
                    break;
                }
                default:
                    break;
            }
        });
        // The quit queued on the 60th drawn frame is expected to end this call with the app no
        // longer running.
        zunk::PlayInWindow(app, *loop, &recorder);
        ASSERT_FALSE(app.running());
        recorder.Finish(app.running());
    }
    loop.reset();
    window.reset();
    const std::string text = recording.str();
    // The newlines at both ends make only whole lines match. The click at the window's centre,
    // (320, 180), must be recorded as 640 360, doubled, while the screen line keeps the window's
    // own 640 by 360.
    for (const char* line : {"\nscreen 640 360\n", "\nkey down UpArrow\n", "\nkey up LeftArrow\n",
                             "\npointer down 640 360\n", "\npointer up 640 360\n", "\nkey down Escape\n",
                             "\nquit\nframes 1\n", "\nexpect quit\n", "\nexpect pref SelectedCharacter 0\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;

    zunk::ResetProcessState(engine::ProcessStart::NewDevice);
    // The replay gets its own folder and 99 where the played app got 5, so an equal end has to
    // come from the recording and not from an equal set-up.
    zunk::App replay(zunk::App::GameConfig(process.folder() / "replayed", 99));
    std::ostringstream out;
    zunk::ScenarioRunner runner(replay, out, "played.scn");
    std::istringstream in(text);
    EXPECT_EQ(runner.Run(in), 0) << out.str() << text;
    // The lower bound keeps a recording with few or no expectations from passing.
    EXPECT_GE(runner.passed(), 8);
    EXPECT_EQ(runner.failed(), 0);
}

}  // namespace
