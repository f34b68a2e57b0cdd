/*
 * Pins down how scenario text becomes commands: splitting one line into words, parsing whole
 * scripts, and refusing bad input with an exact message and line number. The tests hand literal
 * text to static functions of ScenarioScript and inspect what comes back, so no test depends on
 * another. Most are tables walked by a loop, with SCOPED_TRACE naming the row that failed, so a
 * new case is usually just a new row. Messages are compared whole, so rewording one in the parser
 * means changing its rows here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ScenarioScript.h"

namespace {

using zunk::ScenarioCommand;
using zunk::ScenarioScript;
using Kind = ScenarioCommand::Kind;
using Words = std::vector<std::string>;

// One row for the word splitter. When `error` is set, `words` is left empty and is not compared.
struct SplitCase {
    const char* line;
    Words words;
    const char* error;  // null: the line splits into `words`
};

// A # opens a comment at the start of a line, after a blank or right after a closing quote. Inside
// a quoted text, or in the middle of a word as in Score#2, it is an ordinary character. A
// backslash in quotes escapes a quote or another backslash; before the p of C:\path it stays as
// written.
TEST(ScenarioScriptTest, SplitsWordsQuotesAndComments) {
    // Columns in the messages count from 1. In `expect text Label "open` the first three words and
    // their blanks fill columns 1 to 18, so the quote is at 19. In the row ending `"a"b` the
    // column is that of the stray b, 22, not that of the closing quote at 21.
    const SplitCase cases[] = {
        {"wait 1.5", {"wait", "1.5"}, nullptr},
        {"  expect\ttext   Label \"Hello world\"  ", {"expect", "text", "Label", "Hello world"}, nullptr},
        {R"(expect log "say \"hi\" \\ ok")", {"expect", "log", R"(say "hi" \ ok)"}, nullptr},
        {R"(expect log "C:\path")", {"expect", "log", R"(C:\path)"}, nullptr},
        {"pref text name \"\"", {"pref", "text", "name", ""}, nullptr},
        {"wait 1 # then check", {"wait", "1"}, nullptr},
        {"wait 1 #no blank needed", {"wait", "1"}, nullptr},
        {"# a whole comment line", {}, nullptr},
        {"   ", {}, nullptr},
        {"expect text Label \"#1\" # the comment", {"expect", "text", "Label", "#1"}, nullptr},
        {"expect text Label \"a\"# glued comment", {"expect", "text", "Label", "a"}, nullptr},
        {"click Score#2", {"click", "Score#2"}, nullptr},
        {"wait 1\r", {"wait", "1"}, nullptr},
        {"expect text Label \"open", {}, "the quote opened at column 19 is not closed"},
        {"expect text Label \"a\"b", {}, "a quoted text must be followed by a blank (column 22)"},
        {"click ab\"c\"", {}, "a quote inside a word (column 9); quote the whole text instead"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        auto words = ScenarioScript::SplitWords(c.line, error);
        if (c.error) {
            EXPECT_FALSE(words);
            EXPECT_EQ(error, c.error);
        } else {
            // Blank and comment lines must succeed with an empty list, which keeps "nothing to do"
            // apart from a refusal. The assertion also guards the dereference below; when it
            // fails, the remaining rows do not run.
            ASSERT_TRUE(words) << error;
            EXPECT_EQ(*words, c.words);
        }
    }
}

TEST(ScenarioScriptTest, ParsesCommandsWithLineNumbersAndSources) {
    auto script = ScenarioScript::Parse(
        "# header\n"
        "\n"
        "wait 2.5   # settle\n"
        "frames 3\n"
        "call Gauge.Add 5\n"
        "call World.SetLevel\n"
        "expect text Label \"Hello world\"\n"
        "expect field Gauge.offset \"(1, 2, 3)\"\n"
        "key esc\n"
        "ads AdMob empty\n"
        "expect active Root/Panel/StartButton false\n"
        "restart\n"
        "autopilot on\n"
        "autopilot off\n");
    ASSERT_TRUE(script.ok()) << script.errorLine << ": " << script.error;
    // The script has 14 lines; the header comment and the blank line yield no command, which
    // leaves 12.
    ASSERT_EQ(script.commands.size(), 12u);

    const auto& wait = script.commands[0];
    EXPECT_EQ(wait.kind, Kind::Wait);
    EXPECT_EQ(wait.line, 3);
    // The source text loses the trailing comment and the blanks before it.
    EXPECT_EQ(wait.source, "wait 2.5");
    EXPECT_DOUBLE_EQ(wait.number, 2.5);
    EXPECT_FALSE(wait.isCheck());

    EXPECT_EQ(script.commands[1].count, 3);
    // TYPE.METHOD is split at the dot into two entries and the argument follows as text. Without
    // an argument, as in the next command, the list simply ends after the method.
    EXPECT_EQ(script.commands[2].args, (Words{"Gauge", "Add", "5"}));
    EXPECT_EQ(script.commands[3].args, (Words{"World", "SetLevel"}));

    const auto& text = script.commands[4];
    EXPECT_EQ(text.kind, Kind::ExpectText);
    EXPECT_TRUE(text.isCheck());
    EXPECT_EQ(text.args, (Words{"Label", "Hello world"}));
    // `source` keeps the quotes as typed, while `args` above holds the text without them.
    EXPECT_EQ(text.source, "expect text Label \"Hello world\"");

    // The quotes keep the commas and blanks of the vector together as one entry, and it stays text
    // at this stage.
    EXPECT_EQ(script.commands[5].args, (Words{"Gauge", "offset", "(1, 2, 3)"}));
    EXPECT_EQ(script.commands[6].key, engine::KeyCode::Escape);
    // Several commands share `flag`: it is false here for `empty`, and further down for `expect
    // active ... false` and `autopilot off`.
    EXPECT_FALSE(script.commands[7].flag);
    // Line numbers count every line of the text, so the ninth command reports 11 because the
    // header and the blank line are included.
    EXPECT_EQ(script.commands[8].line, 11);
    EXPECT_FALSE(script.commands[8].flag);
    EXPECT_EQ(script.commands[9].kind, Kind::Restart);
    EXPECT_EQ(script.commands[10].kind, Kind::Autopilot);
    EXPECT_FALSE(script.commands[10].isCheck());
    EXPECT_TRUE(script.commands[10].flag);
    EXPECT_FALSE(script.commands[11].flag);
}

// Editors on some systems start a UTF-8 file with a byte-order mark; it is not part of the first
// command. Anywhere else those bytes are text like any other.
TEST(ScenarioScriptTest, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    // Kept as a string of its own and joined with +, because a hex escape swallows every hex digit
    // that follows it: a letter from a to f written straight after \xBF in the same literal would
    // change the byte.
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        std::string script;
        Kind kind;
        std::string source;
    };
    // The second row also has \r\n line ends, and its source must come out without the \r. The
    // last row holds a second mark inside quotes, which must survive in the source.
    const Case cases[] = {
        {bom + "wait 1\n", Kind::Wait, "wait 1"},
        {bom + "# comment first\r\nframes 2\r\n", Kind::Frames, "frames 2"},
        {bom + "\nexpect scene MainMenu\n", Kind::ExpectScene, "expect scene MainMenu"},
        {bom + "expect text Label \"" + bom + "x\"\n", Kind::ExpectText,
         "expect text Label \"" + bom + "x\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        auto script = ScenarioScript::Parse(c.script);
        ASSERT_TRUE(script.ok()) << script.errorLine << ": " << script.error;
        ASSERT_EQ(script.commands.size(), 1u);
        EXPECT_EQ(script.commands[0].kind, c.kind);
        EXPECT_EQ(script.commands[0].source, c.source);
    }
    // Only one mark, and only at the very start.
    auto twice = ScenarioScript::Parse(bom + bom + "wait 1\n");
    // Once the first mark is skipped, the second is glued to `wait`, and that word names no
    // command.
    EXPECT_FALSE(twice.ok());
    EXPECT_EQ(twice.errorLine, 1);
    auto later = ScenarioScript::Parse("wait 1\n" + bom + "wait 2\n");
    EXPECT_FALSE(later.ok());
    EXPECT_EQ(later.errorLine, 2);
}

// One malformed script, with the line (counted from 1) and the full message it must be refused
// with.
struct ErrorCase {
    const char* script;
    int line;
    const char* error;
};

TEST(ScenarioScriptTest, RefusesMalformedLinesWithTheirLineNumber) {
    // Several rows sit just past a limit: 4294967296 is one more than the largest 32-bit unsigned
    // seed, and 99999999999 does not fit a 32-bit integer. `inf` and `nan` are here because common
    // number readers accept them. Command names are case-sensitive, so `Wait` is unknown. An
    // unquoted date and time counts as two words, hence "too many arguments" for the clock.
    const ErrorCase cases[] = {
        {"wait 1\n\njump 3\n", 3, "unknown command \"jump\""},
        {"Wait 1\n", 1, "unknown command \"Wait\""},
        {"expect\n", 1, "expect needs a check: scene, pref, field, active, text, log, timescale or quit"},
        {"wait 1\nexpect colour Label red\n", 2,
         "unknown check \"colour\" (scene, pref, field, active, text, log, timescale or quit)"},
        {"wait\n", 1, "too few arguments; the form is wait SECONDS"},
        {"wait -1\n", 1, "wait needs a number of seconds (0 or more), not \"-1\""},
        {"wait soon\n", 1, "wait needs a number of seconds (0 or more), not \"soon\""},
        {"wait inf\n", 1, "wait needs a number of seconds (0 or more), not \"inf\""},
        {"frames 1.5\n", 1, "frames needs a whole number of frames (0 or more), not \"1.5\""},
        {"call Gauge\n", 1, "call needs TYPE.METHOD, not \"Gauge\""},
        {"call .Add 1\n", 1, "call needs TYPE.METHOD, not \".Add\""},
        {"call Gauge.Add 1 2\n", 1, "too many arguments; the form is call TYPE.METHOD [ARG]"},
        {"key Hyperspace\n", 1, "unknown key \"Hyperspace\""},
        {"key hold UpArrow\n", 1, "key needs down or up before the key, not \"hold\""},
        {"key down Hyperspace\n", 1, "unknown key \"Hyperspace\""},
        {"key down UpArrow now\n", 1, "too many arguments; the form is key KEY, key down KEY or key up KEY"},
        {"pointer tap 1 2\n", 1, "pointer needs down, up or move, not \"tap\""},
        {"pointer down 640\n", 1, "too few arguments; the form is pointer down|up|move X Y"},
        {"pointer down left 360\n", 1,
         "pointer needs X and Y in units of the 1280x720 reference screen, not \"left\""},
        {"pointer up 640 nan\n", 1,
         "pointer needs X and Y in units of the 1280x720 reference screen, not \"nan\""},
        {"pointer move 1e9 0\n", 1,
         "pointer needs X and Y in units of the 1280x720 reference screen, not \"1e9\""},
        {"screen 1280\n", 1, "too few arguments; the form is screen WIDTH HEIGHT"},
        {"screen 0 720\n", 1, "screen needs a width and a height in pixels, 1 to 16384, not \"0\""},
        {"screen 1280 wide\n", 1, "screen needs a width and a height in pixels, 1 to 16384, not \"wide\""},
        {"seed -1\n", 1, "seed needs a whole number from 0 to 4294967295, not \"-1\""},
        {"seed 4294967296\n", 1, "seed needs a whole number from 0 to 4294967295, not \"4294967296\""},
        {"seed 1.5\n", 1, "seed needs a whole number from 0 to 4294967295, not \"1.5\""},
        {"seed\n", 1, "too few arguments; the form is seed N"},
        {"quit now\n", 1, "too many arguments; the form is quit"},
        {"axis Vertical 2\n", 1, "axis needs a value from -1 to 1 or off, not \"2\""},
        {"axis Vertical\n", 1, "too few arguments; the form is axis NAME VALUE|off"},
        {"restart now\n", 1, "too many arguments; the form is restart"},
        {"clock \"2026-13-01 00:00:00\"\n", 1,
         "clock needs \"YYYY-MM-DD HH:MM:SS\" or +HOURSh, not \"2026-13-01 00:00:00\""},
        {"clock +h\n", 1, "clock needs \"YYYY-MM-DD HH:MM:SS\" or +HOURSh, not \"+h\""},
        {"clock 2026-03-07 09:05:00\n", 1,
         "too many arguments; the form is clock \"YYYY-MM-DD HH:MM:SS\" or clock +HOURSh"},
        {"pref bool sound 1\n", 1, "pref needs int, float or text, not \"bool\""},
        {"pref int coins 1.5\n", 1, "pref int needs a whole number, not \"1.5\""},
        {"pref int coins 99999999999\n", 1, "pref int needs a whole number, not \"99999999999\""},
        {"pref float volume loud\n", 1, "pref float needs a number, not \"loud\""},
        {"pref text name\n", 1, "too few arguments; the form is pref int|float|text KEY VALUE"},
        {"ads admob maybe\n", 1, "ads needs ready, empty, delay SECONDS or video OUTCOME, not \"maybe\""},
        {"ads admob ready now\n", 1, "ads needs ready, empty, delay SECONDS or video OUTCOME, not \"ready\""},
        {"ads admob delay soon\n", 1, "ads delay needs seconds, not \"soon\""},
        {"ads vungle video watched\n", 1, "ads video needs finished, skipped or failed, not \"watched\""},
        {"expect active Label yes\n", 1, "expect active needs true or false, not \"yes\""},
        {"autopilot maybe\n", 1, "autopilot needs on or off, not \"maybe\""},
        {"autopilot\n", 1, "too few arguments; the form is autopilot on|off"},
        {"screenshot\n", 1, "too few arguments; the form is screenshot FILE"},
        {"screenshot \"\"\n", 1, "screenshot needs a file name"},
        {"expect field Gauge 1\n", 1, "expect field needs TYPE.FIELD, not \"Gauge\""},
        {"expect timescale fast\n", 1, "expect timescale needs a number, not \"fast\""},
        {"expect text Label Hello world\n", 1, "too many arguments; the form is expect text OBJECT \"TEXT\""},
        {"wait 1\nexpect log \"open\n", 2, "the quote opened at column 12 is not closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        auto script = ScenarioScript::Parse(c.script);
        EXPECT_FALSE(script.ok());
        EXPECT_EQ(script.errorLine, c.line);
        EXPECT_EQ(script.error, c.error);
        // One bad line refuses the whole script: in the first row `wait 1` is valid, yet no
        // command is handed back, so a caller cannot run half a script.
        EXPECT_TRUE(script.commands.empty());
    }
}

// The lines a recorded session is made of.
TEST(ScenarioScriptTest, ReadsHeldKeysPointersScreenSeedAndQuit) {
    struct Case {
        const char* line;
        Kind kind;
        engine::KeyCode key = engine::KeyCode::None;
        bool down = false;
    };
    // The number of words after `key` decides the kind: two mean a state change, the first giving
    // the direction and the second the key. Key names, unlike command names, ignore case here, and
    // `left` or `down` stands for the arrow key.
    const Case keys[] = {
        {"key down UpArrow", Kind::KeyState, engine::KeyCode::UpArrow, true},
        {"key up left", Kind::KeyState, engine::KeyCode::LeftArrow, false},
        // One word after key is the key itself: "key Down" presses the down arrow once.
        {"key Down", Kind::Key, engine::KeyCode::DownArrow, false},
        {"key down down", Kind::KeyState, engine::KeyCode::DownArrow, true},
    };
    for (const auto& c : keys) {
        SCOPED_TRACE(c.line);
        // These lines have no newline at the end, so this also shows that an unterminated last
        // line is still parsed.
        auto script = ScenarioScript::Parse(c.line);
        ASSERT_TRUE(script.ok()) << script.error;
        EXPECT_EQ(script.commands[0].kind, c.kind);
        EXPECT_EQ(script.commands[0].key, c.key);
        EXPECT_EQ(script.commands[0].flag, c.down);
    }

    auto script = ScenarioScript::Parse(
        "pointer down 640 360\n"
        "pointer move -12.5 0.1\n"
        "pointer up 1280 720\n"
        "screen 640 360\n"
        "seed 4294967295\n"
        "seed 0\n"
        "quit\n");
    ASSERT_TRUE(script.ok()) << script.errorLine << ": " << script.error;
    ASSERT_EQ(script.commands.size(), 7u);
    const auto& down = script.commands[0];
    EXPECT_EQ(down.kind, Kind::Pointer);
    // The direction stays a word in `args`, while the coordinates are converted into `point`.
    EXPECT_EQ(down.args[0], "down");
    EXPECT_EQ(down.point.x, 640.0f);
    EXPECT_EQ(down.point.y, 360.0f);
    // Read back to the same float a recording wrote.
    EXPECT_EQ(script.commands[1].point.x, -12.5f);
    // Compared exactly on purpose: 0.1 has no exact binary form, and a tolerance would hide a
    // coordinate that came back one rounding step away.
    EXPECT_EQ(script.commands[1].point.y, 0.1f);
    EXPECT_EQ(script.commands[2].args[0], "up");
    EXPECT_EQ(script.commands[3].kind, Kind::Screen);
    EXPECT_EQ(script.commands[3].width, 640);
    EXPECT_EQ(script.commands[3].height, 360);
    EXPECT_EQ(script.commands[4].kind, Kind::Seed);
    // The largest seed accepted, 2^32 - 1; it needs the unsigned type, as a signed 32-bit integer
    // cannot hold it.
    EXPECT_EQ(script.commands[4].seed, 4294967295u);
    EXPECT_EQ(script.commands[5].seed, 0u);
    EXPECT_EQ(script.commands[6].kind, Kind::Quit);
    EXPECT_FALSE(script.commands[6].isCheck());
}

TEST(ScenarioScriptTest, ClockSetsADateOrAdvancesByHours) {
    auto script = ScenarioScript::Parse(
        "clock \"2026-03-07 09:05:00\"\n"
        "clock \"03/07/2026 09:05:00\"\n"
        "clock +1.5h\n"
        "clock -2h\n"
        "clock +0.25H\n");
    ASSERT_TRUE(script.ok()) << script.error;
    ASSERT_EQ(script.commands.size(), 5u);
    const auto when = engine::DateTime::FromCivil(2026, 3, 7, 9, 5, 0);
    EXPECT_EQ(script.commands[0].kind, Kind::ClockSet);
    EXPECT_EQ(script.commands[0].time, when);
    // The slash form puts the month first: 03/07/2026 is 7 March, the same instant as the dashed
    // form above.
    EXPECT_EQ(script.commands[1].time, when);
    EXPECT_EQ(script.commands[2].kind, Kind::ClockAdvance);
    EXPECT_DOUBLE_EQ(script.commands[2].number, 1.5);
    // The sign is kept in the number, so a negative amount means hours backwards. Fractions count
    // too: 1.5 is 90 minutes.
    EXPECT_DOUBLE_EQ(script.commands[3].number, -2.0);
    EXPECT_DOUBLE_EQ(script.commands[4].number, 0.25);

    // An advance needs exactly one sign, a finite number and an h directly after it. ParseHours is
    // called directly because some of these, such as `+1.5 h`, would be split into two words in a
    // script and be refused before their form mattered.
    for (const char* bad : {"1h", "+1", "+h", "++1h", "+-1h", "+1.5 h", "+abch", "+infh"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ScenarioScript::ParseHours(bad));
    }
}

}  // namespace
