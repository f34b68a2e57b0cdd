#pragma once
#include <string>

#include "platform/core/Reflection.h"

namespace zunk {

// The platform store's page of an application, built from the publisher's link template
// (resource "PublisherLinks", member "StorePageTemplate", with "{package}" where the package
// identifier goes).
class StorePage {
    ENGINE_CLASS(StorePage)
public:
    static constexpr const char* kDefaultTemplate = "https://play.google.com/store/apps/details?id={package}";

    // The configured template, else kDefaultTemplate (a bad resource is logged).
    static std::string Template();
    // The page link of `package`; empty (logged) when the package is not a plain identifier
    // (letters, digits, '.', '_').
    static std::string LinkFor(std::string package);
    // Opens this application's page (ZUNKSettings' package identifier); false when refused.
    static bool OpenForThisApp();
};

}  // namespace zunk
