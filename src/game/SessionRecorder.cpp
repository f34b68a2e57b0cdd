/*
 * Writes a running session as a scenario script that ends in checks of the state it reached. Start
 * writes the head, which rebuilds the starting conditions, and begins listening to the pointer.
 * Pointer events and notes then gather in between_ until OnFrame writes them, with changes of
 * screen, keys and axes, ahead of the frame that sees them. Frames without changes are only
 * counted and come out as one "frames" line. Finish writes what is still waiting and then the
 * checks; events before Start or after Finish are ignored.
 */
#include "game/SessionRecorder.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <ostream>
#include <variant>

#include "frame/Wallet.h"
#include "game/LaunchOptions.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Application.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/services/Screen.h"
#include "platform/ui/EventSystem.h"

namespace zunk {
namespace {

// OnFrame pairs these with axes_ by index, so there must be a name for each entry of axes_.
constexpr const char* kAxes[] = {"Horizontal", "Vertical"};

// Checked at the end whatever the session did: the wallet and how far the player has come.
constexpr const char* kProgressKeys[] = {
    Wallet::kCoins,  Wallet::kDiamonds,    "UnlockedLevelsCount",
    "SelectedLevel", "SelectedVehicleNum", "SelectedCharacter",
};

// The result has to be one of the three words that "ads NETWORK video" accepts when the script is
// parsed.
const char* OutcomeName(engine::adsdk::ShowResult outcome) {
    using engine::adsdk::ShowResult;
    return outcome == ShowResult::Finished  ? "finished"
           : outcome == ShowResult::Skipped ? "skipped"
                                            : "failed";
}

// Between quotes, as a script reads it back: \" and \\ stand for " and \.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// Scripts are read line by line and have no escape for a line break, so a text holding one cannot
// be written even between quotes.
bool HasLineBreak(std::string_view text) {
    return text.find('\n') != std::string_view::npos;
}

// The value as a script writes it after the key, or nothing when a script line cannot hold it.
std::optional<std::string> ValueText(const engine::PrefValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        // Infinity and NaN count as values a line cannot hold; the callers then write a comment
        // instead.
        if (!std::isfinite(*f)) return std::nullopt;
        return SessionRecorder::FloatText(*f);
    }
    // Whatever is neither int nor float is taken to be a string. std::get would throw for any
    // other alternative.
    const std::string& text = std::get<std::string>(value);
    if (HasLineBreak(text)) return std::nullopt;
    return Quoted(text);
}

// These are the type words of the "pref" command, so they must match what ScenarioScript accepts.
const char* KindName(const engine::PrefValue& value) {
    return std::holds_alternative<std::int32_t>(value) ? "int"
           : std::holds_alternative<float>(value)      ? "float"
                                                       : "text";
}

std::string PointText(engine::Vector2 p) {
    return SessionRecorder::FloatText(p.x) + " " + SessionRecorder::FloatText(p.y);
}

}  // namespace

// Returns null with error set when the file cannot be used. Otherwise the recorder owns the
// stream, and nothing is written until Start.
std::unique_ptr<SessionRecorder> SessionRecorder::Open(const std::filesystem::path& file,
                                                       std::string& error) {
    const std::string where = "cannot write the recording " + file.string() + ": ";
    std::error_code ec;
    // A FIFO would hold the game at its first line; a folder cannot take one.
    if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
        error = where + "it is not a regular file";
        return nullptr;
    }
    // Opening empties the file, so an earlier recording of that name is gone even if Start is
    // never called.
    auto stream = std::make_unique<std::ofstream>(file, std::ios::out | std::ios::trunc);
    if (!stream->is_open()) {
        // errno is read at once, since later library calls may overwrite it.
        error = where + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<SessionRecorder> recorder(new SessionRecorder(*stream));
    // Moves the ownership and not the stream itself, so the reference the recorder was built with
    // stays valid.
    recorder->file_ = std::move(stream);
    return recorder;
}

