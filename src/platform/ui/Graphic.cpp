/*
 * Registers a graphic's content fields, leaving out tint because widgets drive it, and works out
 * the canvas a graphic belongs to and its final draw colour.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

ENGINE_REFLECT(Graphic) {
    ENGINE_FIELD(color);
    ENGINE_FIELD(raycastTarget);
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

Color Graphic::DrawColor() const {
    float groupAlpha = CanvasGroup::EffectiveState(gameObject()).alpha;
    return Color{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
}

}  // namespace engine
