/*
 * Checks loading of text resources by name, without extension, from the Resources folder under the
 * application's data path. The fixture fills a temporary data folder, points Application at it and
 * clears the static cache, so each test starts from files it knows. Three outcomes are kept apart:
 * a found resource, a quiet null for a missing one, and a null with a logged error for a refused
 * name or link. Tests on caching change files between loads to see whether the disk is read again.
 */
#include "platform/services/Resources.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/services/TempDir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::ResetForTests();
        Resources::ClearCache();
        Application::SetDataPath(data_.path());
        data_.Write("Resources/Settings.json", R"({"volume": 0.5})");
        data_.Write("Resources/folder/Name.xml", "<name/>");
        data_.Write("Resources/With Blank.txt", "blank");
        data_.Write("Resources/Upper.JSON", "{}");
        data_.Write("Resources/v1.2.txt", "dotted");
        data_.Write("Resources/Dup.txt", "txt");
        data_.Write("Resources/Dup.json", "json");
        data_.Write("Resources/Empty.txt", "");
        // Sits beside the Resources folder, not in it, as the target for names and links that lead
        // outside.
        data_.Write("secret.txt", "outside");
    }
    void TearDown() override {
        // The cache and the application state outlive the fixture, so both are reset while data_
        // still exists.
        Resources::ClearCache();
        Application::ResetForTests();
    }
    testutil::TempDir data_;
};

TEST_F(ResourcesTest, LoadsByNameWithAnyExtension) {
    struct Case {
        const char* name;
        const char* kind;
        const char* text;
    };
    // The kind is the extension in lower case without its dot, so Upper.JSON gives "json". Only
    // the last extension is split off, which leaves "v1.2" as a name.
    const Case cases[] = {
        {"Settings", "json", R"({"volume": 0.5})"},
        {"folder/Name", "xml", "<name/>"},
        {"With Blank", "txt", "blank"},
        {"Upper", "json", "{}"},
        {"v1.2", "txt", "dotted"},
        {"Dup", "json", "json"},  // several files: the alphabetically first
        {"Empty", "txt", ""},
    };
    LogCapture log;
    for (const Case& c : cases) {
        const Resource* r = Resources::Load(c.name);
        // An empty file still counts as found: the pointer is set and the text is empty.
        ASSERT_NE(nullptr, r) << c.name;
        EXPECT_EQ(c.name, r->name);
        EXPECT_EQ(c.kind, r->kind) << c.name;
        EXPECT_EQ(c.text, r->text) << c.name;
    }
    EXPECT_EQ(0, log.CountErrors());
}

TEST_F(ResourcesTest, MissingIsNullWithoutAnError) {
    LogCapture log;
    // A name must match the whole file name minus its last extension, with the same case. So
    // "Settings.json", "v1" and "settings" all miss, and "folder" misses because it is a
    // directory.
    for (const char* name :
         {"Nothing", "folder", "folder/Missing", "Missing/Name", "Settings.json", "v1", "Dup.j", "settings"})
        EXPECT_EQ(nullptr, Resources::Load(name)) << name;
    EXPECT_EQ(0, log.CountErrors());
}

TEST_F(ResourcesTest, CachedUntilCleared) {
    const Resource* first = Resources::Load("Settings");
    ASSERT_NE(nullptr, first);
    data_.Write("Resources/Settings.json", "changed");
    // The same pointer and the old text show that the changed file was not read again.
    EXPECT_EQ(first, Resources::Load("Settings"));
    EXPECT_EQ(R"({"volume": 0.5})", first->text);
    Resources::ClearCache();
    // The old pointer is not used past ClearCache; a result is only relied on until the cache is
    // cleared.
    const Resource* again = Resources::Load("Settings");
    ASSERT_NE(nullptr, again);
    EXPECT_EQ("changed", again->text);
}

TEST_F(ResourcesTest, AMissDoesNotStick) {
    // If misses were cached, the file written next would stay hidden until a clear.
    EXPECT_EQ(nullptr, Resources::Load("Later"));
    data_.Write("Resources/Later.txt", "now here");
    const Resource* r = Resources::Load("Later");
    ASSERT_NE(nullptr, r);
    EXPECT_EQ("now here", r->text);
}

