#pragma once
#include "frame/vSyncCountType.h"
#include "platform/core/GameObject.h"

namespace zunk {

// Applies a vertical-sync choice and a target frame rate to the engine when it starts.
class FrameRate : public engine::Component {
    ENGINE_COMPONENT(FrameRate, engine::Component)
public:
    vSyncCountType vSync = vSyncCountType::DontvSync;
    int TargetFrameRate = 60;  // frames per second

    void Start() override;
};

}  // namespace zunk
