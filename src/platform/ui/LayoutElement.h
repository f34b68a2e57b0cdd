#pragma once
#include "platform/core/Component.h"

namespace engine {

// The sizes a layout group gives a child whose size it controls, in canvas units. A negative size
// is unset (0 for minimum and preferred, no share of the spare room for flexible).
class LayoutElement : public Component {
    ENGINE_COMPONENT(LayoutElement, Component)
public:
    // Left where it is by layout groups.
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    // Shares of the room left once every child has its preferred size.
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

}  // namespace engine
