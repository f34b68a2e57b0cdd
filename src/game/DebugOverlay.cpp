/*
 * Formats the frame-timing figures as one line and shows it on a dark band along the top of the
 * interface. Refresh drives it: while the stats do not ask for the overlay it switches an existing
 * canvas off and stops there. Otherwise it builds the canvas if either reference no longer
 * resolves, switches it on and replaces the label's text with a new Caption.
 */
#include "game/DebugOverlay.h"

#include <cstdio>

#include "game/scenes/UiBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zunk {

namespace {
constexpr int kAboveEveryCanvas = 32000;
}

std::string DebugOverlay::Caption(const engine::FrameStats& frame, const engine::RenderStats& scene,
                                  std::size_t interfaceDrawCalls) {
    // snprintf cuts a longer line at 199 characters plus the terminator instead of running past
    // the buffer.
    char line[200];
    std::snprintf(
        line, sizeof line,
        "%.0f fps (%.0f steps/s) | update %.2f ms | physics %.2f ms | draw %.2f ms | draw calls %d + %zu",
        frame.framesPerSecond, frame.stepsPerSecond, frame.updateMs, frame.physicsMs, frame.drawMs,
        scene.drawCalls, interfaceDrawCalls);
    return line;
}

void DebugOverlay::Refresh(const engine::FrameStats& frame, const engine::RenderStats& scene,
                           std::size_t interfaceDrawCalls) {
    if (!frame.overlayShown) {
        // Nothing is built just to be hidden: before the first showing there is no root to switch
        // off.
        if (engine::GameObject* root = root_.get()) root->SetActive(false);
        return;
    }
    if (!root_ || !label_) {
        // A restart or a new runtime took the old one with it.
        engine::GameObject* canvas = ui::MakeCanvas("DebugOverlay", kAboveEveryCanvas);
        engine::DontDestroyOnLoad(canvas);
        engine::GameObject* band = ui::MakeRect("DebugOverlayBand", *canvas, {0, 0}, {1280, 36});
        auto* rect = band->GetComponent<engine::RectTransform>();
        // The anchors span the parent's top edge, so a sizeDelta width of 0 means exactly as wide
        // as the parent, and the top pivot makes the 36 units of height hang down from that edge.
        rect->anchorMin = {0.0f, 1.0f};
        rect->anchorMax = {1.0f, 1.0f};
        rect->pivot = {0.5f, 1.0f};
        rect->sizeDelta = {0.0f, 36.0f};
        auto* shade = band->AddComponent<engine::Image>();
        shade->color = {0.0f, 0.0f, 0.0f, 0.6f};
        shade->raycastTarget = false;
        engine::GameObject* label = ui::MakeLabel("DebugOverlayText", *band, "", {0, 0}, {1260, 36}, 20);
        auto* text = label->GetComponent<engine::Text>();
        text->alignment = engine::TextAnchor::MiddleLeft;
        text->raycastTarget = false;
        root_ = canvas;
        label_ = label;
    }
    root_->SetActive(true);
    label_->GetComponent<engine::Text>()->text = Caption(frame, scene, interfaceDrawCalls);
}

}  // namespace zunk
