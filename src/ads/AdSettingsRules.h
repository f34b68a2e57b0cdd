#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "platform/core/FieldCodec.h"
#include "platform/services/Log.h"

// The shape rules of the ad settings and brand documents: required attributes and children,
// element-only containers, numbers. A broken rule throws RuleBroken, which the document parser
// catches where a parse starts, so it never leaves the parser.
namespace zunk::adsettings {

struct RuleBroken {
    std::string what;
};

[[noreturn]] void Fail(std::string what);

// Numbers may stand between line breaks in a pretty-printed document.
std::string_view TrimXmlSpace(std::string_view s);

// Inlined name comparison: the walks of the parser compare every element's name.
template <std::size_t N>
bool Is(const char* name, const char (&literal)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (name[i] != literal[i]) return false;
    return true;
}

void RequireElementsOnly(pugi::xml_node node);
std::string RequiredAttribute(pugi::xml_node node, const char* attribute);
pugi::xml_node RequiredChild(pugi::xml_node node, const char* name);

// The concatenated text of every text node below `node`.
std::string InnerText(pugi::xml_node node);

// The text of a child that holds one text node, without a copy; any other shape goes the long way.
std::string_view TextOf(pugi::xml_node node, std::string& scratch);

// The first element with this tag below `node` (document order), or an empty node.
pugi::xml_node FirstDescendant(pugi::xml_node node, const char* name);

// `what` names the number in the failure message; it is only built when the number is bad.
template <class What>
int ParseInteger(std::string_view text, What&& what) {
    int value = 0;
    if (!engine::FieldCodec<int>::FromText(TrimXmlSpace(text), value))
        Fail(std::string(what()) + " \"" + engine::QuoteForLog(text) + "\" is not an integer");
    return value;
}
int ParseInteger(std::string_view text, const char* what);

float ParseDecimal(std::string_view text, const char* what);

}  // namespace zunk::adsettings
