#include "platform/window/WindowLoop.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <thread>

#include "platform/core/FrameStats.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/services/QualitySettings.h"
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
    stats.updateMs = stats.physicsMs = stats.stepMs = 0.0;
}

void WindowLoop::AddDrawPass(std::string name, DrawPass pass) {
    passes_.push_back({std::move(name), std::move(pass)});
}

void WindowLoop::Draw() {
    const auto start = Clock::now();
    const PixelSize size = window_.DrawableSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.width, size.height);
    glDisable(GL_SCISSOR_TEST);
    // What shows where no pass draws (before the scene has a camera).
    glClearColor(0.18f, 0.18f, 0.2f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const NamedPass& p : passes_) {
        glViewport(0, 0, size.width, size.height);
        p.pass(size.width, size.height);
    }
    FrameStats::Current().drawMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void WindowLoop::Present(int stepsSinceLastDraw) {
    window_.Swap();
    lastDraw_ = Clock::now();
    FrameStats::Current().CountDrawnFrame(Seconds(lastDraw_.time_since_epoch()), stepsSinceLastDraw);
}

void WindowLoop::ApplyVSync() {
    const int wanted = QualitySettings::vSyncCount();
    if (vSyncApplied_ == wanted) return;
    vSyncApplied_ = wanted;
    if (!window_.SetVSync(wanted) && wanted != 0)
        Log::Warning("The display does not offer vertical sync " + std::to_string(wanted) +
                     "; drawing without it");
}

double WindowLoop::DisplayRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window_.Native()));
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60.0;
}

void WindowLoop::Run(const Game& game) {
    auto last = Clock::now();
    lastDraw_ = last;
    bool quitting = false;
    while (game.running()) {
        events_.Pump();
        if (events_.closeRequested() && !quitting) {
            quitting = true;
            game.quit();
            continue;
        }
        ApplyVSync();
        const auto now = Clock::now();
        const int steps = pacer_.Advance(Seconds(now - last));
        last = now;
        for (int i = 0; i < steps && game.running(); ++i) game.step();
        stepsSinceDraw_ += steps;
        if (!game.running()) break;

        // The game's cap; without one, vSync paces the swap, or else the display's own rate.
        double cap = Application::targetFrameRate();
        if (cap <= 0 && QualitySettings::vSyncCount() == 0) cap = DisplayRate();
        const double wait = FramePacer::WaitBeforeDraw(cap, Seconds(Clock::now() - lastDraw_));
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        Draw();
        Present(stepsSinceDraw_);
        stepsSinceDraw_ = 0;
    }
}

void WindowLoop::AfterStep() {
    events_.Pump();
    if (events_.closeRequested()) Application::Quit();
    ++stepsSinceDraw_;
    if (vSyncApplied_ != 0) {
        vSyncApplied_ = 0;
        window_.SetVSync(0);  // a script runs as fast as it can
    }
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
    return WritePng(image, file);
}

}  // namespace engine
