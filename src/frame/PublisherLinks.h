#pragma once
#include <string>
#include <string_view>

namespace zunk {

// The publisher's configured links: the built-in resource "PublisherLinks", a JSON record with
// text members such as "StorePageTemplate" and "AdSettingsServerURL".
class PublisherLinks {
public:
    static constexpr const char* kResourceName = "PublisherLinks";

    // The member's text; empty when the resource, or the member, is missing or unusable (logged).
    static std::string Text(const char* member);
};

// A package identifier safe to build file paths and links from: letters, digits, '.' and '_',
// and not "." or "..".
bool IsPlainPackageIdentifier(std::string_view package);

}  // namespace zunk
