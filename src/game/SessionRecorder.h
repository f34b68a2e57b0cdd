#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Input.h"

namespace zunk {

// Writes a session down as a scenario script while it is played, so `--script` plays it again
// frame for frame: a head that puts a fresh data folder where the session started (seed, clock,
// screen size, the ad sandbox, every stored preference, then a restart), the input as the frames
// saw it (keys held and let go, the axes where more than the keys move them, the pointer as the
// interface received it) with the frames between, the script lines that changed the game, and at
// the end the checks of the state reached. Each line is written whole and flushed, so the file of
// a killed game still reads up to its last line.
//
// The input is read after each frame's step (what that frame consumed) and written before it;
// the pointer and script lines arrive between frames and go before the next one.
class SessionRecorder {
public:
    // Creates or empties `file`; null, with `error` saying why, when it cannot be written.
    static std::unique_ptr<SessionRecorder> Open(const std::filesystem::path& file, std::string& error);
    explicit SessionRecorder(std::ostream& out);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Once the app has booted and before its first frame: writes the head and pins the clock to
    // the whole second it shows, from where it runs on with the frames (as a script's clock does).
    void Start(std::uint32_t seed);
    // After every frame's step.
    void OnFrame();
    // A script line carried out between frames that the recording repeats as written.
    void Note(std::string line);
    // After a restart: nothing is held any more, as in the replay's restart.
    void Restarted();
    // While a noted line runs, the pointer events it causes are its own, not the player's.
    void SetPointerMuted(bool muted) { pointerMuted_ = muted; }
    // The window was closed between frames: the game quits at the end of the next one.
    void WindowClosed();
    // The window was closed right after the frame just seen, which the game quits after.
    void WindowClosedAfterFrame();
    // The end of the session: the frames still to play, then the checks of the state reached (the
    // scene, or that the game has quit; the wallet, the progress keys and every key the session
    // changed).
    void Finish(bool gameRunning);

    // A line could not be written (a full disk): the recording stops there, the game goes on.
    bool writeFailed() const { return writeFailed_; }

    // A text as one word of a script line: quoted when it has blanks, quotes or a '#'.
    static std::string Word(std::string_view text);
    // A float as the shortest text that reads back to the same bits ("-0" included).
    static std::string FloatText(float value);

private:
    void Write(const std::string& line);
    void WriteFrames();
    void PointerEvent(int phase, engine::Vector2 point);
    void WriteHead(std::uint32_t seed);
    void WriteCheck(const std::string& key, const engine::PlayerPrefs::KeyValue* now);

    std::unique_ptr<std::ofstream> file_;
    std::ostream& out_;
    bool started_ = false;
    bool finished_ = false;
    bool writeFailed_ = false;
    bool pointerMuted_ = false;
    int pendingFrames_ = 0;
    std::vector<std::string> between_;  // lines for before the next frame
    std::array<bool, engine::kKeyCodeCount> held_{};
    struct AxisSeen {
        bool set = false;  // an override or a device moves it beyond the keys
        float value = 0.0f;
    };
    std::array<AxisSeen, 2> axes_{};
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    std::vector<engine::PlayerPrefs::KeyValue> startValues_;
};

}  // namespace zunk
