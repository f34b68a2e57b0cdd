/*
 * Holds the table of reflected classes and the text helpers used for fields, lists and enums.
 * Classes add themselves during static initialisation through ENGINE_REFLECT, and later lookups by
 * name return pointers to those same TypeInfo objects. Field and method lookups climb the chain of
 * base classes, while list text is split and quoted by a matching pair of functions.
 */
#include "platform/core/Reflection.h"

#include <algorithm>
#include <map>

#include "platform/services/Log.h"

namespace engine {
namespace {

// A function-local static is created on first use, which matters because registrars in different
// source files run in no fixed order before main.
std::map<std::string, const TypeInfo*, std::less<>>& Registry() {
    static std::map<std::string, const TypeInfo*, std::less<>> registry;
    return registry;
}

}  // namespace

// The search goes from the class itself towards its bases, so a field redeclared in a derived
// class hides the base's field of that name.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

// emplace keeps the first entry: a second class with the same name is logged and cannot be found
// by name, while registering the same TypeInfo again does nothing.
void TypeRegistry::Register(const TypeInfo& type) {
    auto [it, inserted] = Registry().emplace(type.name, &type);
    if (!inserted && it->second != &type) Log::Error("Two classes registered under the name " + type.name);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, type] : Registry()) all.push_back(type);
    return all;
}

// Resets run in order of class name, the map's order, so one reset must not count on registration
// order.
void TypeRegistry::ResetClassState() {
    for (const auto& [name, type] : Registry())
        for (auto reset : type->resets) reset();
}

namespace detail {

void LogMethodError(std::string_view method, std::string_view problem) {
    Log::Error(std::string(method) + " " + std::string(problem));
}

// Splits at commas outside quotes and brackets. For [(1, 2), "a,b"] the comma inside the
// parentheses is met at depth 1 and kept, giving the two items (1, 2) and a,b. Missing outer
// brackets, an open quote or unbalanced nesting give nullopt.
std::optional<std::vector<std::string>> SplitListText(std::string_view text) {
    text = TrimText(text);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
    text = text.substr(1, text.size() - 2);
    std::vector<std::string> items;
    // Without this, "[]" would reach the final push_back and yield one empty item instead of none.
    if (TrimText(text).empty()) return items;
    std::string current;
    int depth = 0;
    bool quoted = false;
    bool wasQuoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '\\' && i + 1 < text.size()) {
                current += text[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                current += c;
            }
            continue;
        }
        // A quote opens a quoted item only at the item's start; the blanks before it are dropped.
        // Later in an unquoted item it is an ordinary character.
        if (c == '"' && TrimText(current).empty()) {
            current.clear();
            quoted = wasQuoted = true;
        } else if (c == ',' && depth == 0) {
            // Quoted items keep their outer blanks; unquoted ones are trimmed.
            items.push_back(wasQuoted ? current : std::string(TrimText(current)));
            current.clear();
            wasQuoted = false;
        } else {
            if (c == '(' || c == '[') ++depth;
            if (c == ')' || c == ']') --depth;
            if (!wasQuoted) current += c;
        }
    }
    if (quoted || depth != 0) return std::nullopt;
    items.push_back(wasQuoted ? current : std::string(TrimText(current)));
    return items;
}

// Items that SplitListText would read back unchanged are written bare. Others are quoted with a
// backslash before each quote or backslash, so a"b is written as "a\"b".
std::string QuoteListItem(const std::string& item) {
    bool plain = !item.empty() && item.find_first_of(",\"[]\\") == std::string::npos && item.front() != ' ' &&
                 item.back() != ' ';
    // Vectors and colours keep their own parentheses and need no quotes.
    if (!plain && item.front() == '(' && item.find_first_of("\"[]\\") == std::string::npos) return item;
    if (plain) return item;
    std::string quoted = "\"";
    for (char c : item) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace detail

bool FieldCodec<bool>::FromText(std::string_view text, bool& out) {
    text = TrimText(text);
    if (text == "true" || text == "True" || text == "1") {
        out = true;
        return true;
    }
    if (text == "false" || text == "False" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

// Follows C++ enum numbering: "A, B = 5, C" gives A 0, B 5 and C 6, because `next` restarts from
// an explicit value. Empty items, such as one after a trailing comma, take no number.
EnumTable EnumTable::Parse(const char* declaration) {
    EnumTable table;
    std::string_view rest(declaration);
    long long next = 0;
    while (!rest.empty()) {
        auto comma = rest.find(',');
        std::string_view item = TrimText(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        if (item.empty()) continue;
        auto equals = item.find('=');
        std::string_view name = TrimText(item.substr(0, equals));
        if (equals != std::string_view::npos) {
            std::string_view number = TrimText(item.substr(equals + 1));
            long long value = 0;
            std::from_chars(number.data(), number.data() + number.size(), value);
            next = value;
        }
        table.entries.emplace_back(std::string(name), next++);
    }
    return table;
}

// When two names share a value, the one declared first is returned.
const std::string* EnumTable::NameOf(long long value) const {
    for (const auto& [name, v] : entries)
        if (v == value) return &name;
    return nullptr;
}

std::optional<long long> EnumTable::ValueOf(std::string_view name) const {
    for (const auto& [n, v] : entries)
        if (n == name) return v;
    return std::nullopt;
}

}  // namespace engine