// A stream cannot be copied: out_ refers to the caller's, which has to outlive the recorder.
SessionRecorder::SessionRecorder(std::ostream& out) : out_(out) {}

SessionRecorder::~SessionRecorder() {
    // The listener set in Start captures this and would otherwise call into a destroyed object. A
    // recorder that never started leaves the listener of others alone.
    if (started_) engine::EventSystem::SetPointerListener({});
}

// Quotes a word only if it would not survive splitting as it stands: Coins stays bare, Level 1
// becomes "Level 1". An empty text needs its quotes, or the argument would vanish and the count
// would be wrong.
std::string SessionRecorder::Word(std::string_view text) {
    bool plain = !text.empty();
    // The cast to unsigned char matters where char is signed: bytes of non-ASCII letters would be
    // negative there and be taken for control characters.
    for (char c : text)
        if (c == ' ' || c == '\t' || c == '"' || c == '#' || c == '\\' ||
            static_cast<unsigned char>(c) < 0x20)
            plain = false;
    return plain ? std::string(text) : Quoted(text);
}

// to_chars gives the shortest text that reads back as the same float, such as "0.1" for 0.1f, and
// does not depend on the locale. That text fits well within 32 characters.
std::string SessionRecorder::FloatText(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : "0";
}

void SessionRecorder::Write(const std::string& line) {
    // After the first failure nothing more is written, so the error is logged once and the file
    // has no gap in its middle.
    if (writeFailed_) return;
    // Flushed line by line: a game killed mid-session leaves a script that runs up to here.
    out_ << line << '\n' << std::flush;
    if (!out_) {
        writeFailed_ = true;
        engine::Log::Error(
            "SessionRecorder: the recording could not be written on (disk full?); it stops here");
    }
}

// Has to run before the lines of a new event are written, as the counted frames were played before
// it. With none pending it writes nothing.
void SessionRecorder::WriteFrames() {
    if (pendingFrames_ > 0) Write("frames " + std::to_string(pendingFrames_));
    pendingFrames_ = 0;
}

void SessionRecorder::Start(std::uint32_t seed) {
    if (started_) return;
    started_ = true;
    // The session's clock runs on its frames from here, as the replay's does.
    engine::Clock::Set(engine::Clock::Now());
    screenWidth_ = engine::Screen::width();
    screenHeight_ = engine::Screen::height();
    // Used twice: WriteHead stores these values in the script, and Finish compares against them to
    // find what the session changed.
    startValues_ = engine::PlayerPrefs::AllValues();
    WriteHead(seed);
    engine::EventSystem::SetPointerListener(
        [this](engine::EventSystem::PointerPhase phase, engine::Vector2 at) {
            PointerEvent(static_cast<int>(phase), at);
        });
}

