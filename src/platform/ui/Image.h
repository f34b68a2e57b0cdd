#pragma once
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

    void SetFillAmount(float value);
};

}  // namespace engine
