/*
 * Turns a block of four theme colours into bracketed list text and back, with the order of the
 * colours as the only key to which is which.
 */
#include "menus/UI_ColorBlock.h"

namespace engine {

std::string FieldCodec<zunk::UI_ColorBlock>::ToText(const zunk::UI_ColorBlock& v) {
    return "[" + ToString(v.MainColor) + ", " + ToString(v.SecondaryColor) + ", " + ToString(v.TextColor) +
           ", " + ToString(v.SecondaryTextColor) + "]";
}

bool FieldCodec<zunk::UI_ColorBlock>::FromText(std::string_view text, zunk::UI_ColorBlock& out) {
    auto items = detail::SplitListText(text);
    if (!items || items->size() != 4) return false;
    zunk::UI_ColorBlock block;
    // This order must match ToText. Parsing fills a local block, so a failure at any item leaves
    // out unchanged.
    Color* colors[] = {&block.MainColor, &block.SecondaryColor, &block.TextColor, &block.SecondaryTextColor};
    for (std::size_t i = 0; i < 4; ++i)
        if (!FieldCodec<Color>::FromText((*items)[i], *colors[i])) return false;
    out = block;
    return true;
}

}  // namespace engine
