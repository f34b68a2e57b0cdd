#pragma once
#include <string_view>
#include <utility>

#include "platform/core/FieldCodec.h"

namespace engine {

namespace detail {
// Sets `out` from an asset's registered name ("null" or empty: none); false for an unknown name.
template <class R, class Find>
bool AssetFromName(std::string_view text, R& out, Find find) {
    text = TrimText(text);
    if (text.empty() || text == "null") {
        out.reset();
        return true;
    }
    R found = find(text);
    if (!found) return false;
    out = std::move(found);
    return true;
}
}  // namespace detail

}  // namespace engine
