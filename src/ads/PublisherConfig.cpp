/*
 * Decides which base URL the ad-settings server is reached at, and holds the time and size limits
 * for reading from it. Everything sits in one State object behind S(): an override wins over the
 * resource text, which wins over the built-in default. The limit setters swap unusable values for
 * defaults, so the getters can return the fields as they are.
 */
#include "ads/PublisherConfig.h"

#include "frame/PublisherLinks.h"

#include <optional>

#include "platform/core/GameObject.h"
#include "platform/services/Ascii.h"
#include "platform/services/Log.h"

namespace zunk {
namespace {

constexpr double kDefaultConnectTimeout = 10.0;
constexpr double kDefaultTotalTimeout = 20.0;
constexpr std::size_t kDefaultMaxDocumentBytes = 2u * 1024u * 1024u;

struct State {
    std::string override;
    std::optional<std::string> fromResource;  // read once per run
    double connectTimeout = kDefaultConnectTimeout;
    double totalTimeout = kDefaultTotalTimeout;
    std::size_t maxDocumentBytes = kDefaultMaxDocumentBytes;
};

// The state is built on the first call, so code running during static initialisation can use it in
// any order.
State& S() {
    static State state;
    return state;
}

std::string WithSlash(std::string url) {
    // back() must not be called on an empty string, so the empty test comes first.
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

std::string ReadResourceURL() {
    std::string url = PublisherLinks::Text("AdSettingsServerURL");
    return url.empty() ? PublisherConfig::kDefaultServerURL : url;
}

}  // namespace

std::string PublisherConfig::AdSettingsServerURL() {
    State& s = S();
    if (!s.override.empty()) return WithSlash(s.override);
    // The cached text survives SetServerOverride, so dropping an override falls back to it without
    // another read.
    if (!s.fromResource) s.fromResource = ReadResourceURL();
    return WithSlash(*s.fromResource);
}

void PublisherConfig::SetServerOverride(std::string url) {
    if (!url.empty()) engine::Log::Info("Ad-settings server: " + engine::QuoteForLog(url));
    S().override = std::move(url);
}

double PublisherConfig::ConnectTimeoutSeconds() {
    return S().connectTimeout;
}
double PublisherConfig::TotalTimeoutSeconds() {
    return S().totalTimeout;
}
std::size_t PublisherConfig::MaxDocumentBytes() {
    return S().maxDocumentBytes;
}

void PublisherConfig::SetTimeouts(double connectSeconds, double totalSeconds) {
    // NaN fails the comparison as well and gives the default. SetTimeouts(0.5, 0) stores 0.5 and
    // 20.
    S().connectTimeout = connectSeconds > 0 ? connectSeconds : kDefaultConnectTimeout;
    S().totalTimeout = totalSeconds > 0 ? totalSeconds : kDefaultTotalTimeout;
}

void PublisherConfig::SetMaxDocumentBytes(std::size_t bytes) {
    S().maxDocumentBytes = bytes > 0 ? bytes : kDefaultMaxDocumentBytes;
}

void PublisherConfig::ResetClassState() {
    // This also forgets the cached resource text, so the next URL request without an override
    // reads it again.
    S() = State{};
}

ENGINE_REFLECT(PublisherConfig) {
    ENGINE_METHOD(AdSettingsServerURL);
    ENGINE_METHOD(SetServerOverride);
    ENGINE_RESET(&PublisherConfig::ResetClassState);
}

}  // namespace zunk
