#pragma once
#include "platform/core/EngineReset.h"

namespace zunk {

// Returns every class-wide state of the game, its subsystems and the engine to what a new
// process of the game starts from, for the command line that is current. A new device also
// forgets the ad networks' scripted fill and the command line itself.
void ResetProcessState(engine::ProcessStart start);

}  // namespace zunk
