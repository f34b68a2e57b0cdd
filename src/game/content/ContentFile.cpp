/*
 * Does the first steps of loading a content file: reads and parses it, then takes the record list
 * out of its top level. A failure at either stage becomes a problem under the file's label and an
 * empty result.
 */
#include "game/content/ContentFile.h"

#include "game/content/FieldReader.h"
#include "platform/services/FileRead.h"
#include "platform/services/JsonText.h"

namespace zunk::content {

std::optional<nlohmann::json> ReadContentDocument(const std::filesystem::path& path, const std::string& label,
                                                  Problems& problems) {
    engine::FileText file = engine::ReadRegularFile(path);
    if (!file.ok()) {
        problems.Add(label, kDocumentRecord, "-", "cannot be read (" + file.error + ")");
        return std::nullopt;
    }
    engine::JsonText parsed = engine::ParseJson(file.text);
    if (!parsed.ok()) {
        problems.Add(label, kDocumentRecord, "-", parsed.error);
        return std::nullopt;
    }
    return std::move(parsed.value);
}

// The list returned points into `document`, which the caller must keep alive while using it.
const nlohmann::json* ContentList(const nlohmann::json& document, const std::string& label,
                                  const char* listKey, Problems& problems) {
    if (!document.is_object()) {
        problems.Add(
            label, kDocumentRecord, "-",
            std::string("must be an object with a \"") + listKey + "\" list, not " + Shown(document));
        return nullptr;
    }
    FieldReader top(document, problems, label, kDocumentRecord);
    const nlohmann::json* list = top.List(listKey);
    // List gives null both for an absent key and for a value of the wrong type, but reports only
    // the second.
    if (!list && !top.Has(listKey)) top.Report(listKey, "missing; the file has no records");
    top.ReportUnknownKeys();
    return list;
}

}  // namespace zunk::content
