#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/Math.h"

namespace engine {

class RectTransform;
class Text;

// A root canvas that lies in the world. Put it on an object inside a world object, with the
// canvas: after the frame's updates it places `content` (its pivot) where the drawing camera sees
// this object, and sizes the content as a sign of that size would look from there: its layout
// has unitsPerMetre canvas units per metre at this object's scale of 1, so the object's scale and
// distance both show. Out of the camera's view (behind it, past an edge, or with no camera) the
// canvas is switched off. Canvas groups on the world objects above fade it as usual.
class WorldSpaceCanvas final : public Component {
    ENGINE_COMPONENT(WorldSpaceCanvas, Component)
public:
    Ref<RectTransform> content;
    float unitsPerMetre = 100.0f;
    // The size on screen is kept within these multiples of the layout, so text stays readable
    // from afar and never fills the screen up close.
    float minScreenScale = 0.3f;
    float maxScreenScale = 3.0f;

    // Read-outs of the last placement.
    bool onScreen = false;
    float screenScale = 1.0f;
    Vector2 canvasPosition{0.0f};  // canvas units from the lower left

    void LateUpdate() override;

private:
    struct Laid {
        Ref<RectTransform> rect;
        Vector2 size;
        Vector2 position;
        Ref<Text> text;
        int fontSize = 0;
    };
    void Place(float scale);
    void Show(bool shown);

    std::vector<Laid> layout_;  // the content's own layout, taken on first placement
    Ref<RectTransform> laidContent_;
};

}  // namespace engine
