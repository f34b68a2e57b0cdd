/*
 * Filters pointer hits through one sprite alpha source shared by every image, and keeps the fill
 * amount within 0 to 1.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

namespace engine {

ENGINE_REFLECT(Image) {
    ENGINE_FIELD(sprite);
    ENGINE_FIELD(type);
    ENGINE_FIELD(fillAmount);
    ENGINE_FIELD(fillMethod);
    ENGINE_FIELD(fillOrigin);
    ENGINE_FIELD(fillClockwise);
    ENGINE_FIELD(preserveAspect);
    ENGINE_FIELD(alphaHitTestMinimumThreshold);
}

namespace {

Image::SpriteAlphaSource& AlphaSource() {
    static Image::SpriteAlphaSource source;
    return source;
}

}  // namespace

void Image::SetSpriteAlphaSource(SpriteAlphaSource source) {
    AlphaSource() = std::move(source);
}

bool Image::IsRaycastLocationValid(Vector2 canvasPoint, const Rect& area) const {
    const float threshold = alphaHitTestMinimumThreshold;
    // Negated so that a NaN threshold also leaves the whole rectangle taking the pointer.
    if (!(threshold > 0.0f)) return true;
    if (threshold > 1.0f) return false;
    if (sprite.empty() || !AlphaSource() || area.width <= 0.0f || area.height <= 0.0f) return true;
    // A point 50 in from the left of an area 200 wide gives 0.25; the check above rules out
    // dividing by zero.
    const Vector2 uv = (canvasPoint - area.min()) / area.size();
    const std::optional<float> alpha = AlphaSource()(sprite, uv);
    return !alpha || *alpha >= threshold;
}

void Image::SetFillAmount(float value) {
    if (std::isnan(value)) {
        Log::Error("Image fillAmount on " + name() + " cannot be NaN; it stays " + FormatFloat(fillAmount));
        return;
    }
    // Store writes the value directly; assigning to fillAmount would call this setter again
    // without end.
    fillAmount.Store(std::clamp(value, 0.0f, 1.0f));
}

}  // namespace engine
