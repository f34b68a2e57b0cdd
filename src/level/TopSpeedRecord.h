#pragma once
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zunk {

// The highest speed ever reached, in whole km/h, kept under "TopSpeed" across runs.
class TopSpeedRecord : public engine::Component {
    ENGINE_COMPONENT(TopSpeedRecord, engine::Component)
public:
    engine::Ref<engine::Text> Display;

    void LateUpdate() override;

private:
    // The stored record as last read, good while the store's revision stays the same.
    int top_ = 0;
    std::uint64_t topRevision_ = 0;
    bool topRead_ = false;
};

}  // namespace zunk
