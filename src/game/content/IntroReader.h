#pragma once
#include <optional>

#include "game/content/FieldReader.h"
#include "game/content/IntroRecord.h"

namespace zunk::content {

// The level's "intro" block, when it has one; bad values are reported against "intro.…" and
// take their default or are left out, and an intro with nothing to show is left out whole.
std::optional<IntroRecord> ReadIntro(FieldReader& level, const std::string& levelName);

}  // namespace zunk::content
