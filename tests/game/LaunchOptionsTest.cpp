/*
 * Checks how a list of command-line arguments becomes game settings, and how those settings are
 * then held for the whole process. Parsing returns a result with either usable options or one
 * exact error text, so the tests look at `ok()` or `error` before relying on the values. Accepted
 * input, refused input, the stored current options and the help text each have their own test. The
 * error strings are compared in full, so rewording a message or changing a limit in the parser
 * means changing the expected text here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/LaunchOptions.h"

namespace {

using zunk::LaunchOptions;
using Args = std::vector<std::string>;

// Covers both spellings of a value, as the next argument or joined with an equals sign, and then
// the defaults that hold when an option is absent.
TEST(LaunchOptionsTest, ReadsEveryOption) {
    // The seed is 2^32 - 1, the largest accepted value, so storing it in a signed 32-bit number on
    // the way would show up as a mismatch below.
    auto parsed = LaunchOptions::Parse({"--headless", "--data-dir", "/tmp/save", "--seed", "4294967295",
                                        "--ad-server", "http://127.0.0.1:8080/ads.json", "--script", "a.scn",
                                        "--autopilot", "--verbose", "--list", "types", "--record", "r.scn"});
    // ASSERT ends the test at once and prints the parser's message, so a refused command line
    // doesn't bury its cause under a failure for each field.
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const LaunchOptions& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/save");
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.adServerUrl, "http://127.0.0.1:8080/ads.json");
    EXPECT_EQ(o.scriptFile, "a.scn");
    EXPECT_EQ(o.recordFile, "r.scn");
    EXPECT_TRUE(o.autopilot);
    EXPECT_TRUE(o.verbose);
    EXPECT_EQ(o.list, "types");
    EXPECT_FALSE(o.help);
    EXPECT_EQ(LaunchOptions::Parse({"--list=scenes"}).options.list, "scenes");

    // The joined form must give the same fields as the separate one. The arguments arrive already
    // split, so the space in "save dir" belongs to the value and doesn't start a new argument.
    auto equals =
        LaunchOptions::Parse({"--seed=12", "--data-dir=save dir", "--ad-server=file:///tmp/ads.json"});
    ASSERT_TRUE(equals.ok()) << equals.error;
    EXPECT_EQ(equals.options.seed, 12u);
    EXPECT_EQ(equals.options.dataDir, "save dir");
    EXPECT_EQ(equals.options.adServerUrl, "file:///tmp/ads.json");

    // An empty argument list is valid. Its result serves as the reference for defaults in the rest
    // of this test.
    auto none = LaunchOptions::Parse({});
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.options.headless);
    EXPECT_FALSE(none.options.seed);
    EXPECT_TRUE(none.options.dataDir.empty());
    EXPECT_FALSE(none.options.verbose);
    EXPECT_TRUE(none.options.list.empty());
    EXPECT_FALSE(none.options.checkContent);
    EXPECT_TRUE(LaunchOptions::Parse({"--check-content"}).options.checkContent);
    EXPECT_EQ(LaunchOptions::Parse({"--check-content=yes"}).error, "--check-content takes no value");
    EXPECT_NE(LaunchOptions::Usage().find("--check-content"), std::string::npos);
    EXPECT_TRUE(none.options.levelListFile.empty());
    EXPECT_EQ(LaunchOptions::Parse({"--level-list", "levels.xml"}).options.levelListFile, "levels.xml");
    EXPECT_EQ(LaunchOptions::Parse({"--level-list=out/levels.xml"}).options.levelListFile, "out/levels.xml");
    EXPECT_TRUE(LaunchOptions::Parse({"-h"}).options.help);
    EXPECT_TRUE(LaunchOptions::Parse({"--help"}).options.help);

    EXPECT_EQ(none.options.windowWidth, 1280);
    EXPECT_EQ(none.options.windowHeight, 720);
    // The size is one argument split at the "x": 640 becomes the width and 360 the height,
    // replacing the default 1280 by 720.
    auto window = LaunchOptions::Parse({"--window", "640x360"});
    ASSERT_TRUE(window.ok()) << window.error;
    EXPECT_EQ(window.options.windowWidth, 640);
    EXPECT_EQ(window.options.windowHeight, 360);

    // Zero marks both settings as not given. It can't be confused with a typed value, because the
    // parser refuses 0 for either option: the smallest accepted values are 0.01 for the pace and
    // 0.1 for the interval.
    EXPECT_EQ(none.options.pace, 0.0);
    EXPECT_EQ(none.options.statsEverySeconds, 0.0);
    auto soak = LaunchOptions::Parse({"--pace", "4", "--stats-every", "60"});
    ASSERT_TRUE(soak.ok()) << soak.error;
    // Exact comparison of floating-point values works here because 4, 60 and 0.5 all have exact
    // binary forms.
    EXPECT_EQ(soak.options.pace, 4.0);
    EXPECT_EQ(soak.options.statsEverySeconds, 60.0);
    EXPECT_EQ(LaunchOptions::Parse({"--stats-every=0.5"}).options.statsEverySeconds, 0.5);
}

TEST(LaunchOptionsTest, RefusesBadCommandLines) {
    struct Case {
        Args args;
        const char* error;
    };
    // Rows separate a missing value from a bad one. After `--seed`, the argument `--headless`
    // counts as another option, so the number is missing, while `-1` is taken as the value and
    // fails the range. Limits are probed from outside: 4294967296 is one past the largest seed,
    // and a window width of 0 is below 64. Trailing characters, as in 12abc, 5s or 640x360x2,
    // refuse the whole value instead of being dropped.
    const Case cases[] = {
        {{"--fast"}, "unknown option --fast"},
        {{"-x"}, "unknown option -x"},
        {{"demo"}, "unexpected argument \"demo\""},
        {{"--seed"}, "--seed needs a number"},
        {{"--seed", "--headless"}, "--seed needs a number"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295, not \"-1\""},
        {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295, not \"4294967296\""},
        {{"--seed", "12abc"}, "--seed needs a whole number from 0 to 4294967295, not \"12abc\""},
        {{"--seed="}, "--seed needs a number"},
        {{"--data-dir"}, "--data-dir needs a folder"},
        // An empty folder name would quietly mean the default folder.
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--data-dir="}, "--data-dir needs a folder"},
        {{"--script", ""}, "--script needs a scenario file"},
        {{"--ad-server", ""}, "--ad-server needs a link"},
        {{"--list"}, "--list needs scenes or types"},
        {{"--list", "levels"}, "--list needs scenes or types, not \"levels\""},
        {{"--verbose=1"}, "--verbose takes no value"},
        {{"--script"}, "--script needs a scenario file"},
        {{"--record"}, "--record needs a file to write the session to"},
        {{"--record", ""}, "--record needs a file to write the session to"},
        {{"--ad-server", "ftp://host/ads"},
         "--ad-server needs an http://, https:// or file:// link, not \"ftp://host/ads\""},
        {{"--ad-server", "http://"},
         "--ad-server needs an http://, https:// or file:// link, not \"http://\""},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--window"}, "--window needs a size WIDTHxHEIGHT"},
        {{"--window", "640"}, "--window needs WIDTHxHEIGHT in pixels, each 64 to 16384, not \"640\""},
        {{"--window=0x480"}, "--window needs WIDTHxHEIGHT in pixels, each 64 to 16384, not \"0x480\""},
        {{"--window", "640x99999"},
         "--window needs WIDTHxHEIGHT in pixels, each 64 to 16384, not \"640x99999\""},
        {{"--window", "640x360x2"},
         "--window needs WIDTHxHEIGHT in pixels, each 64 to 16384, not \"640x360x2\""},
        {{"--headless", "--autopilot=1"}, "--autopilot takes no value"},
        {{"--level-list"}, "--level-list needs a file"},
        {{"--level-list="}, "--level-list needs a file"},
        {{"--pace"}, "--pace needs a number"},
        {{"--pace", "0"}, "--pace needs game seconds per real second from 0.01 to 1000, not \"0\""},
        {{"--pace=fast"}, "--pace needs game seconds per real second from 0.01 to 1000, not \"fast\""},
        {{"--stats-every"}, "--stats-every needs a number of seconds"},
        // A zero or tiny interval would print a line for every frame.
        {{"--stats-every", "0"}, "--stats-every needs seconds from 0.1 to 86400, not \"0\""},
        {{"--stats-every", "0.01"}, "--stats-every needs seconds from 0.1 to 86400, not \"0.01\""},
        {{"--stats-every", "nan"}, "--stats-every needs seconds from 0.1 to 86400, not \"nan\""},
        {{"--stats-every", "1e9"}, "--stats-every needs seconds from 0.1 to 86400, not \"1e9\""},
        {{"--stats-every", "5s"}, "--stats-every needs seconds from 0.1 to 86400, not \"5s\""},
    };
    for (const auto& c : cases) {
        // Names the failing row by its expected message; rows that share a message, such as the
        // three for a seed without a number, share the trace too.
        SCOPED_TRACE(c.error);
        auto parsed = LaunchOptions::Parse(c.args);
        // EXPECT lets the loop go on, so one run reports every row that fails.
        EXPECT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(LaunchOptionsTest, TheCurrentOptionsAreKeptForTheRun) {
    auto parsed = LaunchOptions::Parse({"--autopilot", "--ad-server", "https://ads.example.com/settings"});
    ASSERT_TRUE(parsed.ok());
    // The current options are reached through static calls, so what is set here stays visible to
    // other code in the process until it is replaced.
    LaunchOptions::SetCurrent(parsed.options);
    EXPECT_TRUE(LaunchOptions::Current().autopilot);
    EXPECT_EQ(LaunchOptions::Current().adServerUrl, "https://ads.example.com/settings");
    // Puts the defaults back, which both shows that a second call replaces the first and keeps
    // autopilot from leaking into tests that run later in the same process.
    LaunchOptions::SetCurrent({});
    EXPECT_FALSE(LaunchOptions::Current().autopilot);
}

TEST(LaunchOptionsTest, UsageNamesEveryOption) {
    std::string usage = LaunchOptions::Usage();
    // This list is kept by hand: a new option is checked only once it is added here. The entries
    // include the placeholder after the option, so changing "--seed N" to another placeholder
    // fails as well. The log file, the assets folder and its environment variable must also be
    // mentioned.
    for (const char* option : {"--headless", "--window WxH", "--data-dir DIR", "--seed N", "--ad-server URL",
                               "--script FILE", "--record FILE", "--autopilot", "--list scenes|types",
                               "--verbose", "--level-list FILE", "--pace FACTOR", "--stats-every SECONDS",
                               "zunkdrive.log", "--help", "share/zunkdrive", "$ZUNK_ASSETS_DIR"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
