/*
 * Checks settings JSON and reports what is wrong with it. ParseRecord turns a text into an object
 * of the expected kind; a reader made for such an object notes each member it is asked for, and
 * ReportUnknownMembers then lists the rest. Problems are logged and, while a sink is installed
 * through SinkScope, most are handed to that one shared sink as well.
 */
#include "frame/JsonRecordReader.h"

#include "platform/services/JsonText.h"

namespace zunk {
namespace {

// Built on first use, so it exists however early a problem is reported. An empty function means
// that no sink is installed, which is why callers test it before the call.
JsonRecordReader::ProblemSink& CurrentSink() {
    static JsonRecordReader::ProblemSink sink;
    return sink;
}

// A problem of the resource as a whole: logged as it always was, and handed to the sink.
void WarnResource(std::string_view source, std::string_view member, const std::string& problem) {
    engine::Log::Warning("Settings resource \"" + std::string(source) + "\" " + problem);
    if (const auto& sink = CurrentSink()) sink(source, member.empty() ? "-" : member, problem);
}

}  // namespace

// The sink in place is saved before the new one replaces it, so scopes can nest: the inner one
// gets the problems until it ends, then the outer one does again.
JsonRecordReader::SinkScope::SinkScope(ProblemSink sink) : previous_(std::move(CurrentSink())) {
    CurrentSink() = std::move(sink);
}

// Scopes have to end in the reverse order of their creation, or a sink whose scope is over would
// be put back.
JsonRecordReader::SinkScope::~SinkScope() {
    CurrentSink() = std::move(previous_);
}

std::optional<JsonRecordReader::Json> JsonRecordReader::ParseRecord(std::string_view text,
                                                                    std::string_view kind,
                                                                    std::string_view source) {
    // The depth limit keeps a hostile nesting from overflowing the stack when the record is copied.
    engine::JsonText parsed = engine::ParseJson(text, /*allowComments=*/true);
    if (!parsed.ok()) {
        WarnResource(source, "", "is " + parsed.error + "; using the defaults");
        return std::nullopt;
    }
    if (!parsed.value.is_object()) {
        WarnResource(source, "", "is not a JSON object; using the defaults");
        return std::nullopt;
    }
    const Json* named = nullptr;
    // The first member found decides: when "kind" is present but is not a text, the record is
    // refused without a look at "type".
    for (const char* member : {"kind", "type"}) {
        auto it = parsed.value.find(member);
        if (it != parsed.value.end()) {
            named = &*it;
            break;
        }
    }
    if (!named || !named->is_string()) {
        WarnResource(source, "kind",
                     "names no record kind (a \"kind\" text); expected \"" + std::string(kind) +
                         "\"; using the defaults");
        return std::nullopt;
    }
    if (named->get<std::string>() != kind) {
        WarnResource(source, "kind",
                     "is a \"" + named->get<std::string>() + "\" record, not \"" + std::string(kind) +
                         "\"; using the defaults");
        return std::nullopt;
    }
    // The named pointer leads into the tree that is moved out here, so it must not be used after
    // this.
    return std::move(parsed.value);
}

const engine::Resource* JsonRecordReader::JsonResource(const char* name) {
    const engine::Resource* resource = engine::Resources::Load(name);
    // A missing resource returns null without a warning from here; only a wrong file kind is
    // logged below.
    if (!resource || resource->kind == "json") return resource;
    engine::Log::Warning(std::string("Settings resource \"") + name + "\" is a ." + resource->kind +
                         " file, not a settings record; using the defaults");
    return nullptr;
}

// Call this after the last Read or Member, since a member not yet asked for would be listed as
// unknown.
void JsonRecordReader::ReportUnknownMembers() const {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        const std::string& key = it.key();
        if (key == "kind" || key == "type" || read_.contains(key)) continue;
        const std::string shown = engine::QuoteForLog(key, 80);
        Emit(where_, "unknown member \"" + shown + "\" ignored", shown, "unknown member; ignored");
    }
}

void JsonRecordReader::Warn(const std::string& problem) const {
    Warn(where_, "", problem);
}

void JsonRecordReader::Warn(std::string_view member, const std::string& problem) const {
    Warn(where_, member, problem);
}

// An empty member logs the problem alone and gives the sink "-" as its key; a member Price logs
// as: member "Price" is not a whole number in range.
void JsonRecordReader::Warn(std::string_view where, std::string_view member, const std::string& problem) {
    if (member.empty())
        Emit(where, problem, "-", problem);
    else
        Emit(where, "member \"" + std::string(member) + "\" " + problem, member, problem);
}

void JsonRecordReader::Emit(std::string_view where, const std::string& logText, std::string_view member,
                            const std::string& problem) {
    engine::Log::Warning("Settings " + std::string(where) + ": " + logText);
    if (const auto& sink = CurrentSink()) sink(where, member, problem);
}

}  // namespace zunk
