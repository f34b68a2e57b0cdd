#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adsdk/AdSdkTypes.h"

namespace engine::adsdk {

// How one simulated network's servers behave.
struct NetworkSandbox {
    bool fills = true;                               // the server has an ad to give
    double loadDelaySeconds = 1.0;                   // unscaled seconds from a request to its answer
    ShowResult videoOutcome = ShowResult::Finished;  // how a shown video ends when left to play
    double showSeconds = 3.0;                        // unscaled seconds a shown ad stays on screen

    friend bool operator==(const NetworkSandbox&, const NetworkSandbox&) = default;
};

// The scripted world the simulated ad networks run in, per network: whether its server has an
// ad to give, how long it takes to answer, how its videos end and how long an ad stays up. It
// stands for the ad servers, not for the game, so a game restart keeps it; only Reset (tests, a
// new process) returns every network to its defaults.
//
// The publisher's switchboard is the file FileName() in the persistent data folder, read the
// first time the sandbox is consulted for a data folder (again after Reset or when the folder
// changes); the API below and the scenario command `ads NETWORK ready|empty` act on top of it.
// A malformed file is logged as an error and leaves the defaults; a broken entry loses only its
// network's settings. Every key is optional:
//
//   { "admob":   { "fills": false, "loadDelay": 2.5 },
//     "unityad": { "videoOutcome": "skipped", "showSeconds": 5 } }
//
// Main thread only.
class AdSandbox {
public:
    // Network names are matched without regard to case.
    static const std::vector<std::string>& Networks();
    static bool IsKnownNetwork(std::string_view network);

    // The setters return false, with a logged error, for an unknown network or a value out of
    // range (a negative or non-finite time); nothing changes then.
    static bool SetFill(std::string_view network, bool fills);
    static bool SetLoadDelay(std::string_view network, double seconds);
    static bool SetVideoOutcome(std::string_view network, ShowResult outcome);
    static bool SetShowSeconds(std::string_view network, double seconds);
    static bool Configure(std::string_view network, const NetworkSandbox& config);

    // An unknown network is logged and never fills.
    static bool Fills(std::string_view network);
    static double LoadDelay(std::string_view network);
    static ShowResult VideoOutcome(std::string_view network);
    static double ShowSeconds(std::string_view network);
    // An unknown network is logged and reads as defaults that never fill.
    static NetworkSandbox Config(std::string_view network);

    // Counts the times the network stopped filling; an ad loaded under an older count has been
    // withdrawn by its server (the SDKs drop it).
    static unsigned long EmptyCount(std::string_view network);

    static constexpr const char* FileName() { return "ad_sandbox.json"; }
    static std::filesystem::path FilePath();
    // Replaces the configuration by the defaults overlaid with the file's entries. A missing,
    // unreadable or malformed file is logged as an error; the defaults stay and it returns false.
    static bool LoadFile(const std::filesystem::path& path);
    // Writes the current configuration as a file LoadFile reads back.
    static bool SaveFile(const std::filesystem::path& path);

    // Every network back to its defaults; the data folder's file is read again on next use.
    static void Reset();
};

}  // namespace engine::adsdk
