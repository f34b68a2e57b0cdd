#pragma once
#include <string>
#include <string_view>

#include "platform/core/FieldCodec.h"
#include "platform/services/Math.h"

namespace zunk {

// The four colours of an interface theme. A new block is fully transparent black, as an
// unset theme reads from the store.
struct UI_ColorBlock {
    engine::Color MainColor{0, 0, 0, 0};
    engine::Color SecondaryColor{0, 0, 0, 0};
    engine::Color TextColor{0, 0, 0, 0};
    engine::Color SecondaryTextColor{0, 0, 0, 0};

    friend bool operator==(const UI_ColorBlock&, const UI_ColorBlock&) = default;
};

}  // namespace zunk

namespace engine {

// Text form: [main, secondary, text, secondary text], e.g.
// [RGBA(0.2, 0.45, 0.8, 1), RGBA(0.1, 0.16, 0.3, 1), RGBA(1, 1, 1, 1), RGBA(1, 1, 1, 1)]
template <>
struct FieldCodec<zunk::UI_ColorBlock> {
    static std::string ToText(const zunk::UI_ColorBlock& v);
    static bool FromText(std::string_view text, zunk::UI_ColorBlock& out);
};

}  // namespace engine
