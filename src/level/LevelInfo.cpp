/*
 * Turns a LevelInfo into bracketed list text and back; both directions must keep the same order of
 * five items.
 */
#include "level/LevelInfo.h"

namespace engine {

std::string FieldCodec<zunk::LevelInfo>::ToText(const zunk::LevelInfo& v) {
    // The object list is bracketed text itself and goes in unquoted, while the names and the
    // objective are quoted as single items.
    return "[" + detail::QuoteListItem(FieldCodec<Ref<Transform>>::ToText(v.playerPos)) + ", " +
           FieldCodec<std::vector<Ref<GameObject>>>::ToText(v.levelObjects) + ", " +
           detail::QuoteListItem(v.levelObjText) + ", " + detail::QuoteListItem(v.SkyBox) + ", " +
           FieldCodec<float>::ToText(v.timeLimitS) + "]";
}

bool FieldCodec<zunk::LevelInfo>::FromText(std::string_view text, zunk::LevelInfo& out) {
    auto items = detail::SplitListText(text);
    if (!items || items->empty() || items->size() > 5) return false;
    // Omitted items keep their defaults: three items leave SkyBox empty and timeLimitS at 120. out
    // is assigned only at the end, so a failure leaves it untouched.
    zunk::LevelInfo value;
    if (!FieldCodec<Ref<Transform>>::FromText((*items)[0], value.playerPos)) return false;
    if (items->size() > 1 &&
        !FieldCodec<std::vector<Ref<GameObject>>>::FromText((*items)[1], value.levelObjects))
        return false;
    if (items->size() > 2) value.levelObjText = (*items)[2];
    if (items->size() > 3) value.SkyBox = (*items)[3];
    if (items->size() > 4 && !FieldCodec<float>::FromText((*items)[4], value.timeLimitS)) return false;
    out = std::move(value);
    return true;
}

}  // namespace engine
