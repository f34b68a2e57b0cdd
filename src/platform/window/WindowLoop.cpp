/*
 * Drives the windowed game in one of two ways. Run owns the loop: it takes events, asks the pacer
 * how many steps the elapsed time is worth, runs them, sleeps if a frame rate cap calls for it,
 * then draws and swaps. AfterStep serves a caller that steps the game itself, and draws only when
 * the display's interval has passed. Both rely on lastDraw_ and stepsSinceDraw_, so each shown
 * frame is counted with the steps it covers.
 */
#include "platform/window/WindowLoop.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <thread>

#include "platform/core/FrameStats.h"
#include "platform/services/Application.h"
#include "platform/services/Input.h"
#include "platform/services/Log.h"
#include "platform/services/QualitySettings.h"
#include "platform/services/Screen.h"
#include "platform/window/PngFile.h"
#include "platform/window/Window.h"

namespace engine {

namespace {

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

WindowLoop::WindowLoop(Window& window) : window_(window), events_(window) {
    FrameStats::Current().timed = true;
}

WindowLoop::~WindowLoop() {
    FrameStats& stats = FrameStats::Current();
    stats.timed = false;
    // Cleared so that no old timings stay behind once nothing measures them.
    stats.updateMs = stats.physicsMs = stats.stepMs = 0.0;
}

void WindowLoop::AddDrawPass(std::string name, DrawPass pass) {
    passes_.push_back({std::move(name), std::move(pass)});
}

// Leaves the finished frame in the back buffer, where Screenshot and Capture read it.
void WindowLoop::Draw() {
    const auto start = Clock::now();
    const PixelSize size = window_.DrawableSize();
    // What the game's screen-size readers see (slide-ins, the screenshot tool) follows the window.
    if (size.width != Screen::width() || size.height != Screen::height())
        Screen::SetSize(size.width, size.height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.width, size.height);
    // glClear obeys the scissor box and the depth mask, so both are reset first; a pass that left
    // either one set would otherwise keep parts of the old frame or its depth.
    glDisable(GL_SCISSOR_TEST);
    // What shows where no pass draws (before the scene has a camera).
    glClearColor(0.18f, 0.18f, 0.2f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const NamedPass& p : passes_) {
        // Set again for each pass, because the one before may have changed it.
        glViewport(0, 0, size.width, size.height);
        p.pass(size.width, size.height);
    }
    FrameStats::Current().drawMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void WindowLoop::Present(int stepsSinceLastDraw) {
    window_.Swap();
    // Stamped after the swap, so a cap is measured from the moment the swap returned.
    lastDraw_ = Clock::now();
    FrameStats::Current().CountDrawnFrame(Seconds(lastDraw_.time_since_epoch()), stepsSinceLastDraw);
}

// Called every frame, but reaches the window only on a change. vSyncApplied_ starts empty, so the
// first call goes through even for 0. It holds what was asked for, not what was granted, so a
// refused value warns once and not every frame.
void WindowLoop::ApplyVSync() {
    const int wanted = QualitySettings::vSyncCount();
    if (vSyncApplied_ == wanted) return;
    vSyncApplied_ = wanted;
    const bool taken = window_.SetVSync(wanted);
    vSyncPaces_ = wanted != 0 && taken;
    if (wanted != 0 && !taken)
        Log::Warning("The display does not offer vertical sync " + std::to_string(wanted) +
                     "; drawing without it");
}

// Asked afresh because the window may move to another display. SDL gives 0 for an unknown rate;
// the 60 then keeps AfterStep from dividing by zero.
double WindowLoop::DisplayRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window_.Native()));
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60.0;
}

// Read from the frame's input rather than from the device, so a script's key press does what a
// player's does.
void WindowLoop::FollowWindowKeys() {
    if (Input::GetKeyDown(KeyCode::F3))
        FrameStats::Current().overlayShown = !FrameStats::Current().overlayShown;
}

