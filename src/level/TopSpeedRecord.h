#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// The highest speed ever reached, in whole km/h, kept under "TopSpeed" across runs.
class TopSpeedRecord : public engine::Component {
    ENGINE_COMPONENT(TopSpeedRecord, engine::Component)
public:
    engine::Ref<engine::Text> Display;

    void LateUpdate() override;
};

}  // namespace zunk
