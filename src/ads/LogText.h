#pragma once
#include <string>

#include "platform/core/FieldCodec.h"

namespace zunk {

// A flag in a log line, spelled as the field tables spell it.
inline std::string BoolText(bool value) {
    return engine::FieldCodec<bool>::ToText(value);
}

}  // namespace zunk
