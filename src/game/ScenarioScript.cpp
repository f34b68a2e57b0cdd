/*
 * Turns scenario text into a list of checked commands, or into one error message with its line
 * number. Each line goes through Split, which yields words, then through ParseCommand, which finds
 * the row for the command in a table and checks the number of arguments, and last through
 * CheckArguments, which converts the words into the typed fields of the command. CheckArguments
 * indexes the arguments without testing how many there are, so it has to come after that count. A
 * step that fails fills the error string and returns an empty result or false, and Parse then
 * drops the commands read so far.
 */
#include "game/ScenarioScript.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <sstream>

#include "platform/core/FieldCodec.h"
#include "platform/services/Ascii.h"
#include "platform/services/Math.h"

namespace zunk {
namespace {

using Kind = ScenarioCommand::Kind;
// The three bytes of the UTF-8 mark. Left in place they would stick to the first word, and a first
// line of "wait 1" would be refused as an unknown command.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// '\n' is not in the set: getline has already removed it in Parse. In a line handed to SplitWords
// directly it would count as part of a word.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Wider than the engine's blanks: a line read from a file with CRLF ends keeps its '\r'.
std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Splits a line; `end` receives where the meaningful text stops (a comment or the line's end).
std::optional<std::vector<std::string>> Split(std::string_view line, std::string& error, std::size_t& end) {
    std::vector<std::string> words;
    std::size_t i = 0;
    // Stays the whole length unless a comment is met below.
    end = line.size();
    while (i < line.size()) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        // Tested only where a word could begin, so "a#b" is one word, while "a #b" is the word "a"
        // and a comment.
        if (line[i] == '#') {
            end = i;
            break;
        }
        std::string word;
        if (line[i] == '"') {
            // Kept for the message about an open quote. Positions count bytes from 0, and messages
            // add 1.
            std::size_t open = i++;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // A backslash is dropped only before a quote or another backslash. "a\b" keeps its
                // backslash, while in "a\" the last quote is taken as text and the word counts as
                // not closed.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) {
                error = "the quote opened at column " + std::to_string(open + 1) + " is not closed";
                return std::nullopt;
            }
            // Refuses "a"b, which could be meant as one word or two. A '#' may follow directly,
            // because the next round of the outer loop takes it as a comment.
            if (i < line.size() && !IsSpace(line[i]) && line[i] != '#') {
                error = "a quoted text must be followed by a blank (column " + std::to_string(i + 1) + ")";
                return std::nullopt;
            }
        } else {
            while (i < line.size() && !IsSpace(line[i])) {
                if (line[i] == '"') {
                    error = "a quote inside a word (column " + std::to_string(i + 1) +
                            "); quote the whole text instead";
                    return std::nullopt;
                }
                word += line[i++];
            }
        }
        // An empty pair of quotes still adds a word, so "" counts as an argument and a line
        // holding just that is not blank.
        words.push_back(std::move(word));
    }
    return words;
}

// Accepts text only when all of it is one finite number: "1.5" passes, "1.5s" stops before the end
// and fails. from_chars takes no leading '+', so one is removed first. It does read "inf" and
// "nan", which is why isfinite is tested as well.
std::optional<double> ParseNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string Quoted(std::string_view text) {
    return "\"" + engine::ascii::Printable(text) + "\"";
}

// One row of the command tables. The argument limits are inclusive and count the words after the
// name, or after "expect NAME" for a check; usage is what the user sees when the count is wrong.
struct Form {
    const char* name;
    Kind kind;
    int minArgs;
    int maxArgs;
    const char* usage;
};

// KeyState and ClockAdvance have no row, because CheckArguments switches to them from "key" and
// "clock". The minimum in a row must cover every index CheckArguments reads for that kind:
// "pointer" reads a[2], so it needs 3.
constexpr Form kCommands[] = {
    {"wait", Kind::Wait, 1, 1, "wait SECONDS"},
    {"frames", Kind::Frames, 1, 1, "frames N"},
    {"load", Kind::Load, 1, 1, "load SCENE"},
    {"call", Kind::Call, 1, 2, "call TYPE.METHOD [ARG]"},
    {"click", Kind::Click, 1, 1, "click OBJECT"},
    {"key", Kind::Key, 1, 2, "key KEY, key down KEY or key up KEY"},
    {"pointer", Kind::Pointer, 3, 3, "pointer down|up|move X Y"},
    {"screen", Kind::Screen, 2, 2, "screen WIDTH HEIGHT"},
    {"seed", Kind::Seed, 1, 1, "seed N"},
    {"quit", Kind::Quit, 0, 0, "quit"},
    {"axis", Kind::Axis, 2, 2, "axis NAME VALUE|off"},
    {"restart", Kind::Restart, 0, 0, "restart"},
    {"clock", Kind::ClockSet, 1, 1, "clock \"YYYY-MM-DD HH:MM:SS\" or clock +HOURSh"},
    {"pref", Kind::Pref, 3, 3, "pref int|float|text KEY VALUE"},
    {"ads", Kind::Ads, 2, 3,
     "ads NETWORK ready|empty, ads NETWORK delay SECONDS or ads NETWORK video finished|skipped|failed"},
    {"autopilot", Kind::Autopilot, 1, 1, "autopilot on|off"},
    {"screenshot", Kind::Screenshot, 1, 1, "screenshot FILE"},
};

// A table of its own lets "pref" and "quit" be both an action and a check. ParseCommand spells
// these names out in two messages, which have to be kept in step with the rows.
constexpr Form kChecks[] = {
    {"scene", Kind::ExpectScene, 1, 1, "expect scene NAME"},
    {"pref", Kind::ExpectPref, 2, 2, "expect pref KEY VALUE|absent"},
    {"field", Kind::ExpectField, 2, 2, "expect field TYPE.FIELD VALUE"},
    {"active", Kind::ExpectActive, 2, 2, "expect active OBJECT true|false"},
    {"text", Kind::ExpectText, 2, 2, "expect text OBJECT \"TEXT\""},
    {"log", Kind::ExpectLog, 1, 1, "expect log \"TEXT\""},
    {"timescale", Kind::ExpectTimescale, 1, 1, "expect timescale VALUE"},
    {"quit", Kind::ExpectQuit, 0, 0, "expect quit"},
};

// "Type.Member", both parts present.
bool SplitDotted(const std::string& text, std::string& type, std::string& member) {
    // Cuts at the first dot and refuses a second one. "A.B.C" has already stored "A" and "B.C"
    // when false comes back, so callers must test the result before using the parts.
    auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return false;
    type = text.substr(0, dot);
    member = text.substr(dot + 1);
    return member.find('.') == std::string::npos;
}

// Expects the kind to be set and the argument count to fit its row. It may change the kind and
// reshape the arguments. After false the command can be half filled, and ParseCommand throws it
// away.
bool CheckArguments(ScenarioCommand& c, std::string& error) {
    auto& a = c.args;
    switch (c.kind) {
        case Kind::Wait: {
            auto seconds = ParseNumber(a[0]);
            if (!seconds || *seconds < 0.0) {
                error = "wait needs a number of seconds (0 or more), not " + Quoted(a[0]);
                return false;
            }
            c.number = *seconds;
            return true;
        }
        case Kind::Frames: {
            int frames = 0;
            if (!engine::FieldCodec<int>::FromText(a[0], frames) || frames < 0) {
                error = "frames needs a whole number of frames (0 or more), not " + Quoted(a[0]);
                return false;
            }
            c.count = frames;
            return true;
        }
        case Kind::Load:
        case Kind::Click:
        case Kind::Screenshot:
            // An empty word gets this far only when the script wrote "", since the count check has
            // already refused a missing one.
            if (a[0].empty()) {
                error = std::string(c.kind == Kind::Load    ? "load needs a scene name"
                                    : c.kind == Kind::Click ? "click needs an object name"
                                                            : "screenshot needs a file name");
                return false;
            }
            return true;
        case Kind::Call: {
            std::string type, method;
            if (!SplitDotted(a[0], type, method)) {
                error = "call needs TYPE.METHOD, not " + Quoted(a[0]);
                return false;
            }
            // The dotted name becomes two arguments and the optional one moves up: {"Shop.Open",
            // "5"} turns into {"Shop", "Open", "5"}. Whoever runs the command finds the argument
            // at index 2, if there is one.
            a[0] = type;
            a.insert(a.begin() + 1, method);
            return true;
        }
        case Kind::Key:
            // "key Down" presses the down arrow; "key down X" holds X until "key up X".
            if (a.size() == 2) {
                if (a[0] != "down" && a[0] != "up") {
                    error = "key needs down or up before the key, not " + Quoted(a[0]);
                    return false;
                }
                c.kind = Kind::KeyState;
                c.flag = a[0] == "down";
            }
            // The key is the last word in both forms. KeyCode::None is the sign of an unknown
            // name, so it cannot be asked for.
            c.key = engine::KeyFromName(a.back());
            if (c.key == engine::KeyCode::None) {
                error = "unknown key " + Quoted(a.back());
                return false;
            }
            return true;
        case Kind::Pointer: {
            if (a[0] != "down" && a[0] != "up" && a[0] != "move") {
                error = "pointer needs down, up or move, not " + Quoted(a[0]);
                return false;
            }
            // Far outside any screen is a typing mistake, not a place.
            constexpr float kFar = 100000.0f;
            // Both coordinates are parsed before the loop, which then walks a[1] and a[2] so that
            // the message can quote the one at fault. Negative values down to -100000 pass.
            auto x = engine::ParseFloat(a[1]), y = engine::ParseFloat(a[2]);
            for (std::size_t i = 1; i <= 2; ++i) {
                auto v = i == 1 ? x : y;
                if (!v || std::fabs(*v) > kFar) {
                    error = "pointer needs X and Y in units of the 1280x720 reference screen, not " +
                            Quoted(a[i]);
                    return false;
                }
            }
            c.point = {*x, *y};
            return true;
        }
        case Kind::Screen: {
            constexpr int kMaxSide = 16384;
            // Lets one loop check and fill width and height, with both ends of the range allowed.
            // The numbers go straight into the command, which is dropped if either one is refused.
            int* sides[] = {&c.width, &c.height};
            for (std::size_t i = 0; i < 2; ++i) {
                if (!engine::FieldCodec<int>::FromText(a[i], *sides[i]) || *sides[i] < 1 ||
                    *sides[i] > kMaxSide) {
                    error = "screen needs a width and a height in pixels, 1 to 16384, not " + Quoted(a[i]);
                    return false;
                }
            }
            return true;
        }
        case Kind::Seed: {
            const std::string& text = a[0];
            // Parsing into an unsigned 32-bit field does the range check: 4294967296 is reported
            // as out of range, and a sign in front, as in "-1" or "+1", is no match at all.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), c.seed);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
                error = "seed needs a whole number from 0 to 4294967295, not " + Quoted(text);
                return false;
            }
            return true;
        }
        case Kind::Axis:
            // "off" leaves number at 0, the same as "axis NAME 0", so the two can be told apart
            // only by a[1]. The axis name itself is not checked here.
            if (a[1] != "off") {
                auto value = engine::ParseFloat(a[1]);
                if (!value || *value < -1.0f || *value > 1.0f) {
                    error = "axis needs a value from -1 to 1 or off, not " + Quoted(a[1]);
                    return false;
                }
                c.number = *value;
            }
            return true;
        case Kind::ClockSet: {
            // Tried first, and it cannot swallow a date, as an advance must begin with a sign and
            // end in 'h'. "+0h" still counts as an advance, because the test is whether a value is
            // there, not whether it is zero.
            if (auto hours = ScenarioScript::ParseHours(a[0])) {
                c.kind = Kind::ClockAdvance;
                c.number = *hours;
                return true;
            }
            auto time = engine::DateTime::TryParse(a[0]);
            if (!time) {
                error = "clock needs \"YYYY-MM-DD HH:MM:SS\" or +HOURSh, not " + Quoted(a[0]);
                return false;
            }
            c.time = *time;
            return true;
        }
        case Kind::Pref: {
            // Only checks that the value fits its type. The type, key and value stay as text in
            // the arguments and no typed field is filled. A text value may be empty, but the key
            // may not.
            const std::string& type = a[0];
            if (a[1].empty()) {
                error = "pref needs a key";
                return false;
            }
            if (type == "int") {
                int value = 0;
                if (!engine::FieldCodec<int>::FromText(a[2], value)) {
                    error = "pref int needs a whole number, not " + Quoted(a[2]);
                    return false;
                }
            } else if (type == "float") {
                if (!engine::ParseFloat(a[2])) {
                    error = "pref float needs a number, not " + Quoted(a[2]);
                    return false;
                }
            } else if (type != "text") {
                error = "pref needs int, float or text, not " + Quoted(type);
                return false;
            }
            return true;
        }
        case Kind::Ads:
            // The table allows two or three arguments for all forms, so each form tests its own
            // size. "ads NET ready 5" and "ads NET delay" both match none of them and end at the
            // last message.
            if ((a[1] == "ready" || a[1] == "empty") && a.size() == 2) {
                c.flag = a[1] == "ready";
                return true;
            }
            if (a[1] == "delay" && a.size() == 3) {
                auto seconds = engine::ParseFloat(a[2]);
                if (!seconds || *seconds < 0.0f) {
                    error = "ads delay needs seconds, not " + Quoted(a[2]);
                    return false;
                }
                c.number = *seconds;
                return true;
            }
            if (a[1] == "video" && a.size() == 3) {
                if (a[2] != "finished" && a[2] != "skipped" && a[2] != "failed") {
                    error = "ads video needs finished, skipped or failed, not " + Quoted(a[2]);
                    return false;
                }
                // The outcome is left as a word in a[2]; no field of the command holds it.
                return true;
            }
            error = "ads needs ready, empty, delay SECONDS or video OUTCOME, not " + Quoted(a[1]);
            return false;
        case Kind::Autopilot:
            if (a[0] != "on" && a[0] != "off") {
                error = "autopilot needs on or off, not " + Quoted(a[0]);
                return false;
            }
            c.flag = a[0] == "on";
            return true;
        case Kind::ExpectField: {
            std::string type, field;
            if (!SplitDotted(a[0], type, field)) {
                error = "expect field needs TYPE.FIELD, not " + Quoted(a[0]);
                return false;
            }
            // Same reshaping as for "call": the expected value ends up at index 2, behind the type
            // and the field.
            a[0] = type;
            a.insert(a.begin() + 1, field);
            return true;
        }
        case Kind::ExpectActive:
            if (a[1] != "true" && a[1] != "false") {
                error = "expect active needs true or false, not " + Quoted(a[1]);
                return false;
            }
            c.flag = a[1] == "true";
            return true;
        case Kind::ExpectTimescale: {
            auto scale = ParseNumber(a[0]);
            if (!scale) {
                error = "expect timescale needs a number, not " + Quoted(a[0]);
                return false;
            }
            c.number = *scale;
            return true;
        }
        // Kinds whose words need no more than the count check, such as "restart" or "expect log".
        // A new kind with rules for its arguments needs a case above, or it is accepted with
        // whatever words it has.
        default:
            return true;
    }
}

}  // namespace

