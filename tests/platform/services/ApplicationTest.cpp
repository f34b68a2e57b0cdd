/*
 * Tests where the application looks for its folders, its quit and frame settings, and which links
 * it opens and how. These services keep global state, so the fixture resets them around each test,
 * and each case sets the environment, override or link opener it needs before calling. Folder
 * tests work inside a temporary directory and check both the chosen path and the logged reasons.
 * Link tests use three openers in turn: a recording function, the headless one, and a real child
 * process running a small script.
 */
#include "platform/services/Application.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/Log.h"
#include "platform/services/QualitySettings.h"
#include "platform/services/TempDir.h"
#include "support/ScopedEnv.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

using testutil::ScopedEnv;

class ApplicationTest : public ::testing::Test {
protected:
    // Resetting on both sides keeps a test free of leftovers from earlier ones and stops it from
    // leaving an override or opener behind.
    void SetUp() override {
        Application::ResetForTests();
        QualitySettings::ResetForTests();
    }
    void TearDown() override {
        Application::ResetForTests();
        QualitySettings::ResetForTests();
    }
    testutil::TempDir temp_;
};

TEST_F(ApplicationTest, PersistentPathHonoursXdgDataHomeAndIsCreated) {
    ScopedEnv xdg("XDG_DATA_HOME", temp_.path().c_str());
    fs::path expected = temp_.path() / "zunkdrive";
    // Confirms the folder is absent first, so its presence afterwards proves that asking for the
    // path created it.
    ASSERT_FALSE(fs::exists(expected));
    EXPECT_EQ(expected, Application::persistentDataPath());
    EXPECT_TRUE(fs::is_directory(expected));
}

TEST_F(ApplicationTest, PersistentPathFallsBackToHome) {
    ScopedEnv home("HOME", temp_.path().c_str());
    fs::path expected = temp_.path() / ".local" / "share" / "zunkdrive";
    // Unset, empty and relative values are all treated as no setting, so each round must end at
    // the same folder under HOME.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/data"}) {
        ScopedEnv env("XDG_DATA_HOME", xdg);
        EXPECT_EQ(expected, Application::persistentDataPath()) << (xdg ? xdg : "(unset)");
    }
    EXPECT_TRUE(fs::is_directory(expected));
}

TEST_F(ApplicationTest, PersistentPathOverride) {
    ScopedEnv xdg("XDG_DATA_HOME", (temp_.path() / "xdg").c_str());
    fs::path dir = temp_.path() / "saves" / "slot1";
    // An override is used exactly as given, with no application folder appended, and missing
    // parents such as "saves" are created too.
    Application::SetPersistentDataPath(dir);
    EXPECT_EQ(dir, Application::persistentDataPath());
    EXPECT_TRUE(fs::is_directory(dir));
    // An empty path removes the override, and the environment decides again.
    Application::SetPersistentDataPath({});
    EXPECT_EQ(temp_.path() / "xdg" / "zunkdrive", Application::persistentDataPath());
}

TEST_F(ApplicationTest, UncreatablePersistentPathIsReportedOnce) {
    // A plain file where a parent folder is needed makes creation fail whatever rights the user
    // running the tests has.
    fs::path file = temp_.Write("occupied", "a file, not a folder");
    Application::SetPersistentDataPath(file / "data");
    LogCapture log;
    Application::persistentDataPath();
    // The second call is there for the count below: the failure must be logged once, not on each
    // request.
    Application::persistentDataPath();
    EXPECT_EQ(1, log.CountErrors());
    EXPECT_TRUE(log.Contains("cannot create the persistent data folder"));
}

TEST_F(ApplicationTest, DataPathOrder) {
    {
        // This test program lives in the build tree, so the source tree's assets serve it.
        ScopedEnv env("ZUNK_ASSETS_DIR", nullptr);
        EXPECT_EQ("assets", Application::dataPath().filename());
        EXPECT_TRUE(Application::dataPath().is_absolute());
    }
    fs::path content = temp_.path() / "content";
    fs::create_directories(content);
    ScopedEnv env("ZUNK_ASSETS_DIR", content.c_str());
    EXPECT_EQ(content, Application::dataPath());
    fs::path other = temp_.path() / "other";
    // This folder is never created, so the test also shows that an override is returned without
    // checking that it exists.
    Application::SetDataPath(other);
    EXPECT_EQ(other, Application::dataPath());
    Application::SetDataPath({});
    // Clearing the override brings back the environment's folder, which gives the order: override
    // first, then environment, then the search shown at the top.
    EXPECT_EQ(content, Application::dataPath());
}

