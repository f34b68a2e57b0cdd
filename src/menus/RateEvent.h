#pragma once
#include <string>
#include <string_view>

#include "platform/core/FieldCodec.h"

namespace zunk {

// An app event that opens the rating prompt after RateEventLimit occurrences. The name is also
// the preference key of its counter.
struct RateEvent {
    std::string RateEventName;
    int RateEventLimit = 0;

    friend bool operator==(const RateEvent&, const RateEvent&) = default;
};

}  // namespace zunk

namespace engine {

// Text form "Name:Limit" (the last ':' separates them), so event lists can be set by name.
template <>
struct FieldCodec<zunk::RateEvent> {
    static std::string ToText(const zunk::RateEvent& e);
    static bool FromText(std::string_view text, zunk::RateEvent& out);
};

}  // namespace engine
