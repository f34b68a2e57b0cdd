#pragma once
#include <memory>
#include <string>

#include "platform/window/Window.h"
#include "platform/window/WindowLoop.h"

namespace zunk {

class App;
class ScenarioRunner;
class SessionRecorder;
struct LaunchOptions;

// The game's window: its title and the size asked for on the command line. Null, with the
// reason, when none can be opened (no display, no OpenGL 3.3).
std::unique_ptr<engine::Window> OpenGameWindow(const LaunchOptions& options, std::string& error);

// The game played in a window from its start scene until it quits or the window is closed (a
// close quits the way the game's own quit does). The app must have booted. A recorder, when
// given, sees every frame and the close.
void PlayInWindow(App& app, engine::WindowLoop& loop, SessionRecorder* recorder = nullptr);

// A scenario run in a window: every frame the script asks for pumps the window's events and
// draws when a frame is due, and `screenshot FILE` writes the current frame. A recorder, when
// given, sees each frame before the window's events for the next one arrive.
void AttachWindowToScript(App& app, ScenarioRunner& runner, engine::WindowLoop& loop,
                          SessionRecorder* recorder = nullptr);

}  // namespace zunk
