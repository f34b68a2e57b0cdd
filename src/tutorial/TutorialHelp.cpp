/*
 * Converts one tutorial step to and from its bracketed list text. Both directions must keep the
 * same order of items, since FromText goes by position.
 */
#include "tutorial/TutorialHelp.h"

namespace engine {

std::string FieldCodec<zunk::TutorialHelp>::ToText(const zunk::TutorialHelp& v) {
    using Object = FieldCodec<Ref<GameObject>>;
    return "[" + detail::QuoteListItem(Object::ToText(v.HelpGO)) + ", " +
           detail::QuoteListItem(Object::ToText(v.ControlGO)) + ", " +
           detail::QuoteListItem(Object::ToText(v.GoOnCompletion)) + ", " +
           FieldCodec<float>::ToText(v.Delay) + "]";
}

bool FieldCodec<zunk::TutorialHelp>::FromText(std::string_view text, zunk::TutorialHelp& out) {
    using Object = FieldCodec<Ref<GameObject>>;
    auto items = detail::SplitListText(text);
    // One to four items are accepted, and those left off the end keep their defaults: a list of
    // two gives no GoOnCompletion and a Delay of 0.
    if (!items || items->empty() || items->size() > 4) return false;
    // Filled apart from out, so a failure halfway leaves out untouched.
    zunk::TutorialHelp value;
    if (!Object::FromText((*items)[0], value.HelpGO)) return false;
    if (items->size() > 1 && !Object::FromText((*items)[1], value.ControlGO)) return false;
    if (items->size() > 2 && !Object::FromText((*items)[2], value.GoOnCompletion)) return false;
    if (items->size() > 3 && !FieldCodec<float>::FromText((*items)[3], value.Delay)) return false;
    out = std::move(value);
    return true;
}

}  // namespace engine
