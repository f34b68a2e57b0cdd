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
}

void Image::SetFillAmount(float value) {
    if (std::isnan(value)) {
        Log::Error("Image fillAmount on " + name() + " cannot be NaN; it stays " + FormatFloat(fillAmount));
        return;
    }
    fillAmount.Store(std::clamp(value, 0.0f, 1.0f));
}

}  // namespace engine
