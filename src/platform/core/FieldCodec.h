/*
 * Converts field values to and from text, with the conversion chosen at compile time from the
 * field's type. List codecs call the codec of their item type for each item, enumerations go
 * through a table that ENGINE_ENUM builds from the declaration's own text, and references are
 * looked up among the loaded objects. Parsers for numbers, vectors, colours, enumerations,
 * references and lists write the target only once the whole text is accepted, so after a false
 * result the field still has its old value.
 */
#pragma once
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/services/Math.h"

namespace engine {

// A declaration is enough here, since the type is only passed on by reference.
class TypeInfo;

// Text forms of field values: content files, the scenario runner and debug dumps read and set
// fields through them. Each specialisation has ToText and FromText (false on text it can't take).
template <class T, class Enable = void>
struct FieldCodec;

// The primary FieldCodec is declared but never defined, so a type without a specialisation fails
// these checks instead of breaking the build. The list codec depends on this: a vector has a codec
// only if its item type has one.
template <class T>
concept HasFieldCodec = requires(const T& v, T& out, std::string_view text) {
    { FieldCodec<T>::ToText(v) } -> std::convertible_to<std::string>;
    { FieldCodec<T>::FromText(text, out) } -> std::same_as<bool>;
};

inline std::string_view TrimText(std::string_view text) {
    return ascii::TrimBlanks(text);
}

// Covers char too, which is handled as a number: 'A' is written as 65. bool is also integral in
// C++, so it is excluded here and has its own codec.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string ToText(const T& v) { return std::to_string(v); }
    static bool FromText(std::string_view text, T& out) {
        text = TrimText(text);
        // std::from_chars accepts a minus sign but not a plus, so one leading plus is dropped:
        // "+5" reads as 5, while "++5" still fails.
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        T value{};
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Parsing must succeed and use up the text. "12abc" stops at the 'a' and is refused, 300
        // is out of range for an 8-bit field, and "-1" is invalid for an unsigned one.
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
        out = value;
        return true;
    }
};

template <>
struct FieldCodec<float> {
    static std::string ToText(const float& v) { return FormatFloat(v); }
    static bool FromText(std::string_view text, float& out) {
        auto value = ParseFloat(text);
        if (!value) return false;
        out = *value;
        return true;
    }
};

template <>
struct FieldCodec<Vector2> {
    static std::string ToText(const Vector2& v) { return ToString(v); }
    static bool FromText(std::string_view text, Vector2& out) {
        auto value = ParseVector2(text);
        if (value) out = *value;
        return value.has_value();
    }
};

template <>
struct FieldCodec<Vector3> {
    static std::string ToText(const Vector3& v) { return ToString(v); }
    static bool FromText(std::string_view text, Vector3& out) {
        auto value = ParseVector3(text);
        if (value) out = *value;
        return value.has_value();
    }
};

template <>
struct FieldCodec<Color> {
    static std::string ToText(const Color& v) { return ToString(v); }
    static bool FromText(std::string_view text, Color& out) {
        auto value = ParseColor(text);
        if (value) out = *value;
        return value.has_value();
    }
};

template <>
struct FieldCodec<bool> {
    static std::string ToText(const bool& v) { return v ? "true" : "false"; }
    static bool FromText(std::string_view text, bool& out);
};

template <>
struct FieldCodec<std::string> {
    static std::string ToText(const std::string& v) { return v; }
    static bool FromText(std::string_view text, std::string& out) {
        // Taken exactly as given, without trimming, because blanks at either end may be part of
        // the value.
        out = std::string(text);
        return true;
    }
};

// Enumerations declared with ENGINE_ENUM know their names.
struct EnumTable {
    std::vector<std::pair<std::string, long long>> entries;
    // Receives the enumerators as source text, for example "DontvSync = 0, EqualOfRefreshRate =
    // 1".
    static EnumTable Parse(const char* declaration);
    const std::string* NameOf(long long value) const;
    std::optional<long long> ValueOf(std::string_view name) const;
};

// The unqualified call finds EngineEnumTable in the enumeration's own namespace through
// argument-dependent lookup, so enumerations outside engine work too. ENGINE_ENUM therefore has to
// be used at namespace scope, not inside a class.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EngineEnumTable(e) } -> std::same_as<const EnumTable&>;
};

