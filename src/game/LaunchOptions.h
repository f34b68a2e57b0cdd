#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zunk {

// The command line of this run. main parses it once and makes it current; later code (the ad
// mediation reading the server link, the level putting an AI driver in the player's car) reads
// it from there for the rest of the process.
struct LaunchOptions {
    bool headless = false;          // asked for with --headless
    std::filesystem::path dataDir;  // empty: the default persistent data folder
    std::optional<std::uint32_t> seed;
    std::string adServerUrl;
    std::filesystem::path scriptFile;  // empty: the built-in demo run
    std::filesystem::path recordFile;  // --record: the session written there as a scenario script
    bool autopilot = false;
    int windowWidth = 1280;  // window pixels, --window WxH
    int windowHeight = 720;
    std::string list;                     // "scenes" or "types": print that catalogue and exit
    bool verbose = false;                 // every log line on the console, not only warnings and errors
    bool checkContent = false;            // validate the assets folder's content and exit
    std::filesystem::path levelListFile;  // --level-list: write the levels' list there, read it back, exit
    double pace = 0.0;                    // --pace: game seconds per real second (0: as fast as it goes)
    double statsEverySeconds = 0.0;       // --stats-every: a frame-time line this often (0: none)
    bool help = false;

    struct Parsed;
    // args excludes the program name.
    static Parsed Parse(const std::vector<std::string>& args);
    static std::string Usage();

    static const LaunchOptions& Current();
    static void SetCurrent(LaunchOptions options);
};

struct LaunchOptions::Parsed {
    LaunchOptions options;
    std::string error;  // non-empty when the command line was refused
    bool ok() const { return error.empty(); }
};

}  // namespace zunk
