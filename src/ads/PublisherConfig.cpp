#include "ads/PublisherConfig.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/services/Ascii.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"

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

State& S() {
    static State state;
    return state;
}

std::string WithSlash(std::string url) {
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

std::string ReadResourceURL() {
    const engine::Resource* resource = engine::Resources::Load("PublisherLinks");
    if (!resource) return PublisherConfig::kDefaultServerURL;
    nlohmann::json json = nlohmann::json::parse(resource->text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Error(
            "Resource PublisherLinks is not a JSON object; using the default ad-settings server");
        return PublisherConfig::kDefaultServerURL;
    }
    auto it = json.find("AdSettingsServerURL");
    if (it == json.end()) return PublisherConfig::kDefaultServerURL;
    if (!it->is_string() || it->get<std::string>().empty()) {
        engine::Log::Error(
            "PublisherLinks: AdSettingsServerURL is not a link; using the default ad-settings server");
        return PublisherConfig::kDefaultServerURL;
    }
    return it->get<std::string>();
}

}  // namespace

std::string PublisherConfig::AdSettingsServerURL() {
    State& s = S();
    if (!s.override.empty()) return WithSlash(s.override);
    if (!s.fromResource) s.fromResource = ReadResourceURL();
    return WithSlash(*s.fromResource);
}

void PublisherConfig::SetServerOverride(std::string url) {
    if (!url.empty()) engine::Log::Info("Ad-settings server: " + engine::ascii::Printable(url));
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
    S().connectTimeout = connectSeconds > 0 ? connectSeconds : kDefaultConnectTimeout;
    S().totalTimeout = totalSeconds > 0 ? totalSeconds : kDefaultTotalTimeout;
}

void PublisherConfig::SetMaxDocumentBytes(std::size_t bytes) {
    S().maxDocumentBytes = bytes > 0 ? bytes : kDefaultMaxDocumentBytes;
}

void PublisherConfig::ResetClassState() {
    S() = State{};
}

ENGINE_REFLECT(PublisherConfig) {
    ENGINE_METHOD(AdSettingsServerURL);
    ENGINE_METHOD(SetServerOverride);
    ENGINE_RESET(&PublisherConfig::ResetClassState);
}

}  // namespace zunk