void SessionRecorder::WriteHead(std::uint32_t seed) {
    const LaunchOptions& options = LaunchOptions::Current();
    Write("# A session recorded by zunkdrive --record; zunkdrive --script FILE plays it again.");
    Write("# The head puts a fresh data folder where the session started.");
    if (!options.adServerUrl.empty())
        Write("# Recorded against the ad server " + options.adServerUrl +
              ": replay with the same --ad-server, or the ads may differ.");
    Write("seed " + std::to_string(seed));
    Write("clock \"" + engine::Clock::Now().ToString() + "\"");
    if (screenWidth_ != engine::Screen::kDefaultWidth || screenHeight_ != engine::Screen::kDefaultHeight)
        Write("screen " + std::to_string(screenWidth_) + " " + std::to_string(screenHeight_));
    using engine::adsdk::AdSandbox;
    // A default-built configuration is the baseline. Only settings that differ from it get a line,
    // so an untouched network leaves no trace in the head.
    const engine::adsdk::NetworkSandbox standard;
    for (const std::string& network : AdSandbox::Networks()) {
        const engine::adsdk::NetworkSandbox now = AdSandbox::Config(network);
        if (now.fills != standard.fills) Write("ads " + network + (now.fills ? " ready" : " empty"));
        if (now.loadDelaySeconds != standard.loadDelaySeconds)
            Write("ads " + network + " delay " + FloatText(static_cast<float>(now.loadDelaySeconds)));
        if (now.videoOutcome != standard.videoOutcome)
            Write("ads " + network + " video " + OutcomeName(now.videoOutcome));
        // No command sets this time, so it is passed on to the reader as a comment.
        if (now.showSeconds != standard.showSeconds)
            Write("# " + network + " keeps an ad up " + FloatText(static_cast<float>(now.showSeconds)) +
                  " s (ad_sandbox.json); a script cannot set that");
    }
    for (const auto& [key, value] : startValues_) {
        auto text = ValueText(value);
        // A key or value that does not fit on a line becomes a comment, and a replay starts
        // without that entry.
        if (key.empty() || HasLineBreak(key) || !text) {
            Write("# a stored " + std::string(KindName(value)) +
                  " a script line cannot hold is left out: " + engine::QuoteForLog(key, 80));
            continue;
        }
        Write("pref " + std::string(KindName(value)) + " " + Word(key) + " " + *text);
    }
    // The stored values and the seed take effect as at a start.
    Write("restart");
    // Comes after "restart" because a restart returns autopilot to the launch's own choice and
    // would undo it.
    if (options.autopilot) Write("autopilot on");
    Write("# The session.");
}

void SessionRecorder::PointerEvent(int phase, engine::Vector2 point) {
    // While pointerMuted_ is set, pointer events are dropped, not put off.
    if (!started_ || finished_ || pointerMuted_) return;
    using Phase = engine::EventSystem::PointerPhase;
    const auto kind = static_cast<Phase>(phase);
    const std::string move = "pointer move ";
    // Moves between two frames with nothing else between them end where the last one does.
    if (kind == Phase::Move && !between_.empty() && between_.back().starts_with(move)) between_.pop_back();
    const char* name = kind == Phase::Down ? "pointer down "
                       : kind == Phase::Up ? "pointer up "
                                           : "pointer move ";
    between_.push_back(name + PointText(point));
}

// The line is written as given, so the caller must pass a valid script line. It keeps its place
// among the pointer events of the same gap.
void SessionRecorder::Note(std::string line) {
    if (!started_ || finished_) return;
    between_.push_back(std::move(line));
}

void SessionRecorder::Restarted() {
    if (!started_ || finished_) return;
    // Forgets what was held, so a key or axis still in use at the next frame counts as a change
    // and is written again after the restart.
    held_.fill(false);
    axes_.fill({});
    // A restart goes back to the launch's own choice.
    if (LaunchOptions::Current().autopilot) between_.push_back("autopilot on");
}

void SessionRecorder::WindowClosed() {
    Note("quit");
}

void SessionRecorder::WindowClosedAfterFrame() {
    if (!started_ || finished_) return;
    // No frame reads the quit until it ends, so asking before the frame is the same.
    if (pendingFrames_ > 0) --pendingFrames_;
    WriteFrames();
    Write("quit");
    pendingFrames_ = 1;
}

