/*
 * Looks up the Image on its own object at start, replacing whatever theButton held, and sets its
 * threshold; with no Image it only logs an error.
 */
#include "presentation/ImageAlphaHitThreshold.h"

#include "platform/services/Log.h"

namespace zunk {

void ImageAlphaHitThreshold::Start() {
    theButton = GetComponent<engine::Image>();
    if (engine::Image* image = theButton.get())
        image->alphaHitTestMinimumThreshold = kHitAlpha;
    else
        engine::Log::Error("ImageAlphaHitThreshold on " + name() + ": no Image on the object");
}

ENGINE_REFLECT(ImageAlphaHitThreshold) {
    ENGINE_FIELD(theButton);
    ENGINE_FIELD(MinimumThreshold);
}

}  // namespace zunk
