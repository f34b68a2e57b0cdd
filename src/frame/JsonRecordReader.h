#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/FieldCodec.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"

namespace zunk {

// Reads the members of one JSON object of a settings resource into a record's fields. A member
// that is missing keeps the field's value; one of the wrong type is logged and skipped, so one
// bad value never costs the rest of the record. Members never read are reported as unknown.
class JsonRecordReader {
public:
    using Json = nlohmann::json;

    // Where problems go besides the log while it is installed: the content check collects them.
    // `record` is the object's `where`, `key` the member ("-" for the object itself).
    using ProblemSink =
        std::function<void(std::string_view record, std::string_view key, std::string_view problem)>;
    class SinkScope {
    public:
        explicit SinkScope(ProblemSink sink);
        ~SinkScope();
        SinkScope(const SinkScope&) = delete;
        SinkScope& operator=(const SinkScope&) = delete;

    private:
        ProblemSink previous_;
    };

    // `where` names the object in log lines, e.g. "GameplaySettings.Products[2]".
    JsonRecordReader(const Json& object, std::string where) : object_(object), where_(std::move(where)) {}

    // The text as a record of `kind`: a JSON object whose "kind" (or "type") member names it.
    // nullopt, with a warning naming `source`, when it is anything else.
    static std::optional<Json> ParseRecord(std::string_view text, std::string_view kind,
                                           std::string_view source);
    // The built-in resource `name` when it is a JSON file; null when it is missing or of another
    // file kind (warned).
    static const engine::Resource* JsonResource(const char* name);

    // The member, or null (consumed) when it is absent.
    const Json* Member(const char* name) {
        read_.insert(name);
        auto it = object_.find(name);
        return it == object_.end() ? nullptr : &*it;
    }

    template <class T>
    void Read(const char* name, T& out) {
        const Json* value = Member(name);
        if (!value) return;
        if (!Convert(*value, out))
            Warn(name,
                 std::string("is not ") + Expected<T>() + "; kept " + engine::FieldCodec<T>::ToText(out));
    }

    // Logs every member that no Read or Member asked for ("kind"/"type" are expected).
    void ReportUnknownMembers() const;
    // A problem of the whole object, or of its member `member`.
    void Warn(const std::string& problem) const;
    void Warn(std::string_view member, const std::string& problem) const;
    // The same for an object no reader is made for; an empty `member` means the object itself.
    static void Warn(std::string_view where, std::string_view member, const std::string& problem);
    const std::string& where() const { return where_; }

private:
    static void Emit(std::string_view where, const std::string& logText, std::string_view member,
                     const std::string& problem);

    template <class T>
    static bool Convert(const Json& value, T& out) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!value.is_boolean()) return false;
            out = value.get<bool>();
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!value.is_string()) return false;
            out = value.get<std::string>();
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            if (!value.is_number_integer()) return false;
            if (value.is_number_unsigned()) {
                auto v = value.get<std::uint64_t>();
                if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
                out = static_cast<T>(v);
                return true;
            }
            auto v = value.get<std::int64_t>();
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                return false;
            out = static_cast<T>(v);
            return true;
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!value.is_number()) return false;
            double v = value.get<double>();
            if (!(v >= -std::numeric_limits<T>::max() && v <= std::numeric_limits<T>::max())) return false;
            out = static_cast<T>(v);
            return true;
        } else if constexpr (engine::NamedEnum<T>) {
            // An enumerator by name, or its number.
            if (value.is_string()) return engine::FieldCodec<T>::FromText(value.get<std::string>(), out);
            if (value.is_number_integer()) return engine::FieldCodec<T>::FromText(value.dump(), out);
            return false;
        } else {
            static_assert(sizeof(T) == 0, "no JSON form for this field type");
        }
    }

    template <class T>
    static const char* Expected() {
        if constexpr (std::is_same_v<T, bool>)
            return "true or false";
        else if constexpr (std::is_same_v<T, std::string>)
            return "a text";
        else if constexpr (std::is_integral_v<T>)
            return "a whole number in range";
        else if constexpr (std::is_floating_point_v<T>)
            return "a number in range";
        else
            return "one of the enumeration's names";
    }

    const Json& object_;
    std::string where_;
    std::set<std::string, std::less<>> read_;
};

}  // namespace zunk
