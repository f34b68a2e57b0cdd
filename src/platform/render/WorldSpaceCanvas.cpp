/*
 * Projects the object's position through the drawing camera in LateUpdate and turns it into window
 * pixels, then canvas units. The position goes into canvasPosition and the size into screenScale;
 * Place then applies both to the content, and Show switches the canvas on. The early exits only
 * call Show(false), so the position and scale read-outs keep their last values while the canvas is
 * hidden.
 */
#include "platform/render/WorldSpaceCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/services/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasViewport.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

ENGINE_REFLECT(WorldSpaceCanvas) {
    ENGINE_FIELD(content);
    ENGINE_FIELD(unitsPerMetre);
    ENGINE_FIELD(minScreenScale);
    ENGINE_FIELD(maxScreenScale);
    ENGINE_FIELD(onScreen);
    ENGINE_FIELD(screenScale);
    ENGINE_FIELD(canvasPosition);
}

namespace {

void Collect(const Transform& t, std::vector<RectTransform*>& rects) {
    if (auto* rect = t.gameObject().GetComponent<RectTransform>()) rects.push_back(rect);
    for (const Transform* child : t.children()) Collect(*child, rects);
}

}  // namespace

void WorldSpaceCanvas::Show(bool shown) {
    onScreen = shown;
    if (Canvas* canvas = GetComponent<Canvas>()) canvas->SetEnabled(shown);
}

// Scales the saved layout, not the current values, so calling it frame after frame does not
// compound the scale. canvasPosition must be set first.
void WorldSpaceCanvas::Place(float scale) {
    RectTransform* root = content.get();
    // New content has its layout read once, before anything here resizes it; later edits to those
    // sizes are overwritten from the saved ones.
    if (laidContent_.get() != root) {
        layout_.clear();
        laidContent_ = root;
        std::vector<RectTransform*> rects;
        Collect(root->transform(), rects);
        for (RectTransform* rect : rects) {
            Text* text = rect->GetComponent<Text>();
            layout_.push_back(
                {rect, rect->sizeDelta, rect->anchoredPosition, text, text ? text->fontSize : 0});
        }
        // Placed from the canvas's lower left corner.
        root->anchorMin = Vector2(0.0f);
        root->anchorMax = Vector2(0.0f);
    }
    for (const Laid& laid : layout_) {
        RectTransform* rect = laid.rect.get();
        if (!rect) continue;
        rect->sizeDelta = laid.size * scale;
        // The root is left out because its position is canvasPosition, set below.
        if (rect != root) rect->anchoredPosition = laid.position * scale;
        if (Text* text = laid.text.get())
            text->fontSize =
                std::max(1, static_cast<int>(std::lround(static_cast<float>(laid.fontSize) * scale)));
    }
    root->anchoredPosition = canvasPosition;
}

void WorldSpaceCanvas::LateUpdate() {
    const Camera* camera = Camera::Drawing(Runtime::Current());
    const Canvas* canvas = GetComponent<Canvas>();
    // Written as a negated comparison so that a NaN unitsPerMetre is refused too.
    if (!camera || !canvas || !content || !(unitsPerMetre > 0.0f)) {
        Show(false);
        return;
    }
    const float windowWidth = static_cast<float>(Screen::width());
    const float windowHeight = static_cast<float>(Screen::height());
    // The view is cut to the window: a rect starting at 0.5 with size 0.8 keeps 0.5.
    const Vector2 from = glm::clamp(camera->rectPosition, Vector2(0.0f), Vector2(1.0f));
    const Vector2 size = glm::clamp(camera->rectSize, Vector2(0.0f), Vector2(1.0f) - from);
    const float viewWidth = size.x * windowWidth;
    const float viewHeight = size.y * windowHeight;
    if (!(viewWidth >= 1.0f && viewHeight >= 1.0f)) {
        Show(false);
        return;
    }
    const Matrix4 projection = camera->Projection(viewWidth / viewHeight);
    const glm::vec4 clip = projection * camera->View() * glm::vec4(transform().position(), 1.0f);
    const float depth = clip.w;  // metres in front of the eye
    // Past this test depth is positive and finite, so the divisions by it below are sound.
    if (!(depth > camera->nearClipPlane) || !std::isfinite(depth)) {
        Show(false);
        return;
    }
    const Vector2 ndc(clip.x / depth, clip.y / depth);
    if (!(std::abs(ndc.x) <= 1.0f && std::abs(ndc.y) <= 1.0f)) {
        Show(false);
        return;
    }
    // Window pixels from the lower left, then canvas units as the UI pass lays the canvas out.
    const Vector2 pixel(from.x * windowWidth + (ndc.x * 0.5f + 0.5f) * viewWidth,
                        from.y * windowHeight + (ndc.y * 0.5f + 0.5f) * viewHeight);
    const CanvasViewport viewport =
        CanvasViewport::Fit(canvas->referenceResolution, windowWidth, windowHeight);
    canvasPosition = (pixel - viewport.offset) / viewport.scale;
    // With a view 1000 pixels high, projection[1][1] of 1 and depth 10, a metre covers 50 pixels.
    // At viewport scale 1, object scale 1 and 100 units per metre, wanted is then 0.5.
    const float pixelsPerMetre = viewHeight * 0.5f * projection[1][1] / depth;
    const float unitsHere = pixelsPerMetre / viewport.scale;
    // Limits given in the wrong order are swapped.
    const float low = std::max(0.0f, std::min(minScreenScale, maxScreenScale));
    const float high = std::max(minScreenScale, maxScreenScale);
    const float wanted = std::abs(transform().lossyScale().y) * unitsHere / unitsPerMetre;
    screenScale = std::isfinite(wanted) ? std::clamp(wanted, low, high) : high;
    Place(screenScale);
    Show(true);
}

}  // namespace engine