std::optional<std::vector<std::string>> ScenarioScript::SplitWords(std::string_view line,
                                                                   std::string& error) {
    // Split has to be given a place for the comment position, which matters only to Parse.
    std::size_t end = 0;
    return Split(line, error, end);
}

// Three characters are the least that can hold a sign, a digit and the 'h'. The sign is taken off
// and put back at the end: "-0.5h" parses "0.5" and returns -0.5.
std::optional<double> ScenarioScript::ParseHours(std::string_view text) {
    if (text.size() < 3 || (text.front() != '+' && text.front() != '-') ||
        (text.back() != 'h' && text.back() != 'H'))
        return std::nullopt;
    bool back = text.front() == '-';
    auto hours = ParseNumber(text.substr(1, text.size() - 2));
    // Refuses a second sign. The inner text of "+-3h" is "-3", which ParseNumber would accept.
    if (!hours || text[1] == '+' || text[1] == '-') return std::nullopt;
    return back ? -*hours : *hours;
}

std::optional<ScenarioCommand> ScenarioScript::ParseCommand(std::vector<std::string> words,
                                                            std::string& error) {
    if (words.empty()) {
        error = "empty command";
        return std::nullopt;
    }
    const Form* form = nullptr;
    // How many leading words name the command: one, or two for "expect NAME".
    std::size_t skip = 1;
    if (words[0] == "expect") {
        if (words.size() < 2) {
            error = "expect needs a check: scene, pref, field, active, text, log, timescale or quit";
            return std::nullopt;
        }
        // Names are unique within a table, so running on after a match changes nothing. The match
        // is exact, capitals included.
        for (const Form& f : kChecks)
            if (words[1] == f.name) form = &f;
        if (!form) {
            error = "unknown check " + Quoted(words[1]) +
                    " (scene, pref, field, active, text, log, timescale or quit)";
            return std::nullopt;
        }
        skip = 2;
    } else {
        for (const Form& f : kCommands)
            if (words[0] == f.name) form = &f;
        if (!form) {
            error = "unknown command " + Quoted(words[0]);
            return std::nullopt;
        }
    }
    ScenarioCommand command;
    command.kind = form->kind;
    // Moves the strings out of words, so words must not be read after this. form points into a
    // constant table and stays valid.
    command.args.assign(std::make_move_iterator(words.begin() + static_cast<std::ptrdiff_t>(skip)),
                        std::make_move_iterator(words.end()));
    // Must come before CheckArguments. "wait" alone gives n = 0 against a minimum of 1, and the
    // message ends in "wait SECONDS".
    int n = static_cast<int>(command.args.size());
    if (n < form->minArgs || n > form->maxArgs) {
        error = std::string(n < form->minArgs ? "too few" : "too many") + " arguments; the form is " +
                form->usage;
        return std::nullopt;
    }
    if (!CheckArguments(command, error)) return std::nullopt;
    return command;
}

