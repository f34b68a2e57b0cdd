#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// Eases `cube` from this object toward pos1 each time a scene event calls Now().
class Checking : public engine::Component {
    ENGINE_COMPONENT(Checking, engine::Component)
public:
    engine::Ref<engine::GameObject> cube;
    engine::Ref<engine::Transform> pos1;
    engine::Ref<engine::Transform> pos2;  // kept with the settings; nothing reads it

    void Now();
};

}  // namespace zunk
