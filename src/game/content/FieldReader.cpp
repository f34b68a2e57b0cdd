/*
 * Reads typed, range-checked fields from one JSON object and reports bad ones with the file,
 * record and key path they belong to. The getters look their key up through Find, which also notes
 * it as known; an absent key gives an empty result silently, a bad value gives an empty result and
 * a report. Object and Entry make readers for nested objects, which share the problem list and
 * extend the key path. ReportUnknownKeys belongs at the end, once the expected keys have been
 * asked for.
 */
#include "game/content/FieldReader.h"

#include <charconv>
#include <cmath>

#include "platform/services/Log.h"

namespace zunk::content {
namespace {

constexpr std::size_t kShownBytes = 60;

std::string Range(const std::string& low, const std::string& high, const char* unit) {
    std::string text = "from " + low + " to " + high;
    if (unit && *unit) text += std::string(" ") + unit;
    return text;
}

std::string ShortExponent(std::string text) {
    // "1e+08" -> "1e8", "1e-05" -> "1e-5"
    if (auto e = text.find('e'); e != std::string::npos) {
        std::string mantissa = text.substr(0, e);
        std::string exponent = text.substr(e + 1);
        // The sign is noted before it is erased: "-05" is cut down to "5" and gets its minus back
        // when the parts are joined.
        bool negative = !exponent.empty() && exponent[0] == '-';
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.erase(0, 1);
        while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
        text = mantissa + "e" + (negative ? "-" : "") + exponent;
    }
    return text;
}

// Generic so that a float is printed as a float: 0.01f gives "0.01", where widening it to double
// first would give 0.009999999776482582.
template <class T>
std::string Shortest(T value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "?";
    return ShortExponent(std::string(buffer, end));
}

}  // namespace

std::string NumberText(double value) {
    return Shortest(value);
}

std::string NumberText(float value) {
    return Shortest(value);
}

std::string Shown(const nlohmann::json& value) {
    if (value.is_number_float()) return NumberText(value.get<double>());
    if (value.is_string())
        return "\"" + engine::QuoteForLog(value.get_ref<const std::string&>(), kShownBytes) + "\"";
    // Written on one line. The replace handler is needed because dump throws on invalid UTF-8 by
    // default.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kShownBytes) text = text.substr(0, kShownBytes) + "...";
    return engine::QuoteForLog(text, kShownBytes + 3);
}

// Only the addresses of the object and the problem list are kept, so both must outlive this reader
// and the readers made from it.
FieldReader::FieldReader(const Json& object, Problems& problems, std::string file, std::string record,
                         std::string prefix)
    : object_(&object),
      problems_(&problems),
      file_(std::move(file)),
      record_(std::move(record)),
      prefix_(std::move(prefix)) {}

// Lets callers tell an absent key from a bad one after a getter came back empty. It doesn't mark
// the key as known, as Find does.
bool FieldReader::Has(const char* key) const {
    return object_->is_object() && object_->contains(key);
}

const FieldReader::Json* FieldReader::Find(const char* key) {
    // Noted even when the key is absent or its value turns out bad, so a bad value isn't reported
    // a second time as an unknown key.
    known_.insert(key);
    if (!object_->is_object()) return nullptr;
    auto it = object_->find(key);
    return it == object_->end() ? nullptr : &*it;
}

std::string FieldReader::KeyPath(const std::string& key) const {
    // An empty key means the object itself: the prefix "chase." gives "chase", and an empty prefix
    // gives "-".
    if (key.empty()) return prefix_.empty() ? "-" : prefix_.substr(0, prefix_.size() - 1);
    return prefix_ + key;
}

void FieldReader::Report(const std::string& key, const std::string& what) {
    problems_->Add(file_, record_, KeyPath(key), what);
}

// Tests the double before narrowing it, so a number too large for a float is refused instead of
// converted. Both ends of the range are allowed.
std::optional<float> FieldReader::NumberValue(const Json& value, float low, float high) const {
    if (!value.is_number()) return std::nullopt;
    const double v = value.get<double>();
    if (!std::isfinite(v) || v < low || v > high) return std::nullopt;
    return static_cast<float>(v);
}

std::optional<float> FieldReader::Number(const char* key, float low, float high, const char* unit,
                                         const char* consequence) {
    const Json* value = Find(key);
    if (!value) return std::nullopt;
    if (auto v = NumberValue(*value, low, high)) return v;
    Report(key, "must be a number " + Range(NumberText(low), NumberText(high), unit) + ", not " +
                    Shown(*value) + (consequence ? std::string("; ") + consequence : ""));
    return std::nullopt;
}

std::optional<long long> FieldReader::WholeNumber(const char* key, long long low, long long high) {
    const Json* value = Find(key);
    if (!value) return std::nullopt;
    if (value->is_number()) {
        const double v = value->get<double>();
        // 300.0 is a whole number too; the range check comes before the conversion.
        if (std::isfinite(v) && v == std::floor(v) && v >= static_cast<double>(low) &&
            v <= static_cast<double>(high)) {
            // Integers are fetched in their own type, since a double holds every whole number
            // exactly only up to 2^53.
            if (value->is_number_integer()) {
                if (value->is_number_unsigned()) return static_cast<long long>(value->get<std::uint64_t>());
                return value->get<std::int64_t>();
            }
            return static_cast<long long>(v);
        }
    }
    Report(key, "must be a whole number " + Range(std::to_string(low), std::to_string(high), "") + ", not " +
                    Shown(*value));
    return std::nullopt;
}

std::optional<engine::Vector3> FieldReader::Vector(const char* key, float low, float high, const char* unit,
                                                   const char* consequence) {
    const Json* value = Find(key);
    if (!value) return std::nullopt;
    if (value->is_array() && value->size() == 3) {
        auto x = NumberValue((*value)[0], low, high);
        auto y = NumberValue((*value)[1], low, high);
        auto z = NumberValue((*value)[2], low, high);
        // One bad component refuses the whole vector, so no half-read value gets out.
        if (x && y && z) return engine::Vector3(*x, *y, *z);
    }
    Report(key, "must be a list of three numbers " + Range(NumberText(low), NumberText(high), unit) +
                    ", not " + Shown(*value) + (consequence ? std::string("; ") + consequence : ""));
    return std::nullopt;
}

std::optional<engine::Vector3> FieldReader::Direction(const char* key) {
    const Json* value = Find(key);
    if (!value) return std::nullopt;
    if (value->is_array() && value->size() == 3) {
        auto x = NumberValue((*value)[0], -1.0f, 1.0f);
        auto y = NumberValue((*value)[1], -1.0f, 1.0f);
        auto z = NumberValue((*value)[2], -1.0f, 1.0f);
        // Returned as written, not scaled to length 1; all zeros are refused because they point
        // nowhere.
        if (x && y && z && (*x != 0.0f || *y != 0.0f || *z != 0.0f)) return engine::Vector3(*x, *y, *z);
    }
    Report(key, "must be a direction of three numbers from -1 to 1, not all zero, not " + Shown(*value));
    return std::nullopt;
}

std::optional<std::string> FieldReader::Text(const char* key) {
    const Json* value = Find(key);
    if (!value) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    Report(key, "must be a text, not " + Shown(*value));
    return std::nullopt;
}

std::optional<bool> FieldReader::Flag(const char* key) {
    const Json* value = Find(key);
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>();
    Report(key, "must be true or false, not " + Shown(*value));
    return std::nullopt;
}

std::optional<std::string> FieldReader::Choice(const char* key, const std::vector<const char*>& choices) {
    const Json* value = Find(key);
    if (!value) return std::nullopt;
    if (value->is_string())
        for (const char* choice : choices)
            if (value->get_ref<const std::string&>() == choice) return std::string(choice);
    // Joins the choices for the message: three of them read "a", "b" or "c".
    std::string names;
    std::size_t i = 0;
    for (const char* choice : choices) {
        if (i > 0) names += i + 1 == choices.size() ? " or " : ", ";
        names += std::string("\"") + choice + "\"";
        ++i;
    }
    Report(key, "must be " + names + ", not " + Shown(*value));
    return std::nullopt;
}

std::optional<FieldReader> FieldReader::Object(const char* key, const char* consequence) {
    const Json* value = Find(key);
    if (!value) return std::nullopt;
    if (!value->is_object()) {
        Report(key, "must be an object, not " + Shown(*value) +
                        (consequence ? std::string("; ") + consequence : ""));
        return std::nullopt;
    }
    // The new reader starts with no known keys, so the nested object needs its own
    // ReportUnknownKeys call. The longer prefix makes its "center" show up as "derby.center".
    return FieldReader(*value, *problems_, file_, record_, prefix_ + key + ".");
}

const FieldReader::Json* FieldReader::List(const char* key) {
    const Json* value = Find(key);
    if (!value) return nullptr;
    if (!value->is_array()) {
        Report(key, "must be a list, not " + Shown(*value));
        return nullptr;
    }
    return value;
}

std::optional<FieldReader> FieldReader::Entry(const char* key, std::size_t index, const Json& entry,
                                              const char* consequence) {
    // Gives paths such as "checkpoints[2].size" for the fields of the entry at index 2.
    const std::string at = std::string(key) + "[" + std::to_string(index) + "]";
    if (!entry.is_object()) {
        Report(at, "must be an object, not " + Shown(entry) + "; " + consequence);
        return std::nullopt;
    }
    return FieldReader(entry, *problems_, file_, record_, prefix_ + at + ".");
}

// Compares with the keys asked for so far, so a call before the last getter would report a good
// key as unknown. Key names are quoted and shortened, as they come straight from the file.
void FieldReader::ReportUnknownKeys() {
    if (!object_->is_object()) return;
    for (auto it = object_->begin(); it != object_->end(); ++it)
        if (!known_.contains(it.key())) Report(engine::QuoteForLog(it.key(), kShownBytes), "unknown key");
}

}  // namespace zunk::content