void SessionRecorder::OnFrame() {
    if (!started_ || finished_) return;
    // Collects the lines of this frame in the order they will replay: screen size, the events
    // since the last frame, keys, then axes.
    std::vector<std::string> lines;
    const int width = engine::Screen::width(), height = engine::Screen::height();
    if (width != screenWidth_ || height != screenHeight_) {
        screenWidth_ = width;
        screenHeight_ = height;
        lines.push_back("screen " + std::to_string(width) + " " + std::to_string(height));
    }
    lines.insert(lines.end(), std::make_move_iterator(between_.begin()),
                 std::make_move_iterator(between_.end()));
    between_.clear();
    for (int k = 1; k < engine::kKeyCodeCount; ++k) {
        const auto key = static_cast<engine::KeyCode>(k);
        const bool down = engine::Input::GetKey(key);
        // Only a change against held_ makes a line, so a key held for many frames gives one "key
        // down" and later one "key up".
        if (down == held_[static_cast<std::size_t>(k)]) continue;
        held_[static_cast<std::size_t>(k)] = down;
        lines.push_back(std::string(down ? "key down " : "key up ") + std::string(engine::KeyName(key)));
    }
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        const char* axis = kAxes[i];
        AxisSeen now;
        // A device axis resting at exactly 0 counts as not set, so letting go of it is written as
        // "off" and not as a value.
        now.set =
            engine::Input::GetAxisOverride(axis).has_value() || engine::Input::GetDeviceAxis(axis) != 0.0f;
        now.value = engine::Input::GetAxisRaw(axis);
        AxisSeen& was = axes_[i];
        // Compares the texts that would be written, so a line appears only when it would say
        // something new.
        if (now.set && (!was.set || FloatText(now.value) != FloatText(was.value)))
            lines.push_back(std::string("axis ") + axis + " " + FloatText(now.value));
        else if (!now.set && was.set)
            lines.push_back(std::string("axis ") + axis + " off");
        was = now;
    }
    if (lines.empty()) {
        // Ten quiet frames, one with a key press and three more quiet ones come out as "frames
        // 10", the key line and "frames 4".
        ++pendingFrames_;
        return;
    }
    WriteFrames();
    for (const std::string& line : lines) Write(line);
    pendingFrames_ = 1;  // this frame, played after its lines
}

// A null value means the key is not stored at the end and is checked as "absent".
void SessionRecorder::WriteCheck(const std::string& key, const engine::PlayerPrefs::KeyValue* now) {
    if (!now) {
        Write("expect pref " + Word(key) + " absent");
        return;
    }
    auto text = ValueText(now->value);
    if (!text || key.empty() || HasLineBreak(key)) {
        Write("# not checked, as a script line cannot hold it: " + engine::QuoteForLog(key, 80));
        return;
    }
    Write("expect pref " + Word(key) + " " + *text);
}

void SessionRecorder::Finish(bool gameRunning) {
    if (!started_ || finished_) return;
    // Counted frames come first, then events that no frame has seen yet.
    WriteFrames();
    for (const std::string& line : between_) Write(line);
    between_.clear();
    finished_ = true;
    engine::EventSystem::SetPointerListener({});
    Write("# The state the session reached.");
    if (gameRunning)
        Write("expect scene " + Word(engine::SceneManager::GetActiveSceneName()));
    else
        Write("expect quit");
    const std::vector<engine::PlayerPrefs::KeyValue> end = engine::PlayerPrefs::AllValues();
    auto find = [](const std::vector<engine::PlayerPrefs::KeyValue>& values,
                   const std::string& key) -> const engine::PlayerPrefs::KeyValue* {
        // The binary search needs both lists sorted by key. Unsorted values would make it miss
        // entries and report them as absent.
        auto it = std::lower_bound(
            values.begin(), values.end(), key,
            [](const engine::PlayerPrefs::KeyValue& v, const std::string& k) { return v.key < k; });
        return it != values.end() && it->key == key ? &*it : nullptr;
    };
    std::vector<std::string> keys(std::begin(kProgressKeys), std::end(kProgressKeys));
    // These are checked even if they did not change, or if they are not stored at all.
    for (const std::string& key : keys) WriteCheck(key, find(end, key));
    // Then everything else the session wrote or took away, in key order.
    auto progress = [&keys](const std::string& key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    for (const auto& value : end) {
        const auto* before = find(startValues_, value.key);
        // Leaves out keys already checked above and values equal to those at the start. A new key
        // has no earlier value and is checked.
        if (progress(value.key) || (before && before->value == value.value)) continue;
        WriteCheck(value.key, &value);
    }
    // What was stored at the start and is gone now gets an "absent" check.
    for (const auto& value : startValues_)
        if (!progress(value.key) && !find(end, value.key)) WriteCheck(value.key, nullptr);
}

}  // namespace zunk