TEST_F(ResourcesTest, EachDataFolderHasItsOwnEntries) {
    testutil::TempDir other;
    other.Write("Resources/Settings.txt", "other folder");
    const Resource* mine = Resources::Load("Settings");
    // Switching folders without clearing the cache must neither return the first folder's entry
    // for the same name nor invalidate the pointer already held.
    Application::SetDataPath(other.path());
    const Resource* theirs = Resources::Load("Settings");
    ASSERT_NE(nullptr, mine);
    ASSERT_NE(nullptr, theirs);
    EXPECT_EQ("other folder", theirs->text);
    EXPECT_EQ(R"({"volume": 0.5})", mine->text) << "an earlier result stays valid";
}

TEST_F(ResourcesTest, NamesThatCouldEscapeAreRefused) {
    // Has no extension, as Load expects. Joining an absolute path with std::filesystem replaces
    // the base folder, so this would otherwise lead straight to secret.txt.
    const std::string absolute = (data_.path() / "secret").string();
    // Refusal depends on how the name is written, not where it ends up: "folder/../Settings" would
    // land on a real resource and is still refused. The explicit length 9 keeps the embedded null
    // character, which would otherwise end the string at "Set".
    const std::string cases[] = {
        "",
        "/etc/passwd",
        absolute,
        "../secret",
        "folder/../../secret",
        "folder/../Settings",
        "./Settings",
        "folder/.",
        "..",
        "folder\\Name",
        "..\\secret",
        "folder//Name",
        "folder/",
        "/",
        "a/./b",
        std::string("Set\0tings", 9),
        "line\nbreak",
    };
    for (const std::string& name : cases) {
        LogCapture log;
        EXPECT_EQ(nullptr, Resources::Load(name)) << name;
        // The error is what separates a refused name from a missing one, which also returns null
        // but logs nothing.
        EXPECT_EQ(1, log.CountErrors()) << name;
        EXPECT_EQ(1, log.Count("Resources.Load: refused")) << name;
    }
}

TEST_F(ResourcesTest, SymlinkOutOfTheFolderIsRefused) {
    std::error_code ec;
    fs::create_symlink(data_.path() / "secret.txt", data_.path() / "Resources" / "Link.txt", ec);
    ASSERT_FALSE(ec) << ec.message();
    // The name "up/secret" has no dot segments, so it passes the check on names; only following
    // the link shows that it leaves the folder.
    fs::create_directory_symlink(data_.path(), data_.path() / "Resources" / "up", ec);
    ASSERT_FALSE(ec) << ec.message();
    LogCapture log;
    EXPECT_EQ(nullptr, Resources::Load("Link"));
    EXPECT_EQ(nullptr, Resources::Load("up/secret"));
    EXPECT_EQ(2, log.Count("outside the resources folder"));
}

TEST_F(ResourcesTest, ADanglingLinkDoesNotHideItsNeighbours) {
    std::error_code ec;
    // The target never exists. The broken link must count as a plain miss and must not stop the
    // search for other names in the same folder.
    fs::create_symlink(data_.path() / "gone.txt", data_.path() / "Resources" / "Broken.txt", ec);
    ASSERT_FALSE(ec) << ec.message();
    LogCapture log;
    EXPECT_EQ(nullptr, Resources::Load("Broken"));
    EXPECT_NE(nullptr, Resources::Load("Settings"));
    EXPECT_EQ(0, log.CountErrors());
}

TEST_F(ResourcesTest, NoResourcesFolder) {
    testutil::TempDir empty;
    Application::SetDataPath(empty.path());
    LogCapture log;
    // A data folder without Resources behaves like a missing name, with no error.
    EXPECT_EQ(nullptr, Resources::Load("Settings"));
    EXPECT_EQ(0, log.CountErrors());
}

TEST_F(ResourcesTest, OnlyRegularFilesWithinTheCapAreRead) {
    // One byte over the cap, the smallest size that must be turned down.
    data_.Write("Resources/Huge.txt", std::string(kMaxResourceBytes + 1, 'x'));
    // Opening a pipe for reading normally blocks until something opens it for writing, so the file
    // type has to be checked before the open or this test would hang.
    ASSERT_EQ(::mkfifo((data_.path() / "Resources" / "Pipe.json").c_str(), 0600), 0);
    LogCapture log;
    EXPECT_EQ(Resources::Load("Huge"), nullptr);
    EXPECT_TRUE(log.Contains("Resources.Load: cannot read " +
                             (data_.path() / "Resources" / "Huge.txt").string() + ": larger than"));
    EXPECT_EQ(Resources::Load("Pipe"), nullptr) << "returns at once instead of waiting for a writer";
    ASSERT_NE(Resources::Load("Settings"), nullptr);
}

}  // namespace
}  // namespace engine
