/*
 * Converts a rate event to and from its text form; reading writes to out only once the name and
 * the limit have both been accepted.
 */
#include "menus/RateEvent.h"

namespace engine {

std::string FieldCodec<zunk::RateEvent>::ToText(const zunk::RateEvent& e) {
    return e.RateEventName + ":" + std::to_string(e.RateEventLimit);
}

bool FieldCodec<zunk::RateEvent>::FromText(std::string_view text, zunk::RateEvent& out) {
    text = TrimText(text);
    // "a:b:3" gives the name "a:b" and the limit 3, while ":3" is refused for its empty name.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    int limit = 0;
    if (!FieldCodec<int>::FromText(text.substr(colon + 1), limit)) return false;
    out.RateEventName = std::string(TrimText(text.substr(0, colon)));
    out.RateEventLimit = limit;
    return true;
}

}  // namespace engine
