#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Toggle.h"

namespace zunk {

// Shows OnOn exactly while its toggle is on and OnOff exactly while it is off.
class TogleHandler : public engine::Component {
    ENGINE_COMPONENT(TogleHandler, engine::Component)
public:
    engine::Ref<engine::GameObject> OnOn;
    engine::Ref<engine::GameObject> OnOff;
    engine::Ref<engine::Toggle> Tog;

    void Start() override;
    void Update() override;
};

}  // namespace zunk
