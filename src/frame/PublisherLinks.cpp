/*
 * Looks up one text member of the publisher's link record, parsing the resource anew on each call,
 * and checks package identifiers.
 */
#include "frame/PublisherLinks.h"

#include "frame/JsonRecordReader.h"

namespace zunk {

std::string PublisherLinks::Text(const char* member) {
    const engine::Resource* resource = JsonRecordReader::JsonResource(kResourceName);
    if (!resource) return {};
    auto parsed = JsonRecordReader::ParseRecord(resource->text, kResourceName, kResourceName);
    if (!parsed) return {};
    std::string text;
    JsonRecordReader(*parsed, kResourceName).Read(member, text);
    return text;
}

bool IsPlainPackageIdentifier(std::string_view package) {
    // The loop below accepts dots, so these two directory names have to be refused first.
    if (package.empty() || package == "." || package == "..") return false;
    for (char c : package) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace zunk
