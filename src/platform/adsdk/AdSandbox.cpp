/*
 * Holds the settings that the simulated ad networks play by, in one process-wide state with one
 * slot per network. Reading or changing a setting goes through State, which first reads the data
 * folder's file if that folder has not been read yet, so API changes land on top of the file.
 * Times are checked before they are stored, and a change that can alter fills goes through Assign,
 * which counts each turn from filling to empty.
 */
#include "platform/adsdk/AdSandbox.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/services/Application.h"
#include "platform/services/Ascii.h"
#include "platform/services/FileRead.h"
#include "platform/services/JsonText.h"
#include "platform/services/Log.h"

namespace engine::adsdk {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The switchboard is a handful of settings per network.
constexpr std::size_t kMaxSandboxBytes = 1u << 20;

// A network's position in this list is its index in the per-network vectors below, so they must
// keep the same length and order.
const std::vector<std::string> kNetworks = {"admob",    "chartboost", "unityad",
                                            "applovin", "adcolony",   "vungle"};

struct SandboxState {
    std::vector<NetworkSandbox> networks = std::vector<NetworkSandbox>(kNetworks.size());
    // How often each network went from filling to empty; Reset raises each count by one as well.
    std::vector<unsigned long> emptyCounts = std::vector<unsigned long>(kNetworks.size(), 0);
    // The data folder whose file the configuration came from; none: not read yet.
    std::optional<fs::path> readFor;
};

// Gives the state without reading the file. Reset uses this, because State could read the file
// just before its contents are thrown away.
SandboxState& RawState() {
    static SandboxState state;
    return state;
}

// Returns -1 for an unknown name, which callers must test before casting the index to an unsigned
// type.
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

std::string SecondsText(double seconds) {
    std::ostringstream out;
    out << seconds;
    return out.str();
}

// Both ends are allowed: 0 and 3600 pass, while 3600.5, -1, infinity and NaN do not.
bool ValidSeconds(double seconds) {
    return std::isfinite(seconds) && seconds >= 0.0 && seconds <= 3600.0;
}

std::string OutcomeName(ShowResult outcome) {
    return ascii::ToLower(FieldCodec<ShowResult>::ToText(outcome));
}

std::optional<ShowResult> ParseOutcome(std::string_view text) {
    for (ShowResult r : {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed})
        if (ascii::EqualsIgnoreCase(text, OutcomeName(r))) return r;
    return std::nullopt;
}

// A network that stops filling withdraws the ads it has handed out.
void Assign(SandboxState& s, std::size_t i, const NetworkSandbox& config) {
    // Only the turn from filling to empty counts: setting fills to false twice adds one, and
    // turning it back on adds nothing. Ads remember the count they loaded under, so writing fills
    // without coming through here would leave withdrawn ads looking loaded.
    if (s.networks[i].fills && !config.fills) ++s.emptyCounts[i];
    s.networks[i] = config;
}

// Reads one network's entry over `config`; returns false (logged) when something is wrong.
bool ReadEntry(const std::string& where, const json& entry, NetworkSandbox& config) {
    if (!entry.is_object()) {
        Log::Error("AdSandbox: " + where + ": the entry is not an object");
        return false;
    }
    // A bad key does not stop the walk, so one read logs every mistake in the entry. The good
    // values are still written to config, which is why the caller passes a copy.
    bool ok = true;
    for (const auto& [key, value] : entry.items()) {
        std::string field = where + "." + key;
        if (key == "fills") {
            if (value.is_boolean())
                config.fills = value.get<bool>();
            else
                ok = false, Log::Error("AdSandbox: " + field + " must be true or false");
        } else if (key == "loadDelay" || key == "showSeconds") {
            // Anything but a number becomes -1, which ValidSeconds turns down, so a wrong type and
            // a value out of range share one message.
            double seconds = value.is_number() ? value.get<double>() : -1.0;
            if (!ValidSeconds(seconds)) {
                ok = false;
                Log::Error("AdSandbox: " + field + " must be a number of seconds from 0 to 3600");
            } else if (key == "loadDelay") {
                config.loadDelaySeconds = seconds;
            } else {
                config.showSeconds = seconds;
            }
        } else if (key == "videoOutcome") {
            std::optional<ShowResult> outcome =
                value.is_string() ? ParseOutcome(value.get<std::string>()) : std::nullopt;
            if (outcome)
                config.videoOutcome = *outcome;
            else
                ok = false,
                Log::Error("AdSandbox: " + field + " must be \"finished\", \"skipped\" or \"failed\"");
        } else {
            ok = false;
            Log::Error("AdSandbox: " + field +
                       " is not a setting (fills, loadDelay, videoOutcome, showSeconds)");
        }
    }
    return ok;
}

bool ReadFile(SandboxState& s, const fs::path& path) {
    // Starts from defaults and not from the current settings, so a key left out of the file goes
    // back to its default. The networks are assigned only after the last entry: passing through
    // the defaults first would count a turn to empty for a network that was empty and stays so.
    std::vector<NetworkSandbox> fresh(kNetworks.size());
    const std::string where = path.string();
    auto keepDefaults = [&](const std::string& why) {
        Log::Error("AdSandbox: " + why + "; every network keeps its defaults");
        for (std::size_t i = 0; i < kNetworks.size(); ++i) Assign(s, i, fresh[i]);
        return false;
    };
    // A FIFO or device under the name would block the frame; a deep nesting would overflow the stack.
    FileText text = ReadRegularFile(path, kMaxSandboxBytes);
    if (!text.ok()) return keepDefaults("cannot read " + text.error);
    JsonText parsed = ParseJson(text.text);
    if (!parsed.ok()) return keepDefaults(where + " is " + parsed.error);
    const json& doc = parsed.value;
    if (!doc.is_object()) return keepDefaults(where + " is not a JSON object");
    bool ok = true;
    for (const auto& [name, entry] : doc.items()) {
        int i = IndexOf(name);
        if (i < 0) {
            ok = false;
            LogUnknown(name);
            continue;
        }
        // A copy, so that an entry that fails halfway leaves nothing behind. Names match without
        // regard to case, so "AdMob" and "admob" in one file land on the same network, the later
        // building on the earlier.
        NetworkSandbox config = fresh[static_cast<std::size_t>(i)];
        if (ReadEntry(where + ": " + name, entry, config))
            fresh[static_cast<std::size_t>(i)] = config;
        else
            ok = false;  // a broken entry keeps that network's defaults
    }
    for (std::size_t i = 0; i < kNetworks.size(); ++i) Assign(s, i, fresh[i]);
    if (ok) Log::Info("AdSandbox: read " + where);
    return ok;
}

// The state, with the data folder's file read in once per folder.
SandboxState& State() {
    SandboxState& s = RawState();
    fs::path folder = Application::persistentDataPath();
    if (!s.readFor || *s.readFor != folder) {
        // Recorded before the read and whatever its result, so a broken file is read and logged
        // once and not at every query.
        s.readFor = folder;
        std::error_code ec;
        fs::path file = folder / AdSandbox::FileName();
        if (fs::exists(file, ec)) {
            ReadFile(s, file);
        } else {
            // A folder without the file puts the defaults back, so settings from an earlier folder
            // do not carry over.
            for (std::size_t i = 0; i < kNetworks.size(); ++i) Assign(s, i, NetworkSandbox{});
        }
    }
    return s;
}

// Gives a pointer into the live state, or null after logging. Writes through it skip Assign, so
// they suit settings other than fills. Reset replaces the vector, so the pointer must not be kept.
NetworkSandbox* Find(std::string_view network) {
    int i = IndexOf(network);
    if (i < 0) {
        LogUnknown(network);
        return nullptr;
    }
    return &State().networks[static_cast<std::size_t>(i)];
}

// The member pointer picks which time to set, so both setters share one check. A refused value
// leaves the old one in place.
bool SetSeconds(std::string_view network, double seconds, double NetworkSandbox::*member, const char* what) {
    NetworkSandbox* config = Find(network);
    if (!config) return false;
    if (!ValidSeconds(seconds)) {
        Log::Error("AdSandbox: " + std::string(what) + " of " + std::string(network) +
                   " must be from 0 to 3600 seconds, not " + SecondsText(seconds));
        return false;
    }
    config->*member = seconds;
    return true;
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
    SandboxState& s = State();
    // Changes a copy and hands it to Assign, which needs the old value to see a turn to empty.
    NetworkSandbox config = s.networks[static_cast<std::size_t>(i)];
    config.fills = fills;
    Assign(s, static_cast<std::size_t>(i), config);
    return true;
}

bool AdSandbox::SetLoadDelay(std::string_view network, double seconds) {
    return SetSeconds(network, seconds, &NetworkSandbox::loadDelaySeconds, "the load delay");
}

bool AdSandbox::SetShowSeconds(std::string_view network, double seconds) {
    return SetSeconds(network, seconds, &NetworkSandbox::showSeconds, "the time on screen");
}

bool AdSandbox::SetVideoOutcome(std::string_view network, ShowResult outcome) {
    NetworkSandbox* config = Find(network);
    if (!config) return false;
    config->videoOutcome = outcome;
    return true;
}

bool AdSandbox::Configure(std::string_view network, const NetworkSandbox& config) {
    int i = IndexOf(network);
    if (i < 0) {
        LogUnknown(network);
        return false;
    }
    // Both times are checked before anything is stored, so a bad one leaves the fill and outcome
    // settings as they were too.
    if (!ValidSeconds(config.loadDelaySeconds) || !ValidSeconds(config.showSeconds)) {
        Log::Error("AdSandbox: the times for " + std::string(network) + " must be from 0 to 3600 seconds");
        return false;
    }
    Assign(State(), static_cast<std::size_t>(i), config);
    return true;
}

bool AdSandbox::Fills(std::string_view network) {
    const NetworkSandbox* config = Find(network);
    return config && config->fills;
}

double AdSandbox::LoadDelay(std::string_view network) {
    return Config(network).loadDelaySeconds;
}

ShowResult AdSandbox::VideoOutcome(std::string_view network) {
    return Config(network).videoOutcome;
}

double AdSandbox::ShowSeconds(std::string_view network) {
    return Config(network).showSeconds;
}

NetworkSandbox AdSandbox::Config(std::string_view network) {
    if (const NetworkSandbox* config = Find(network)) return *config;
    NetworkSandbox none;
    none.fills = false;
    return none;
}

// An unknown network gives 0 and, unlike the getters above, logs nothing.
unsigned long AdSandbox::EmptyCount(std::string_view network) {
    int i = IndexOf(network);
    return i < 0 ? 0 : State().emptyCounts[static_cast<std::size_t>(i)];
}

fs::path AdSandbox::FilePath() {
    return Application::persistentDataPath() / FileName();
}

bool AdSandbox::LoadFile(const fs::path& path) {
    // The folder's own file has to be read first. Otherwise the next query would find the folder
    // unread and replace what was just loaded from path.
    SandboxState& s = State();
    return ReadFile(s, path);
}

bool AdSandbox::SaveFile(const fs::path& path) {
    json doc = json::object();
    SandboxState& s = State();
    for (std::size_t i = 0; i < kNetworks.size(); ++i) {
        const NetworkSandbox& c = s.networks[i];
        doc[kNetworks[i]] = {{"fills", c.fills},
                             {"loadDelay", c.loadDelaySeconds},
                             {"videoOutcome", OutcomeName(c.videoOutcome)},
                             {"showSeconds", c.showSeconds}};
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << doc.dump(2) << '\n';
    if (!out) {
        Log::Error("AdSandbox: cannot write " + path.string());
        return false;
    }
    return true;
}

void AdSandbox::Reset() {
    SandboxState& s = RawState();
    // Counts only grow, so an ad loaded before the reset never passes for a fresh one.
    std::vector<unsigned long> counts = s.emptyCounts;
    s = SandboxState{};
    // An ad loaded under count 2 now meets 3 and is dropped, even if the network was filling
    // throughout.
    for (auto& c : counts) ++c;
    s.emptyCounts = counts;
}

}  // namespace engine::adsdk
