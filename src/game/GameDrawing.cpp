#include "game/GameDrawing.h"

#include "platform/core/FrameStats.h"
#include "platform/core/Runtime.h"

namespace zunk {

engine::RenderQuality RenderQualityFor(const engine::QualityLevel& level, int antiAliasing) {
    engine::RenderQuality quality;
    quality.shadows = level.shadows;
    quality.shadowMapSize = level.shadowMapSize;
    quality.resolutionScale = level.resolutionScale;
    quality.antiAliasing = antiAliasing;
    return quality;
}

GameDrawing::GameDrawing(engine::WindowLoop& loop) {
    loop.AddDrawPass("scene", [this](int width, int height) { DrawScene(width, height); });
    loop.AddDrawPass("interface", [this](int width, int height) { DrawInterface(width, height); });
}

void GameDrawing::DrawScene(int width, int height) {
    if (!engine::Runtime::HasCurrent()) return;
    // A new window size rebuilds the scene's image anyway: a quality change that waited for its
    // expensive part (anti-aliasing) takes it now.
    if (width != drawnWidth_ || height != drawnHeight_) {
        engine::QualitySettings::ApplyPendingExpensiveChanges();
        drawnWidth_ = width;
        drawnHeight_ = height;
    }
    const engine::RenderQuality quality =
        RenderQualityFor(engine::QualitySettings::current(), engine::QualitySettings::appliedAntiAliasing());
    scene_.Draw(engine::Runtime::Current(), width, height, quality);
}

void GameDrawing::DrawInterface(int width, int height) {
    if (!engine::Runtime::HasCurrent()) return;
    // The overlay is part of the interface, so it shows the figures of the frame before this one.
    overlay_.Refresh(engine::FrameStats::Current(), scene_.stats(), ui_.lastDrawCalls());
    ui_.Draw(engine::Runtime::Current(), width, height);
}

}  // namespace zunk