template <class E>
struct FieldCodec<E, std::enable_if_t<NamedEnum<E>>> {
    static std::string ToText(const E& v) {
        // E{} only selects the overload for this enumeration; its value is ignored.
        const auto* name = EngineEnumTable(E{}).NameOf(static_cast<long long>(v));
        // A value without a name is written as its number.
        return name ? *name : std::to_string(static_cast<long long>(v));
    }
    static bool FromText(std::string_view text, E& out) {
        text = TrimText(text);
        if (auto value = EngineEnumTable(E{}).ValueOf(text)) {
            out = static_cast<E>(*value);
            return true;
        }
        long long number = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
        // A number is accepted only if an enumerator has that value: for vSyncCountType "1" gives
        // EqualOfRefreshRate, but "7" is refused.
        if (!EngineEnumTable(E{}).NameOf(number)) return false;
        out = static_cast<E>(number);
        return true;
    }
};

namespace detail {
// Finds, among the loaded objects, the one named (or at the path) `name` and returns it or its
// component of `type`; null when there is none.
Object* FindObjectForField(std::string_view name, const TypeInfo& type);
// Splits "[a, b, "c, d"]" into its top-level items; nullopt when the brackets are missing.
std::optional<std::vector<std::string>> SplitListText(std::string_view text);
std::string QuoteListItem(const std::string& item);
}  // namespace detail

// A reference is shown as its target's name; it is set from an object's name or path.
template <class T>
struct FieldCodec<Ref<T>> {
    // Only the name is written, not the path, so reading the text back finds the first object with
    // that name, which need not be the same one when names repeat.
    static std::string ToText(const Ref<T>& v) { return v ? v.get()->ObjectName() : "null"; }
    static bool FromText(std::string_view text, Ref<T>& out) {
        text = TrimText(text);
        // Empty text and "null" clear the reference and count as success, unlike a name that
        // matches nothing.
        if (text.empty() || text == "null") {
            out.reset();
            return true;
        }
        Object* found = detail::FindObjectForField(text, T::StaticType());
        if (!found) return false;
        // The downcast holds because the lookup returns either the GameObject itself when that is
        // the requested type, or a component whose type is T or derives from it.
        out = Ref<T>(static_cast<T*>(found));
        return true;
    }
};

template <class T>
struct FieldCodec<std::vector<T>, std::enable_if_t<HasFieldCodec<T>>> {
    static std::string ToText(const std::vector<T>& v) {
        std::string text = "[";
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) text += ", ";
            text += detail::QuoteListItem(FieldCodec<T>::ToText(v[i]));
        }
        return text + "]";
    }
    static bool FromText(std::string_view text, std::vector<T>& out) {
        auto items = detail::SplitListText(text);
        if (!items) return false;
        // Items are parsed into a separate list, so "[1, x]" for a list of integers fails at the
        // second item without touching out. The item type must be default constructible.
        std::vector<T> values(items->size());
        for (std::size_t i = 0; i < items->size(); ++i)
            if (!FieldCodec<T>::FromText((*items)[i], values[i])) return false;
        out = std::move(values);
        return true;
    }
};

// std::vector<bool> packs its items, so it is read into plain bools first.
template <>
struct FieldCodec<std::vector<bool>> {
    static std::string ToText(const std::vector<bool>& v) {
        std::string text = "[";
        for (std::size_t i = 0; i < v.size(); ++i) text += (i ? ", " : "") + FieldCodec<bool>::ToText(v[i]);
        return text + "]";
    }
    static bool FromText(std::string_view text, std::vector<bool>& out) {
        auto items = detail::SplitListText(text);
        if (!items) return false;
        std::vector<bool> values(items->size());
        for (std::size_t i = 0; i < items->size(); ++i) {
            // Indexing a std::vector<bool> yields a proxy object, which can't bind to the bool&
            // that FromText expects, hence the local variable.
            bool value = false;
            if (!FieldCodec<bool>::FromText((*items)[i], value)) return false;
            values[i] = value;
        }
        out = std::move(values);
        return true;
    }
};

}  // namespace engine

// Declares an enumeration whose value names are known to field codecs:
// ENGINE_ENUM(vSyncCountType, int, DontvSync = 0, EqualOfRefreshRate = 1)
#define ENGINE_ENUM(Name, Underlying, ...)                                                 \
    enum class Name : Underlying { __VA_ARGS__ };                                          \
    inline const ::engine::EnumTable& EngineEnumTable(Name) {                              \
        static const ::engine::EnumTable table = ::engine::EnumTable::Parse(#__VA_ARGS__); \
        return table;                                                                      \
    }
