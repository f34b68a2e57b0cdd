#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Reflection.h"

namespace zunk {

// Where the publisher's ad-settings server lives. The base URL comes from the built-in resource
// "PublisherLinks" (key "AdSettingsServerURL"); the app overrides it from --ad-server. The
// default points at a loopback port where nothing listens, so a build without configuration
// never reaches out.
class PublisherConfig {
    ENGINE_CLASS(PublisherConfig)
public:
    static constexpr const char* kDefaultServerURL = "http://127.0.0.1:8765/";

    // The base URL, always ending in '/'.
    static std::string AdSettingsServerURL();
    // An empty text drops the override.
    static void SetServerOverride(std::string url);

    // Time limits and size limit of the server reads (the frame never waits on them).
    static double ConnectTimeoutSeconds();
    static double TotalTimeoutSeconds();
    static std::size_t MaxDocumentBytes();
    // Tests shorten the timeouts; values <= 0 go back to the defaults.
    static void SetTimeouts(double connectSeconds, double totalSeconds);
    static void SetMaxDocumentBytes(std::size_t bytes);

    static void ResetClassState();
};

}  // namespace zunk
