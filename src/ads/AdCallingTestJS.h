#pragma once
#include "platform/core/GameObject.h"

namespace zunk {

// Test-scene buttons that reach the ad controller the way scripts do: through AdInitializerJS.
// Its methods, named as the bridge's operations, are entries of its method table that run them.
class AdCallingTestJS : public engine::Component {
    ENGINE_COMPONENT(AdCallingTestJS, engine::Component)
};

}  // namespace zunk
