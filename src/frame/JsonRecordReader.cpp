#include "frame/JsonRecordReader.h"

namespace zunk {

std::optional<JsonRecordReader::Json> JsonRecordReader::ParseRecord(std::string_view text,
                                                                    std::string_view kind,
                                                                    std::string_view source) {
    const std::string prefix = "Settings resource \"" + std::string(source) + "\" ";
    Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (parsed.is_discarded()) {
        engine::Log::Warning(prefix + "is not valid JSON; using the defaults");
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        engine::Log::Warning(prefix + "is not a JSON object; using the defaults");
        return std::nullopt;
    }
    const Json* named = nullptr;
    for (const char* member : {"kind", "type"}) {
        auto it = parsed.find(member);
        if (it != parsed.end()) {
            named = &*it;
            break;
        }
    }
    if (!named || !named->is_string()) {
        engine::Log::Warning(prefix + "names no record kind (a \"kind\" text); expected \"" +
                             std::string(kind) + "\"; using the defaults");
        return std::nullopt;
    }
    if (named->get<std::string>() != kind) {
        engine::Log::Warning(prefix + "is a \"" + named->get<std::string>() + "\" record, not \"" +
                             std::string(kind) + "\"; using the defaults");
        return std::nullopt;
    }
    return parsed;
}

const engine::Resource* JsonRecordReader::JsonResource(const char* name) {
    const engine::Resource* resource = engine::Resources::Load(name);
    if (!resource || resource->kind == "json") return resource;
    engine::Log::Warning(std::string("Settings resource \"") + name + "\" is a ." + resource->kind +
                         " file, not a settings record; using the defaults");
    return nullptr;
}

void JsonRecordReader::ReportUnknownMembers() const {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        const std::string& key = it.key();
        if (key == "kind" || key == "type" || read_.contains(key)) continue;
        Warn("unknown member \"" + key + "\" ignored");
    }
}

void JsonRecordReader::Warn(const std::string& problem) const {
    engine::Log::Warning("Settings " + where_ + ": " + problem);
}

}  // namespace zunk
