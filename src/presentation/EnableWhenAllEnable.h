#pragma once
#include "platform/core/GameObject.h"
#include "presentation/ObjectLists.h"

namespace zunk {

// Shows ToEnable once every object of ToCheck is active, checked after the frame's updates.
class EnableWhenAllEnable : public engine::Component {
    ENGINE_COMPONENT(EnableWhenAllEnable, engine::Component)
public:
    ObjectList ToCheck;
    ObjectList ToEnable;
    bool SelfDestructAfter = false;

    void LateUpdate() override;
};

}  // namespace zunk
