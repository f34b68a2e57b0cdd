#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Property.h"

namespace engine {

ENGINE_ENUM(ImageType, int, Simple, Sliced, Tiled, Filled)
ENGINE_ENUM(FillMethod, int, Horizontal, Vertical, Radial90, Radial180, Radial360)

// A sprite (by name; empty draws a plain rectangle of the colour) in a UI rectangle. A Filled
// image shows fillAmount of itself, swept by fillMethod from the edge or corner fillOrigin names
// (horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: the usual per-method indices).
class Image : public Graphic {
    ENGINE_COMPONENT(Image, Graphic)
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    // Clamped to 0..1 however it is set.
    Property<Image, float> fillAmount{this, &Image::SetFillAmount, 1.0f};
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // The pointer passes through where the sprite's alpha is below this (0: the whole rectangle
    // takes it; above 1: none of it). Only sprites whose pixels are known can be tested; a plain
    // rectangle, or a sprite not loaded, takes the pointer everywhere.
    float alphaHitTestMinimumThreshold = 0.0f;

    void SetFillAmount(float value);
    bool IsRaycastLocationValid(Vector2 canvasPoint, const Rect& area) const override;

    // The alpha (0..1) of a sprite at a point given as fractions of its width and height from the
    // lower left; nullopt when the sprite's pixels are not loaded. The renderer installs it as
    // it loads sprites.
    using SpriteAlphaSource = std::function<std::optional<float>(const std::string& sprite, Vector2 uv)>;
    static void SetSpriteAlphaSource(SpriteAlphaSource source);
};

}  // namespace engine
