#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// Moves the icon-ad overlay to the spot a scene marks with an object named "IconAdPosition";
// without one the overlay stays where its template put it.
class IconAdPosition : public engine::Component {
    ENGINE_COMPONENT(IconAdPosition, engine::Component)
public:
    void Start() override;
};

}  // namespace zunk
