#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/content/Problems.h"
#include "platform/services/Math.h"

namespace zunk::content {

// Reads the keys of one JSON object of a content record, checking each value's type and range.
// A value that is absent reads as nullopt silently; one that is wrong is reported as
// `file: record: key: what is wrong` and also reads as nullopt, so the caller decides whether
// the field takes its default or the record is dropped. The object is read in place: nothing
// is copied out of the document but the values themselves.
class FieldReader {
public:
    using Json = nlohmann::json;

    // `prefix` leads every key in the problems: "" for the record itself, "start." for an
    // object inside it, "props[2]." for an entry of a list.
    FieldReader(const Json& object, Problems& problems, std::string file, std::string record,
                std::string prefix = "");

    bool Has(const char* key) const;
    // The value under `key`, or null when it is absent; the key counts as known either way.
    const Json* Find(const char* key);

    // `consequence` follows the problem, as for Vector.
    std::optional<float> Number(const char* key, float low, float high, const char* unit = "",
                                const char* consequence = nullptr);
    std::optional<long long> WholeNumber(const char* key, long long low, long long high);
    // A list of three numbers, each from `low` to `high`; `consequence` follows the problem.
    std::optional<engine::Vector3> Vector(const char* key, float low, float high, const char* unit = "",
                                          const char* consequence = nullptr);
    // Three numbers from -1 to 1, not all zero.
    std::optional<engine::Vector3> Direction(const char* key);
    std::optional<std::string> Text(const char* key);
    std::optional<bool> Flag(const char* key);
    std::optional<std::string> Choice(const char* key, const std::vector<const char*>& choices);

    // The object under `key`, to read with its own reader; nullopt when absent or not an object
    // (reported, with `consequence` after it when given).
    std::optional<FieldReader> Object(const char* key, const char* consequence = nullptr);
    // The list under `key`; null when absent or not a list (reported).
    const Json* List(const char* key);
    // A reader for entry `index` of the list under `key`; nullopt (reported) when it is not an object.
    std::optional<FieldReader> Entry(const char* key, std::size_t index, const Json& entry,
                                     const char* consequence);

    // Reports `what` against `key` (relative to this object; "" for the object itself).
    void Report(const std::string& key, const std::string& what);
    // Reports every key of the object no read above asked for.
    void ReportUnknownKeys();

    std::string KeyPath(const std::string& key) const;
    const std::string& file() const { return file_; }
    const std::string& record() const { return record_; }
    Problems& problems() { return *problems_; }

private:
    std::optional<float> NumberValue(const Json& value, float low, float high) const;

    const Json* object_;
    Problems* problems_;
    std::string file_;
    std::string record_;
    std::string prefix_;
    std::set<std::string, std::less<>> known_;
};

// A JSON value as a message shows it: numbers in their shortest form (1e10, 0.5), texts quoted
// and cut when long, lists and objects in short.
std::string Shown(const nlohmann::json& value);
// A number as limits are written in messages: 1000000, 0.01, 1e8.
std::string NumberText(double value);
// A limit given as a float, in the float's own shortest form (0.01, not 0.009999999776).
std::string NumberText(float value);

}  // namespace zunk::content
