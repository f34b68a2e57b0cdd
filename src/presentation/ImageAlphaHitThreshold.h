#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace zunk {

// Lets touches through the transparent parts of its image, so a round or ragged button only
// takes touches on what is drawn.
class ImageAlphaHitThreshold : public engine::Component {
    ENGINE_COMPONENT(ImageAlphaHitThreshold, engine::Component)
public:
    static constexpr float kHitAlpha = 0.5f;

    engine::Ref<engine::Image> theButton;
    float MinimumThreshold = 0.0f;

    void Start() override;
};

}  // namespace zunk
