/*
 * Turns the command line into a LaunchOptions value and holds the one copy that the rest of the
 * process reads. Parse walks the arguments once: it splits off an inline value, finds the branch
 * for the name and lets small helpers fetch and check the value, each refusal being written to
 * parsed.error. The first error ends the walk. Parse does not touch the shared copy; the caller
 * has to pass the result to SetCurrent, and until then Current gives the defaults.
 */
#include "game/LaunchOptions.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace zunk {
namespace {

// The static is created on the first call, so it can be read at any point of start-up, before
// SetCurrent as well.
LaunchOptions& CurrentOptions() {
    static LaunchOptions options;
    return options;
}

// substr shortens its count to what is there, so a text shorter than the prefix compares as
// different instead of failing.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The whole text must be digits that fit 32 bits. from_chars skips no spaces and takes no sign
// here, the end check refuses "12x", and 4294967296 is refused as out of range.
std::optional<std::uint32_t> ParseSeed(std::string_view text) {
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The ad server is read with the web layer, which takes http, https and file links.
bool IsAdServerLink(std::string_view url) {
    // The length test refuses a bare scheme with nothing after it. The comparison is
    // case-sensitive, so a scheme in capitals is refused too.
    for (std::string_view scheme : {"http://", "https://", "file://"})
        if (StartsWith(url, scheme) && url.size() > scheme.size()) return true;
    return false;
}

// "1280x720": both sides whole numbers within what a window can be.
bool ParseWindowSize(std::string_view text, int& width, int& height) {
    constexpr int kMin = 64, kMax = 16384;
    // The split is at the first x, so "1280x720x2" leaves "720x2" as the height, which is refused
    // because the number ends before the text does.
    auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    auto side = [](std::string_view part, int& out) {
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        return !part.empty() && ec == std::errc() && end == part.data() + part.size() && out >= kMin &&
               out <= kMax;
    };
    // The outputs may already be overwritten when this returns false: "1280x10" stores both
    // numbers before the height is found too small. The caller must therefore treat the options as
    // unusable, which Parse does by setting an error.
    return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

std::optional<double> ParseInRange(std::string_view text, double low, double high) {
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Written as a negated test so that "nan", which from_chars accepts, is refused as well: each
    // comparison with it is false.
    if (!(value >= low && value <= high)) return std::nullopt;
    return value;
}

}  // namespace

// Later arguments overwrite earlier ones, so of two valid --seed options the last counts. On an
// error the options hold whatever was set up to that point, so the caller has to check ok() before
// using them.
LaunchOptions::Parsed LaunchOptions::Parse(const std::vector<std::string>& args) {
    Parsed parsed;
    LaunchOptions& o = parsed.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string> value;
        // --name=value and --name value are both accepted.
        if (StartsWith(arg, "--")) {
            // Only the first equals sign splits, so "--data-dir=a=b" gives the value "a=b".
            // Without one, value stays empty and the name is the whole argument.
            if (auto eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                value = std::string(arg.substr(eq + 1));
            }
        }
        // An empty value ("--data-dir ''") is refused like a missing one: it would quietly mean
        // the default.
        auto takeValue = [&](std::string_view what) -> std::optional<std::string> {
            // The next argument is used only if there was no inline value and it does not begin
            // with two dashes, so "--seed --headless" is an error rather than a seed named
            // "--headless". Such a value can still be given with an equals sign. Advancing i here
            // makes the loop skip the argument just used.
            if (!value && i + 1 < args.size() && !StartsWith(args[i + 1], "--")) value = args[++i];
            if (!value || value->empty()) {
                parsed.error = std::string(name) + " needs " + std::string(what);
                return std::nullopt;
            }
            return value;
        };
        // A number from `low` to `high`, else an error naming the range in `unit`.
        auto takeNumber = [&](double& out, std::string_view what, double low, double high,
                              std::string_view unit) {
            // On a refusal out keeps its old value. With a missing value takeValue has already
            // written the error, so nothing is added here.
            auto v = takeValue(what);
            if (!v) return;
            if (auto number = ParseInRange(*v, low, high)) {
                out = *number;
                return;
            }
            char range[64];
            // For "--pace 0" the finished message reads: --pace needs game seconds per real second
            // from 0.01 to 1000, not "0".
            std::snprintf(range, sizeof range, " from %g to %g, not \"", low, high);
            parsed.error = std::string(name) + " needs " + std::string(unit) + range + *v + "\"";
        };
        auto noValue = [&] {
            // This catches "--headless=yes". In "--headless yes" the second word is left for the
            // next turn of the loop, which refuses it as an unexpected argument.
            if (value) parsed.error = std::string(name) + " takes no value";
            return !value;
        };

        if (name == "--help" || name == "-h") {
            if (noValue()) o.help = true;
        } else if (name == "--headless") {
            if (noValue()) o.headless = true;
        } else if (name == "--autopilot") {
            if (noValue()) o.autopilot = true;
        } else if (name == "--verbose") {
            if (noValue()) o.verbose = true;
        } else if (name == "--list") {
            if (auto v = takeValue("scenes or types")) {
                // The match is exact, so the code that reads list has just these two words or an
                // empty string to handle.
                if (*v == "scenes" || *v == "types")
                    o.list = *v;
                else
                    parsed.error = "--list needs scenes or types, not \"" + *v + "\"";
            }
        } else if (name == "--check-content") {
            if (noValue()) o.checkContent = true;
        } else if (name == "--level-list") {
            if (auto v = takeValue("a file")) o.levelListFile = *v;
        } else if (name == "--data-dir") {
            if (auto v = takeValue("a folder")) o.dataDir = *v;
        } else if (name == "--seed") {
            if (auto v = takeValue("a number")) {
                if (auto seed = ParseSeed(*v))
                    o.seed = *seed;
                else
                    parsed.error = "--seed needs a whole number from 0 to 4294967295, not \"" + *v + "\"";
            }
        } else if (name == "--ad-server") {
            if (auto v = takeValue("a link")) {
                if (IsAdServerLink(*v))
                    o.adServerUrl = *v;
                else
                    parsed.error =
                        "--ad-server needs an http://, https:// or file:// link, not \"" + *v + "\"";
            }
        } else if (name == "--window") {
            if (auto v = takeValue("a size WIDTHxHEIGHT")) {
                if (!ParseWindowSize(*v, o.windowWidth, o.windowHeight))
                    parsed.error =
                        "--window needs WIDTHxHEIGHT in pixels, each 64 to 16384, not \"" + *v + "\"";
            }
        } else if (name == "--pace") {
            // The lower limit keeps 0 from being typed, so a pace of 0 can only mean that the
            // option was not given.
            takeNumber(o.pace, "a number", 0.01, 1000.0, "game seconds per real second");
        } else if (name == "--stats-every") {
            // Often enough to see a stall, never a line per frame.
            takeNumber(o.statsEverySeconds, "a number of seconds", 0.1, 86400.0, "seconds");
        } else if (name == "--script") {
            if (auto v = takeValue("a scenario file")) o.scriptFile = *v;
        } else if (name == "--record") {
            if (auto v = takeValue("a file to write the session to")) o.recordFile = *v;
        } else if (StartsWith(arg, "-")) {
            // The name is reported without its inline value: "--foo=3" is refused as "--foo". A
            // single dash lands here too, except for -h.
            parsed.error = "unknown option " + std::string(name);
        } else {
            // A bare word gets here only if the option before it did not take it as its value.
            parsed.error = "unexpected argument \"" + std::string(arg) + "\"";
        }
        // One check serves every branch above. Arguments after the first error are not looked at,
        // so a --help behind a bad option goes unseen.
        if (!parsed.ok()) return parsed;
    }
    return parsed;
}

// The text is written by hand and repeats values kept elsewhere, such as the 1280x720 default and
// the seed range, so a change to an option in Parse or to a default in the struct has to be made
// here as well.
std::string LaunchOptions::Usage() {
    return "Usage: zunkdrive [options]\n"
           "\n"
           "Options:\n"
           "  --headless         run without a window (the default where no display is available)\n"
           "  --window WxH       the window's size in pixels (default 1280x720); F11 toggles fullscreen\n"
           "  --data-dir DIR     folder for saves and preferences (default: $XDG_DATA_HOME/zunkdrive)\n"
           "  --seed N           seed of the random source (0..4294967295), so a run replays exactly\n"
           "  --ad-server URL    where the ad settings are read from (http, https or file link)\n"
           "  --script FILE      run a scenario script instead of the demo run\n"
           "  --record FILE      write the session as it is played (in the window, or the script's)\n"
           "                     to FILE as a scenario script that --script plays again, ending in\n"
           "                     checks of the state it reached\n"
           "  --autopilot        an AI driver drives the player vehicle\n"
           "  --pace FACTOR      a headless run plays FACTOR seconds of game time per second of real\n"
           "                     time (1: as on a device; by default headless frames run as fast as\n"
           "                     they can); every frame is still played\n"
           "  --stats-every SECONDS\n"
           "                     every SECONDS of real time, print \"frame stats: N frames, median X ms,\n"
           "                     slowest Y ms\": how long the game's steps took (the F3 overlay's\n"
           "                     figures), headless or in a window\n"
           "  --list scenes|types\n"
           "                     print the scene names, or the component types with the fields and\n"
           "                     methods scripts can use, and exit\n"
           "  --verbose          every log line on the console (by default only warnings and errors;\n"
           "                     all of them always go to zunkdrive.log in the data folder)\n"
           "  --check-content    check the levels, vehicles and settings of the assets folder, print\n"
           "                     each problem as \"file: record: key: problem\" and exit (1 if any)\n"
           "  --level-list FILE  write each level's start point and difficulty to FILE as an XML level\n"
           "                     list (replacing it whole), read it back, print a line per level and\n"
           "                     exit (1 if it could not be written or read back the same)\n"
           "  --help             show this help\n"
           "\n"
           "With a display (DISPLAY or WAYLAND_DISPLAY) and without --headless, zunkdrive opens a window\n"
           "on the start screen, and a script runs in that window (its screenshot command needs one).\n"
           "Headless without a script, zunkdrive plays a short demo run through the scenes and exits.\n"
           "\n"
           "In the window: arrows or WASD drive, Space is the hand brake, Q and E the turn indicators,\n"
           "F11 toggles fullscreen. A gamepad: left stick or d-pad steer, right trigger accelerates, left\n"
           "trigger brakes or reverses, A = Space, B or Back = Escape, Start = Return.\n"
           "\n"
           "The game's assets are looked for in share/zunkdrive beside the program's bin folder (an\n"
           "installed tree: cmake --install build --prefix DIR), then in $ZUNK_ASSETS_DIR, then, for a\n"
           "program in its build folder, in the source tree's assets folder.\n";
}

// The reference stays valid for the whole process, but it shows the new values after a later
// SetCurrent.
const LaunchOptions& LaunchOptions::Current() {
    return CurrentOptions();
}

// Replaces all the options at once and takes no lock, so it has to be called before other threads
// read Current.
void LaunchOptions::SetCurrent(LaunchOptions options) {
    CurrentOptions() = std::move(options);
}

}  // namespace zunk
