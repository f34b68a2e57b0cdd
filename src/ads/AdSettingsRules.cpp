/*
 * Checks the shape of XML nodes and reads attributes, children, text and numbers out of them,
 * turning a broken rule into a RuleBroken exception thrown by Fail. The messages quote node names
 * and bad values through QuoteForLog. Text and tag searches share one iterative walk, FindBelow;
 * reading a lone text node skips it.
 */
#include "ads/AdSettingsRules.h"

#include <cstring>
#include <utility>

namespace zunk::adsettings {

using engine::QuoteForLog;

void Fail(std::string what) {
    throw RuleBroken{std::move(what)};
}

std::string_view TrimXmlSpace(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

namespace {

std::string Quote(const char* name) {
    return "<" + QuoteForLog(name) + ">";
}

const char* KindOf(pugi::xml_node_type type) {
    switch (type) {
        case pugi::node_pcdata:
            return "text";
        case pugi::node_cdata:
            return "a CDATA section";
        case pugi::node_comment:
            return "a comment";
        case pugi::node_pi:
            return "a processing instruction";
        default:
            return "a non-element node";
    }
}

// The first node below `node`, in document order, for which `match` holds; without recursion,
// so a deeply nested document cannot exhaust the stack.
template <class Match>
pugi::xml_node FindBelow(pugi::xml_node node, Match&& match) {
    // Descends first, then moves to the next sibling, and climbs by parent links when a branch is
    // used up. Climbing back to `node` ends the walk, so siblings of `node` are never visited.
    for (pugi::xml_node n = node.first_child(); n;) {
        if (match(n)) return n;
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != node && !n.next_sibling()) n = n.parent();
        if (!n || n == node) break;
        n = n.next_sibling();
    }
    return {};
}

}  // namespace

void RequireElementsOnly(pugi::xml_node node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() != pugi::node_element)
            Fail(std::string(KindOf(child.type())) + " inside " + Quote(node.name()) +
                 ", where only elements may stand");
}

// An attribute that is present but empty passes and gives an empty string; only a missing one
// fails.
std::string RequiredAttribute(pugi::xml_node node, const char* attribute) {
    pugi::xml_attribute a = node.attribute(attribute);
    if (!a) Fail(Quote(node.name()) + " has no attribute " + attribute);
    return a.value();
}

pugi::xml_node RequiredChild(pugi::xml_node node, const char* name) {
    pugi::xml_node child = node.child(name);
    if (!child) Fail(Quote(node.name()) + " has no child " + Quote(name));
    return child;
}

std::string InnerText(pugi::xml_node node) {
    pugi::xml_node first = node.first_child();
    if (first && !first.next_sibling() &&
        (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
        return first.value();
    std::string text;
    // The callback never matches, so the search turns into a full walk: text x, an element holding
    // y, then text z gives xyz.
    FindBelow(node, [&text](pugi::xml_node n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
        return false;
    });
    return text;
}

int ParseInteger(std::string_view text, const char* what) {
    return ParseInteger(text, [what] { return what; });
}

float ParseDecimal(std::string_view text, const char* what) {
    // Only the parse sees the trimmed text; the message quotes it with its surrounding space.
    auto value = engine::ParseFloat(TrimXmlSpace(text));
    if (!value) Fail(std::string(what) + " \"" + QuoteForLog(text) + "\" is not a decimal number");
    return *value;
}

// The returned view points into the document or into `scratch`, so both must outlive it and
// `scratch` must not change while it is in use.
std::string_view TextOf(pugi::xml_node node, std::string& scratch) {
    pugi::xml_node first = node.first_child();
    if (first && !first.next_sibling() && first.type() == pugi::node_pcdata) return first.value();
    scratch = InnerText(node);
    return scratch;
}

pugi::xml_node FirstDescendant(pugi::xml_node node, const char* name) {
    return FindBelow(node, [name](pugi::xml_node n) {
        return n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0;
    });
}

}  // namespace zunk::adsettings
