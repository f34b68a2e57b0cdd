#pragma once
#include "derby/JointsManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace zunk {

// Pairs a panel image with the part it stands for; the scene reads the pairing, nothing runs.
class CarDamageShow : public engine::Component {
    ENGINE_COMPONENT(CarDamageShow, engine::Component)
public:
    engine::Ref<engine::Image> Part;
    engine::Ref<JointsManager> JM;
};

}  // namespace zunk