// Installed trees find their assets from the program's own place, wherever the tree was moved;
// the source tree serves only a program inside its build folder.
TEST_F(ApplicationTest, AssetsAreFoundBesideTheProgramThenFromTheEnvironmentThenTheBuildTree) {
    // Only folders are made here, not the programs named in the cases, so the search has to work
    // from the program's path alone. "bare" has a bin folder but no share folder beside it, which
    // makes the first place fail.
    const fs::path root = temp_.path();
    fs::create_directories(root / "moved" / "bin");
    fs::create_directories(root / "moved" / "share" / "zunkdrive");
    fs::create_directories(root / "bare" / "bin");
    fs::create_directories(root / "env");
    fs::create_directories(root / "src" / "assets");
    fs::create_directories(root / "build");
    temp_.Write("notafolder", "x");

    struct Case {
        const char* what;
        fs::path program;
        std::string environment;
        std::optional<fs::path> found;
        // Pieces of text that must appear somewhere in the report of places tried.
        std::vector<std::string> lookedFragments;
    };
    // For root/bare/bin/zunkdrive the first place tried is root/bare/share/zunkdrive, two levels
    // up from the program and down again. The first case also sets the environment, to show that
    // the installed folder wins. "build2" begins with the letters of "build", so a plain text
    // prefix test would wrongly take it as inside; whole path parts have to be compared.
    const Case cases[] = {
        {"installed tree, moved",
         root / "moved/bin/zunkdrive",
         (root / "env").string(),
         root / "moved/share/zunkdrive",
         {}},
        {"environment",
         root / "bare/bin/zunkdrive",
         (root / "env").string(),
         root / "env",
         {"share/zunkdrive (beside the program"}},
        {"build tree",
         root / "build/zunkdrive",
         "",
         root / "src/assets",
         {"share/zunkdrive (beside the program", "$ZUNK_ASSETS_DIR: not set"}},
        {"build tree after a missing environment folder",
         root / "build/tests/test_x",
         (root / "gone").string(),
         root / "src/assets",
         {"gone ($ZUNK_ASSETS_DIR): not found"}},
        {"nothing anywhere",
         root / "bare/bin/zunkdrive",
         (root / "notafolder").string(),
         std::nullopt,
         {(root / "bare/share/zunkdrive").string() + " (beside the program",
          "notafolder ($ZUNK_ASSETS_DIR): not a folder",
          "(the source tree): not used, the program is outside its build tree " + (root / "build").string()}},
        {"a build folder's neighbour is not inside it",
         root / "build2/zunkdrive",
         "",
         std::nullopt,
         {"not used, the program is outside its build tree"}},
        {"unknown program path",
         fs::path(),
         "",
         std::nullopt,
         {"the program's own path is unknown", "$ZUNK_ASSETS_DIR: not set", "not used"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto search =
            Application::FindDataPath({c.program, c.environment, root / "src/assets", root / "build"});
        EXPECT_EQ(c.found, search.found);
        std::string looked;
        for (const auto& line : search.looked) looked += line + "\n";
        for (const auto& fragment : c.lookedFragments)
            EXPECT_NE(looked.find(fragment), std::string::npos) << looked;
        if (!c.found) {
            // With nothing found, the report holds one line for each of the three places, so a
            // user can see why each was passed over.
            EXPECT_EQ(3u, search.looked.size()) << looked;
        }
    }
}

TEST_F(ApplicationTest, QuitAndFrameSettings) {
    EXPECT_FALSE(Application::IsQuitting());
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitting());
    Application::ClearQuit();
    EXPECT_FALSE(Application::IsQuitting());

    EXPECT_EQ(-1, Application::targetFrameRate());
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(30, Application::targetFrameRate());

    EXPECT_EQ(0, QualitySettings::vSyncCount());
    QualitySettings::SetVSyncCount(1);
    EXPECT_EQ(1, QualitySettings::vSyncCount());
    // Capturing starts after the valid value was set, so the count of 2 below covers just the two
    // values out of range.
    LogCapture log;
    // Values out of range are brought to the nearest limit, 9 to 4 and -2 to 0, with one log line
    // each.
    QualitySettings::SetVSyncCount(9);
    EXPECT_EQ(4, QualitySettings::vSyncCount());
    QualitySettings::SetVSyncCount(-2);
    EXPECT_EQ(0, QualitySettings::vSyncCount());
    EXPECT_EQ(2, log.Count("outside 0..4"));

    // Moves both settings away from their defaults first, otherwise the reset could do nothing and
    // still pass.
    Application::Quit();
    Application::SetTargetFrameRate(60);
    Application::ResetForTests();
    EXPECT_FALSE(Application::IsQuitting());
    EXPECT_EQ(-1, Application::targetFrameRate());
}

TEST_F(ApplicationTest, OpenURLAcceptsOnlyPlainWebLinks) {
    struct Case {
        std::string url;
        bool accepted;
    };
    // The prefix is 20 characters, so 2028 more make exactly 2048, the longest link accepted. The
    // table adds one more character to reach the first refused length.
    const std::string longPath = "https://example.com/" + std::string(2048 - 20, 'a');
    ASSERT_EQ(2048u, longPath.size());
    // Shell characters are accepted because they are legal in a link, while blanks, control
    // characters and non-ASCII bytes are refused. The entry with a zero byte passes its length, 20
    // + 2 = 22, explicitly; built from a plain literal the string would end at that byte and
    // become an acceptable link.
    const Case cases[] = {
        {"http://example.com", true},
        {"https://example.com/path?q=1&r=2#frag", true},
        {"HTTPS://Example.COM/", true},
        {"HtTp://x", true},
        {"http://user:pw@host:8080/", true},
        {"http://[::1]:8080/x", true},
        {"https://play.example.com/store/apps/details?id=com.zunk.drive", true},
        {"https://x/;rm${IFS}-rf$(id)`id`|&&'\"", true},
        {longPath, true},
        {longPath + "b", false},
        {"", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"file://localhost/etc/passwd", false},
        {"data://text/html,x", false},
        {"ftp://example.com", false},
        {"mailto:someone@example.com", false},
        {"market://details?id=x", false},
        {"http:/example.com", false},
        {"example.com", false},
        {"http://", false},
        {"https://", false},
        {"http:///path", false},
        {"http://:80/", false},
        {"http://user@/", false},
        {"http://[::1/", false},
        {"http://x:8o/", false},
        {"http://exa mple.com", false},
        {"https://x/;rm -rf", false},
        {" https://example.com", false},
        {"https://example.com/\n", false},
        {"https://example.com/\t", false},
        {"https://example.com/\x7f", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://\xc3\xa9xample.com/", false},
        {"-https://example.com", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.size() > 80 ? c.url.substr(0, 80) + "..." : c.url);
        // Clears the list of opened links, so that each case compares against its own link alone.
        Application::ResetForTests();
        std::vector<std::string> handed;
        // The function holds a reference to this round's list and must not be called after the
        // round ends; the next round installs its own before opening anything.
        Application::SetLinkOpener([&handed](const std::string& url) {
            handed.push_back(url);
            return true;
        });
        LogCapture log;
        EXPECT_EQ(c.accepted, Application::OpenURL(c.url));
        // CheckURL returns the reason for a refusal and nothing for a good link, hence the
        // negation. It has to agree with OpenURL in each case.
        EXPECT_EQ(c.accepted, !Application::CheckURL(c.url).has_value());
        if (c.accepted) {
            EXPECT_EQ(std::vector<std::string>{c.url}, handed) << "passed unchanged";
            EXPECT_EQ(std::vector<std::string>{c.url}, Application::OpenedUrls());
            EXPECT_EQ(0, log.CountErrors());
        } else {
            // A refused link must reach neither the opener nor the record of opened links.
            EXPECT_TRUE(handed.empty());
            EXPECT_TRUE(Application::OpenedUrls().empty());
            EXPECT_EQ(1, log.CountErrors());
            EXPECT_EQ(1, log.Count("OpenURL: refused"));
        }
    }
}

TEST_F(ApplicationTest, HeadlessOpenerLogsAndRecords) {
    LogCapture log;
    // No opener is installed here: after the reset in SetUp the headless one is in force, which
    // reports success without starting anything.
    EXPECT_TRUE(Application::OpenURL("https://example.com/a"));
    EXPECT_TRUE(Application::OpenURL("http://example.com/b"));
    EXPECT_EQ((std::vector<std::string>{"https://example.com/a", "http://example.com/b"}),
              Application::OpenedUrls());
    ASSERT_EQ(2u, log.Lines().size());
    EXPECT_EQ("OpenURL: https://example.com/a", log.Lines()[0].text);
    EXPECT_EQ(LogLevel::Info, log.Lines()[0].level);
}

TEST_F(ApplicationTest, OpenerResultIsPassedOn) {
    Application::SetLinkOpener([](const std::string&) { return false; });
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    // Replaces the failing opener, so the same link now succeeds.
    Application::UseHeadlessOpener();
    EXPECT_TRUE(Application::OpenURL("https://example.com"));
}

TEST_F(ApplicationTest, RefusedLinkIsLoggedPrintably) {
    LogCapture log;
    // The escape character starts a terminal sequence that clears the screen, so printing the
    // refused link raw would act on the terminal of whoever reads the log.
    Application::OpenURL("javascript:\x1b[2Jalert(1)");
    ASSERT_EQ(1u, log.Lines().size());
    EXPECT_EQ(std::string::npos, log.Lines()[0].text.find('\x1b'));
    // The unprintable character appears as a question mark. The reason given is the control
    // character although the scheme would be refused too, so the character check comes first.
    EXPECT_TRUE(log.Contains("'javascript:?[2Jalert(1)': the link contains blanks or control characters"));
}

// The desktop opener runs a real process. A stand-in script takes the place of xdg-open and
// writes down the arguments it was given.
class DesktopOpenerTest : public ApplicationTest {
protected:
    fs::path WriteOpener() {
        fs::path out = temp_.path() / "args.txt";
        // The script writes the argument count and the first argument to a ".part" file and then
        // renames it. The final name therefore appears only once the contents are complete, and
        // the waiting test cannot read half a file.
        fs::path script =
            temp_.Write("opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out.string() +
                                         ".part' && mv '" + out.string() + ".part' '" + out.string() + "'\n");
        // Without the execute bit the script could not be started as a program.
        chmod(script.c_str(), 0755);
        return script;
    }

    // The script runs in its own process and may finish after OpenURL returns, so this polls every
    // 10 ms, up to 1000 times or about 10 seconds. It returns nothing if the file never appears.
    std::optional<std::string> WaitForArgs() {
        fs::path out = temp_.path() / "args.txt";
        for (int i = 0; i < 1000 && !fs::exists(out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!fs::exists(out)) return std::nullopt;
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(DesktopOpenerTest, LinkIsOneArgumentAndNeverReachesAShell) {
    Application::UseDesktopOpener(WriteOpener().string());
    fs::path marker = temp_.path() / "shell-ran";
    // Tries several ways of making a shell run touch: a semicolon, a double ampersand, a pipe, a
    // substitution and backticks. ${IFS} takes the place of blanks, which would get the link
    // refused before the opener ran.
    const std::string url = "https://x/;touch${IFS}" + marker.string() + "&&touch${IFS}" + marker.string() +
                            "|$(touch${IFS}" + marker.string() + ")`touch${IFS}" + marker.string() + "`";
    // The link has to pass the check, otherwise a refusal would make the test pass without
    // involving the opener.
    ASSERT_FALSE(Application::CheckURL(url)) << *Application::CheckURL(url);
    LogCapture log;
    EXPECT_TRUE(Application::OpenURL(url));
    auto args = WaitForArgs();
    ASSERT_TRUE(args) << "the opener never ran";
    // An argument count of 1 followed by the unchanged link shows that it was neither split nor
    // expanded on the way.
    EXPECT_EQ("1\n" + url + "\n", *args);
    // Checked after the script has reported, so a shell that had expanded the link would have had
    // the chance to create the marker.
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(0, log.CountErrors());
}

TEST_F(DesktopOpenerTest, MissingOpenerIsAnError) {
    Application::UseDesktopOpener((temp_.path() / "no-such-opener").string());
    LogCapture log;
    // The failed start must be known before OpenURL returns, because the caller learns of it from
    // this result as well as from the log.
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_TRUE(log.Contains("could not start"));
    EXPECT_EQ(1, log.CountErrors());
}

}  // namespace
}  // namespace engine
