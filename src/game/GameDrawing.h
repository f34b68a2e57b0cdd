#pragma once
#include "game/DebugOverlay.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/QualitySettings.h"
#include "platform/uidraw/UiPass.h"
#include "platform/window/WindowLoop.h"

namespace zunk {

// What the renderer spends on a frame at a quality level; `antiAliasing` is the one in force
// (a level chosen without its expensive changes keeps the old one until they are applied).
engine::RenderQuality RenderQualityFor(const engine::QualityLevel& level, int antiAliasing);

// The game's picture in a window, as three passes in this order: the 3D scene of the current
// runtime at the chosen quality level, the interface over it, and the frame-timing overlay
// (F3) on top of everything. Its GL objects need the window's context: create it after the
// window and let it go before the window does.
class GameDrawing {
public:
    explicit GameDrawing(engine::WindowLoop& loop);

    const engine::RenderStats& sceneStats() const { return scene_.stats(); }
    std::size_t interfaceDrawCalls() const { return ui_.lastDrawCalls(); }

private:
    void DrawScene(int width, int height);
    void DrawInterface(int width, int height);

    engine::RenderSystem scene_;
    engine::UiPass ui_;
    DebugOverlay overlay_;
    int drawnWidth_ = 0;  // pixels of the last scene drawn
    int drawnHeight_ = 0;
};

}  // namespace zunk
