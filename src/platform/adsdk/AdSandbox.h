#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine::adsdk {

// The scripted world the simulated ad networks run in: for each network, whether its server has
// an ad to give. It stands for the ad servers, not for the game, so a game restart keeps it; only
// Reset (tests, a new process) returns every network to filling. Main thread only.
class AdSandbox {
public:
    // Network names are matched without regard to case.
    static const std::vector<std::string>& Networks();
    static bool IsKnownNetwork(std::string_view network);

    // False, with a logged error, for an unknown network; nothing changes then.
    static bool SetFill(std::string_view network, bool fills);
    // An unknown network is logged and never fills.
    static bool Fills(std::string_view network);

    // Every network fills again.
    static void Reset();
};

}  // namespace engine::adsdk
