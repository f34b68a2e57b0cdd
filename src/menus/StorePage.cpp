#include "menus/StorePage.h"

#include "frame/JsonRecordReader.h"
#include "frame/ZUNKSettings.h"
#include "platform/core/GameObject.h"
#include "platform/services/Application.h"
#include "platform/services/Ascii.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"

namespace zunk {
namespace {

constexpr std::string_view kPlaceholder = "{package}";

bool IsPlainIdentifier(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool IsUsableTemplate(std::string_view text) {
    const bool web = text.starts_with("https://") || text.starts_with("http://");
    return web && text.find(kPlaceholder) != std::string_view::npos;
}

}  // namespace

std::string StorePage::Template() {
    const engine::Resource* resource = engine::Resources::Load(kResourceName);
    if (!resource) return kDefaultTemplate;
    if (resource->kind != "json") {
        engine::Log::Warning(std::string("Settings resource \"") + kResourceName + "\" is a ." +
                             resource->kind + " file; the store page uses the default link");
        return kDefaultTemplate;
    }
    auto parsed = JsonRecordReader::ParseRecord(resource->text, kResourceName, kResourceName);
    if (!parsed) return kDefaultTemplate;
    std::string configured;
    JsonRecordReader reader(*parsed, kResourceName);
    reader.Read("StorePageTemplate", configured);
    if (configured.empty()) return kDefaultTemplate;
    if (!IsUsableTemplate(configured)) {
        engine::Log::Warning(
            "Settings PublisherLinks: StorePageTemplate \"" + engine::ascii::Printable(configured) +
            "\" is not an http(s) link with {package}; the store page uses the default link");
        return kDefaultTemplate;
    }
    return configured;
}

std::string StorePage::LinkFor(std::string package) {
    if (!IsPlainIdentifier(package)) {
        engine::Log::Error("Store page: the package identifier \"" + engine::ascii::Printable(package) +
                           "\" is not a plain identifier (letters, digits, '.', '_'); no link");
        return {};
    }
    std::string link = Template();
    for (std::size_t at = link.find(kPlaceholder); at != std::string::npos;
         at = link.find(kPlaceholder, at + package.size()))
        link.replace(at, kPlaceholder.size(), package);
    return link;
}

bool StorePage::OpenForThisApp() {
    const std::string link = LinkFor(ZUNKSettings::getANDROID_PACKAGE());
    if (link.empty()) return false;
    return engine::Application::OpenURL(link);
}

ENGINE_REFLECT(StorePage) {
    ENGINE_METHOD(Template);
    ENGINE_METHOD(LinkFor);
    ENGINE_METHOD(OpenForThisApp);
}

}  // namespace zunk