void WindowLoop::Run(const Game& game) {
    auto last = Clock::now();
    lastDraw_ = last;
    bool quitting = false;
    while (game.running()) {
        events_.Pump();
        // The quit is asked for once, and game.running() still decides when the loop ends; until
        // then the game goes on stepping and drawing.
        if (events_.closeRequested() && !quitting) {
            quitting = true;
            game.quit();
            continue;
        }
        ApplyVSync();
        const auto now = Clock::now();
        // Measured from one pass to the next, so time spent in the sleep and the swap counts
        // towards the simulation too.
        const int steps = pacer_.Advance(Seconds(now - last));
        last = now;
        for (int i = 0; i < steps && game.running(); ++i) {
            game.step();
            FollowWindowKeys();
        }
        stepsSinceDraw_ += steps;
        if (!game.running()) break;

        // The game's cap; without one, vSync paces the swap, or else the display's own rate.
        double cap = Application::targetFrameRate();
        if (cap <= 0 && !vSyncPaces_) cap = DisplayRate();
        // The clock is read again because the steps just run have used up part of the interval.
        const double wait = FramePacer::WaitBeforeDraw(cap, Seconds(Clock::now() - lastDraw_));
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        Draw();
        Present(stepsSinceDraw_);
        stepsSinceDraw_ = 0;
    }
}

// The step has already run, so its keys are looked at before Pump brings in events for the next
// one.
void WindowLoop::AfterStep() {
    FollowWindowKeys();
    events_.Pump();
    if (events_.closeRequested()) Application::Quit();
    ++stepsSinceDraw_;
    // Also true while nothing has been applied yet. If Run follows later, ApplyVSync sees the
    // difference and sets the wanted value again.
    if (vSyncApplied_ != 0) {
        vSyncApplied_ = 0;
        vSyncPaces_ = false;
        window_.SetVSync(0);  // a script runs as fast as it can
    }
    // At 60 Hz a frame is due about every 16.7 ms; steps that come sooner only add to
    // stepsSinceDraw_.
    if (Seconds(Clock::now() - lastDraw_) < 1.0 / DisplayRate()) return;
    Draw();
    Present(stepsSinceDraw_);
    stepsSinceDraw_ = 0;
}

std::optional<std::string> WindowLoop::Screenshot(const std::filesystem::path& file) {
    Draw();
    // Read before the swap: the back buffer holds what was just drawn.
    RgbaImage image = window_.ReadPixels();
    Present(stepsSinceDraw_);
    stepsSinceDraw_ = 0;
    // Written last, so the frame is shown and counted even if the file fails.
    return WritePng(image, file);
}

// Leaves lastDraw_ and stepsSinceDraw_ alone, since no frame is shown.
std::optional<std::string> WindowLoop::Capture(const std::filesystem::path& file, int superSize) {
    constexpr int kMaxSuperSize = 8;
    if (superSize < 1 || superSize > kMaxSuperSize)
        return "cannot write the picture " + file.string() + ": super size " + std::to_string(superSize) +
               " is outside 1.." + std::to_string(kMaxSuperSize);
    // A fullscreen frame enlarged 8 times would be gigabytes.
    constexpr int kMaxSide = 16384;  // pixels
    const PixelSize size = window_.DrawableSize();
    // Widened first so that the test itself cannot overflow. 3840x2160 at 4 gives 15360x8640 and
    // passes; at 5 the width is 19200 and it is refused.
    if (static_cast<long long>(size.width) * superSize > kMaxSide ||
        static_cast<long long>(size.height) * superSize > kMaxSide)
        return "cannot write the picture " + file.string() + ": " + std::to_string(size.width * superSize) +
               "x" + std::to_string(size.height * superSize) + " is more than " + std::to_string(kMaxSide) +
               " pixels a side";
    Draw();
    return WritePng(Enlarged(window_.ReadPixels(), superSize), file);
}

}  // namespace engine
