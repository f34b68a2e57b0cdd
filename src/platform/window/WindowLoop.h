#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/FramePacer.h"
#include "platform/window/WindowEvents.h"

namespace engine {

class Window;

// Draws into the window's default framebuffer, sized in pixels; the viewport is already set.
using DrawPass = std::function<void(int drawableWidth, int drawableHeight)>;

// The windowed frame: events in, whole 1/60 s simulation frames as real time allows, then the draw
// passes in the order they were added, then the swap.
class WindowLoop {
public:
    // The runtime times its steps for the overlay while a loop exists.
    explicit WindowLoop(Window& window);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    void AddDrawPass(std::string name, DrawPass pass);
    WindowEvents& events() { return events_; }

    // What the loop drives: whether the game still runs, one simulation frame, and the quit the
    // game itself would do (for a closed window).
    struct Game {
        std::function<bool()> running;
        std::function<void()> step;
        std::function<void()> quit;
    };
    // Until the game stops running. vSync follows QualitySettings::vSyncCount(), the draw rate
    // Application::targetFrameRate() (-1: the display's refresh without vSync).
    void Run(const Game& game);

    // For runs that step frames themselves (a scenario script): events, and a drawn frame when
    // one is due (the display's rate at most), without waiting for the display.
    void AfterStep();
    // A fresh frame drawn, shown, and written as PNG; the reason when it could not be.
    std::optional<std::string> Screenshot(const std::filesystem::path& file);

    // A fresh frame drawn and written as PNG, `superSize` times the window's size on each axis
    // (1..8; each pixel repeated), without showing it: callable from inside a simulation step (a
    // component taking a picture). The reason when it could not be written.
    std::optional<std::string> Capture(const std::filesystem::path& file, int superSize = 1);

    // Clears and runs the passes; the frame shows at the next Swap.
    void Draw();

private:
    using Clock = std::chrono::steady_clock;
    void ApplyVSync();
    void FollowWindowKeys();
    double DisplayRate() const;
    void Present(int stepsSinceLastDraw);

    Window& window_;
    WindowEvents events_;
    FramePacer pacer_;
    struct NamedPass {
        std::string name;
        DrawPass pass;
    };
    std::vector<NamedPass> passes_;
    std::optional<int> vSyncApplied_;
    bool vSyncPaces_ = false;  // the driver took the vSync asked for: the swap waits for the display
    Clock::time_point lastDraw_{};
    int stepsSinceDraw_ = 0;
};

}  // namespace engine
