/*
 * Builds the link to an application's store page and opens it. OpenForThisApp takes the package
 * identifier from the settings, LinkFor checks it and puts it into the link Template supplies, and
 * an empty link stops the chain before OpenURL.
 */
#include "menus/StorePage.h"

#include "frame/PublisherLinks.h"
#include "frame/ZUNKSettings.h"
#include "platform/core/GameObject.h"
#include "platform/services/Application.h"
#include "platform/services/Ascii.h"
#include "platform/services/Log.h"

namespace zunk {
namespace {

constexpr std::string_view kPlaceholder = "{package}";

bool IsUsableTemplate(std::string_view text) {
    const bool web = text.starts_with("https://") || text.starts_with("http://");
    return web && text.find(kPlaceholder) != std::string_view::npos;
}

}  // namespace

std::string StorePage::Template() {
    std::string configured = PublisherLinks::Text("StorePageTemplate");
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
    // Checked before it enters the link, so characters such as '&' or '/' do not reach the URL
    // through the identifier.
    if (!IsPlainPackageIdentifier(package)) {
        engine::Log::Error("Store page: the package identifier \"" + engine::ascii::Printable(package) +
                           "\" is not a plain identifier (letters, digits, '.', '_'); no link");
        return {};
    }
    std::string link = Template();
    // The search resumes behind the inserted text, and repeated placeholders are all filled: in
    // "id={package}" with "a.b" the match is at 3 and the next search starts at 6.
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
