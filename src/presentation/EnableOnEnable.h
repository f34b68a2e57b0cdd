#pragma once
#include "platform/core/GameObject.h"
#include "presentation/ObjectLists.h"

namespace zunk {

// Shows its list each time its own object is shown.
class EnableOnEnable : public engine::Component {
    ENGINE_COMPONENT(EnableOnEnable, engine::Component)
public:
    ObjectList ToEnable;

    void OnEnable() override { SetAllActive(ToEnable, true); }
};

}  // namespace zunk
