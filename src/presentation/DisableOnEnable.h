#pragma once
#include "platform/core/GameObject.h"
#include "presentation/ObjectLists.h"

namespace zunk {

// Hides its list each time its own object is shown.
class DisableOnEnable : public engine::Component {
    ENGINE_COMPONENT(DisableOnEnable, engine::Component)
public:
    ObjectList ToDisable;

    void OnEnable() override { SetAllActive(ToDisable, false); }
};

}  // namespace zunk