ScenarioScript ScenarioScript::Parse(std::istream& in) {
    ScenarioScript script;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, so the number in an error is the one an editor
        // shows.
        ++number;
        if (number == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
        std::string error;
        std::size_t end = 0;
        auto words = Split(line, error, end);
        // Skips lines with no words. A failed Split has no list at all, so it passes this test and
        // reaches the error branch with its message set.
        if (words && words->empty()) continue;
        std::optional<ScenarioCommand> command;
        if (words) command = ParseCommand(std::move(*words), error);
        if (!command) {
            script.errorLine = number;
            script.error = error;
            // One bad line empties the script, so a caller never gets the part before it. ok()
            // looks at the error text, so every failure has to set a message.
            script.commands.clear();
            return script;
        }
        command->line = number;
        std::string_view source(line);
        // Cutting at end rather than at the first '#' keeps one inside quotes: load "A#1"  # go
        // becomes load "A#1" once the trailing blanks are trimmed.
        source = source.substr(0, end);
        command->source = std::string(TrimSpace(source));
        script.commands.push_back(std::move(*command));
    }
    // Input without commands ends here too, as a script that is ok and empty.
    return script;
}

ScenarioScript ScenarioScript::Parse(std::string_view text) {
    std::istringstream in{std::string(text)};
    return Parse(in);
}

}  // namespace zunk
