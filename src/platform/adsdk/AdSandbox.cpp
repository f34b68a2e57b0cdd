#include "platform/adsdk/AdSandbox.h"

#include "platform/services/Ascii.h"
#include "platform/services/Log.h"

namespace engine::adsdk {
namespace {

const std::vector<std::string> kNetworks = {"admob",    "chartboost", "unityad",
                                            "applovin", "adcolony",   "vungle"};

struct SandboxState {
    std::vector<bool> fills = std::vector<bool>(kNetworks.size(), true);
};

SandboxState& State() {
    static SandboxState state;
    return state;
}

int IndexOf(std::string_view network) {
    for (std::size_t i = 0; i < kNetworks.size(); ++i)
        if (ascii::EqualsIgnoreCase(network, kNetworks[i])) return static_cast<int>(i);
    return -1;
}

void LogUnknown(std::string_view network) {
    std::string known;
    for (const auto& name : kNetworks) known += (known.empty() ? "" : ", ") + name;
    Log::Error("AdSandbox: unknown ad network \"" + ascii::Printable(network) + "\" (known: " + known + ")");
}

}  // namespace

const std::vector<std::string>& AdSandbox::Networks() {
    return kNetworks;
}

bool AdSandbox::IsKnownNetwork(std::string_view network) {
    return IndexOf(network) >= 0;
}

bool AdSandbox::SetFill(std::string_view network, bool fills) {
    int i = IndexOf(network);
    if (i < 0) {
        LogUnknown(network);
        return false;
    }
    State().fills[static_cast<std::size_t>(i)] = fills;
    return true;
}

bool AdSandbox::Fills(std::string_view network) {
    int i = IndexOf(network);
    if (i < 0) {
        LogUnknown(network);
        return false;
    }
    return State().fills[static_cast<std::size_t>(i)];
}

void AdSandbox::Reset() {
    State() = SandboxState{};
}

}  // namespace engine::adsdk
