#pragma once
#include "platform/services/DateTime.h"

namespace zunk {

// "LastSavedTime": when the player last claimed a daily reward.
namespace claimtime {

inline constexpr const char* kKey = "LastSavedTime";

// The stored claim time as the reward rules count from it, seen at `now`:
// - a text that does not parse counts as the earliest time (logged), so a reward is due;
// - a time later than `now` (the clock was set back, or the text is damaged) counts as `now`
//   and is stored so: the next reward is then one waiting period away, never further.
engine::DateTime Read(engine::DateTime now);
void Write(engine::DateTime now);

}  // namespace claimtime
}  // namespace zunk
