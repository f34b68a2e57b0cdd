#pragma once
#include "platform/core/GameObject.h"
#include "platform/render/ReflectionProbe.h"

namespace zunk {

// Keeps a reflection probe up to date with a scene that moves: a new capture every `Delay`
// seconds of scaled time.
class RefreshReflectionProbe : public engine::Component {
    ENGINE_COMPONENT(RefreshReflectionProbe, engine::Component)
public:
    engine::Ref<engine::ReflectionProbe> Probe;  // its own object's probe
    float Delay = 0.1f;                          // s

    void Start() override;
    void RefreshProbe();
};

}  // namespace zunk
