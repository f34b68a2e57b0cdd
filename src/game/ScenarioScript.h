#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/DateTime.h"
#include "platform/services/Input.h"

namespace zunk {

// One line of a scenario, checked and parsed before anything runs.
struct ScenarioCommand {
    enum class Kind {
        Wait,
        Frames,
        Load,
        Call,
        Click,
        Key,
        KeyState,
        Axis,
        Pointer,
        Screen,
        Seed,
        Quit,
        Restart,
        ClockSet,
        ClockAdvance,
        Pref,
        Ads,
        Autopilot,
        Screenshot,
        ExpectScene,
        ExpectPref,
        ExpectField,
        ExpectActive,
        ExpectText,
        ExpectLog,
        ExpectTimescale,
        ExpectQuit,
    };

    Kind kind = Kind::Wait;
    int line = 0;
    std::string source;             // the line as written, without its comment
    std::vector<std::string> args;  // the words after the command (after "expect NAME" for checks)
    double number = 0.0;            // wait seconds, clock hours, expected time scale
    int count = 0;                  // frames
    bool flag = false;              // ads ready, autopilot on, expect active true, key down
    engine::KeyCode key = engine::KeyCode::None;
    engine::Vector2 point;      // pointer X Y, in the 1280x720 reference canvas
    int width = 0, height = 0;  // screen W H
    std::uint32_t seed = 0;
    engine::DateTime time;  // clock "YYYY-MM-DD HH:MM:SS"

    bool isCheck() const { return kind >= Kind::ExpectScene; }
};

// A scenario script: one command per line, '#' starts a comment, words are separated by blanks,
// and a double-quoted word may hold blanks (\" and \\ inside quotes stand for " and \). A UTF-8
// byte-order mark before the first line, as some editors write, is skipped.
class ScenarioScript {
public:
    std::vector<ScenarioCommand> commands;
    // The first problem found, with its line number; the script does not run then.
    int errorLine = 0;
    std::string error;
    bool ok() const { return error.empty(); }

    static ScenarioScript Parse(std::istream& in);
    static ScenarioScript Parse(std::string_view text);

    // The words of one line, quotes removed, comment dropped; nullopt with `error` set when a
    // quote is left open or is glued to other text.
    static std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string& error);
    // One split line as a command; nullopt with `error` set when the command or its arguments
    // are not understood.
    static std::optional<ScenarioCommand> ParseCommand(std::vector<std::string> words, std::string& error);
    // "+3h", "-0.5h": the hours of a clock advance.
    static std::optional<double> ParseHours(std::string_view text);
};

}  // namespace zunk
