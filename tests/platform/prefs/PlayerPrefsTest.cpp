/*
 * Exercises the preference store through its public calls and, for what must be on disk, through a
 * second SQLite connection to the same file. Values of three kinds go through one variant, so the
 * same table of cases can be written with Set and read back with ExpectHolds, which asks every
 * typed reader. The store is a single static object, so the PrefsTest fixture resets it around
 * each test. Writes change the in-memory map at once and wait in a queue until a frame commit or a
 * close. Restart drops that map, so whatever is read afterwards came from the file.
 */
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsTestSupport.h"
#include "platform/services/Log.h"

using engine::PlayerPrefs;
using prefs_test::PrefsTest;
using prefs_test::RawDb;

namespace {

using Value = std::variant<int, float, std::string>;

// The variant holds one alternative at a time, so exactly one of the three get_if calls gives a
// pointer and one setter runs. The kind of the variant therefore decides the kind that is stored.
void Set(std::string_view key, const Value& value) {
    if (const int* i = std::get_if<int>(&value)) PlayerPrefs::SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) PlayerPrefs::SetFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&value)) PlayerPrefs::SetString(key, *s);
}

// Builds a float from its exact bit pattern, which is how the tests get NaNs with a chosen
// payload; arithmetic or a literal would not give control over those bits.
float FloatBits(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}
// Floats are compared as bits because == is wrong for this purpose in two cases: a NaN is unequal
// to itself, and 0.0f equals -0.0f although their sign bits differ.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// Reads `key` as each kind and checks that exactly the stored kind answers, bit for bit.
void ExpectHolds(const std::string& key, const Value& value) {
    SCOPED_TRACE("key '" + key + "'");
    // A fatal assertion in a helper leaves the helper but not the calling test, so a missing key
    // ends the checks for this key while the loop in the caller goes on to the next one.
    ASSERT_TRUE(PlayerPrefs::HasKey(key));
    // The defaults differ from every value the tests store, so a default that comes back can be
    // told from a stored value. The float one is a NaN with its own payload, recognisable by its
    // bits alone.
    const int intDefault = -424242;
    const float floatDefault = FloatBits(0x7f812345);
    const std::string textDefault = "<default>";
    if (const int* i = std::get_if<int>(&value)) {
        EXPECT_EQ(PlayerPrefs::GetInt(key, intDefault), *i);
    } else {
        // A reader of the wrong kind must hand back the caller's default, not a converted value: a
        // stored 12.0f does not answer GetInt with 12.
        EXPECT_EQ(PlayerPrefs::GetInt(key, intDefault), intDefault);
    }
    if (const float* f = std::get_if<float>(&value)) {
        EXPECT_EQ(Bits(PlayerPrefs::GetFloat(key, floatDefault)), Bits(*f));
    } else {
        EXPECT_EQ(Bits(PlayerPrefs::GetFloat(key, floatDefault)), Bits(floatDefault));
    }
    if (const std::string* s = std::get_if<std::string>(&value)) {
        EXPECT_EQ(PlayerPrefs::GetString(key, textDefault), *s);
    } else {
        EXPECT_EQ(PlayerPrefs::GetString(key, textDefault), textDefault);
    }
}

// One key with the value written to it; the variant's active alternative also says which reader
// has to answer.
struct Stored {
    std::string key;
    Value value;
};

// Values and keys that string-built SQL, text columns, C strings or a float round trip through
// double/REAL would damage.
std::vector<Stored> TrickyValues() {
    using std::string_literals::operator""s;
    // The s suffix matters where a literal contains a NUL: it keeps the full length, while a plain
    // const char* would end at the first NUL. The keys "nul\0key" and "nul\0kez" differ in their
    // last byte, after the NUL, so a store that cut keys there would merge them into one.
    return {
        {"int.min", std::numeric_limits<std::int32_t>::min()},
        {"int.max", std::numeric_limits<std::int32_t>::max()},
        {"int.minus-one", -1},
        {"int.zero", 0},
        {"float.third", 1.0f / 3.0f},
        {"float.negative-zero", -0.0f},
        {"float.zero", 0.0f},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.-inf", -std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"float.nan-payload", FloatBits(0xffc0beef)},
        {"float.signalling-nan", FloatBits(0x7f800001)},
        {"text.empty", ""s},
        {"text.quotes", "it's a \"quoted\" text"s},
        {"text.injection", "x'); DROP TABLE prefs; --"s},
        {"text.unicode", "Grüße, 車, 🚗, ﷽"s},
        {"text.nul", "before\0after"s},
        {"text.invalid-utf8", "\xff\xfe\xc3("s},
        {"text.newlines", "line one\nline two\r\n\ttab"s},
        {"text.long", std::string(200000, 'z') + "end"},
        {""s, "the empty key"s},
        {" "s, 1},
        {"key with blanks"s, 2},
        {"it's \"a key\""s, 3},
        {"'; DELETE FROM prefs; --"s, 4},
        {"ключ/鍵"s, 5.5f},
        {"nul\0key"s, "first"s},
        {"nul\0kez"s, "second"s},
        {"%_*?[]"s, "wildcards"s},
        {std::string(5000, 'k'), "a long key"s},
    };
}

}  // namespace

// --- kinds and memory-only use ---------------------------------------------------------------

TEST_F(PrefsTest, EachKindAnswersOnlyToItsOwnReader) {
    const std::vector<Stored> cases = {{"coins", 250}, {"volume", 0.75f}, {"car", std::string("red")}};
    // All keys are written before the first is read, so a write that disturbed another key would
    // show up too.
    for (const auto& c : cases) Set(c.key, c.value);
    for (const auto& c : cases) ExpectHolds(c.key, c.value);

    // An absent key answers like one of another kind: with the default passed in, or with 0 or an
    // empty text when none is passed.
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
}

TEST_F(PrefsTest, AWriteOfAnotherKindReplacesTheKind) {
    // The last step goes from the float 12 to the int 12. The numbers are equal, so a store that
    // compared by number and ignored the kind would keep the float and fail here.
    const std::vector<Value> sequence = {Value(12), Value(std::string("twelve")), Value(12.0f), Value(12)};
    for (const Value& value : sequence) {
        Set("level", value);
        ExpectHolds("level", value);
    }
}

TEST_F(PrefsTest, AllValuesListsEveryKeyWithItsKindSortedByKey) {
    EXPECT_TRUE(PlayerPrefs::AllValues().empty());
    // Written in the order b, a, c, b2 and expected back as a, b, b2, c. The key b2 is written
    // twice but listed once, so five writes give four entries.
    PlayerPrefs::SetString("b", "text");
    PlayerPrefs::SetInt("a", 7);
    PlayerPrefs::SetFloat("c", -0.0f);
    PlayerPrefs::SetInt("b2", 1);
    PlayerPrefs::SetFloat("b2", 0.5f);  // the last write's kind
    const auto all = PlayerPrefs::AllValues();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].key, "a");
    EXPECT_EQ(std::get<std::int32_t>(all[0].value), 7);
    EXPECT_EQ(all[1].key, "b");
    EXPECT_EQ(std::get<std::string>(all[1].value), "text");
    EXPECT_EQ(all[2].key, "b2");
    EXPECT_EQ(std::get<float>(all[2].value), 0.5f);
    EXPECT_EQ(all[3].key, "c");
    EXPECT_EQ(Bits(std::get<float>(all[3].value)), Bits(-0.0f));
}

// Readers that poll the same keys skip them while the revision stays; it must move on every
// change and only then.
TEST_F(PrefsTest, TheRevisionMovesOnlyWhenAValueChanges) {
    PlayerPrefs::SetFloat("MainColorR", 0.5f);
    std::uint64_t before = PlayerPrefs::Revision();
    // Writing the value already held is not a change, so a polling reader is not woken for
    // nothing.
    PlayerPrefs::SetFloat("MainColorR", 0.5f);
    EXPECT_EQ(PlayerPrefs::Revision(), before);
    PlayerPrefs::SetFloat("MainColorR", 0.25f);
    EXPECT_NE(PlayerPrefs::Revision(), before);
    before = PlayerPrefs::Revision();
    PlayerPrefs::SetInt("MainColorR", 0);  // another kind
    EXPECT_NE(PlayerPrefs::Revision(), before);
    before = PlayerPrefs::Revision();
    // A reset empties the store, which changes what readers would see, so the revision has to
    // differ from the one before it as well.
    PlayerPrefs::ResetForTests();
    EXPECT_NE(PlayerPrefs::Revision(), before);
}

TEST_F(PrefsTest, WithoutOpenTheStoreWorksInMemoryAndKeepsTheQueue) {
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetInt("coins", 5);
    PlayerPrefs::SetString("name", "Ada");
    PlayerPrefs::CommitFrame();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ada");
    // Nothing to commit to: the writes wait for a file instead of being dropped.
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 2u);
    // Closing a store that was not opened must leave the values readable.
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
}

TEST_F(PrefsTest, KeysNeedNotBeNulTerminated) {
    const std::string buffer = "speed.maxspeed.min";
    // The two views overlap in "max" and neither ends at a NUL. A store that read on to the
    // terminator would use the whole buffer as the first key and "maxspeed.min" as the second; the
    // last check would then find the buffer as a key.
    PlayerPrefs::SetInt(std::string_view(buffer).substr(0, 9), 1);  // "speed.max"
    PlayerPrefs::SetInt(std::string_view(buffer).substr(6, 8), 2);  // "maxspeed"
    EXPECT_EQ(PlayerPrefs::GetInt(std::string("speed.max")), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(std::string("maxspeed")), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey(buffer));
}

// --- the file ------------------------------------------------------------------------------------

TEST_F(PrefsTest, TrickyValuesAndKeysSurviveCloseAndReopenExactly) {
    PlayerPrefs::Open(File());
    ASSERT_TRUE(PlayerPrefs::IsOpen());
    const auto cases = TrickyValues();
    for (const auto& c : cases) Set(c.key, c.value);
    // The keys of the table are all distinct, so the queue holds one write for each case.
    EXPECT_EQ(PlayerPrefs::PendingWrites(), cases.size());
    PlayerPrefs::CommitFrame();
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 0u);

    Restart();
    for (const auto& c : cases) ExpectHolds(c.key, c.value);
    EXPECT_FALSE(PlayerPrefs::HasKey("nul"));  // the key with a NUL is not cut at the NUL
    RawDb raw(File());
    // The row count shows that no two keys fell together in the file, for instance by being cut at
    // a NUL or damaged in conversion.
    EXPECT_EQ(raw.Rows(), static_cast<std::int64_t>(cases.size()));
}

TEST_F(PrefsTest, CloseCommitsWhatIsStillQueued) {
    PlayerPrefs::Open(File());
    PlayerPrefs::SetInt("coins", 900);
    PlayerPrefs::SetFloat("volume", 0.25f);
    // No frame is committed before this, so both values can reach the file only through Close
    // itself.
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 0u);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 900);  // still readable after Close

    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 900);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
}

TEST_F(PrefsTest, WritesReachTheFileAtCommitFrameAndAnEmptyFrameWritesNothing) {
    PlayerPrefs::Open(File());
    RawDb raw(File());
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetString("c", "three");
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);  // visible at once
    // Int returns -1 when a query fails, so 0 also proves that Open has already created the table.
    // The rows are absent because the frame is not committed yet.
    EXPECT_EQ(raw.Rows(), 0);
    PlayerPrefs::CommitFrame();
    EXPECT_EQ(raw.Rows(), 3);

    // SQLite's data_version has a meaning only when compared with an earlier reading on the same
    // connection, so one RawDb is kept open through the whole test.
    const auto version = raw.DataVersion();
    PlayerPrefs::CommitFrame();
    // Both writes repeat the stored values. They must queue nothing, which leaves this frame as
    // empty as the one before it.
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("c", "three");
    PlayerPrefs::CommitFrame();
    EXPECT_EQ(raw.DataVersion(), version) << "a frame without changes touched the file";

    PlayerPrefs::SetInt("a", 10);
    PlayerPrefs::CommitFrame();
    EXPECT_NE(raw.DataVersion(), version);
    EXPECT_EQ(raw.Int("SELECT value FROM prefs WHERE key = CAST('a' AS BLOB)"), 10);
}

// Each case commits one value, writes another under the same key and looks at the queue. The
// case's name serves as the key, so cases do not affect each other.
TEST_F(PrefsTest, WritingTheStoredValueQueuesNothing) {
    struct Case {
        const char* name;
        Value stored;
        Value written;
        bool queued;
    };
    // A quiet NaN with payload 1. The "other NaN" case uses payload 2, so the two differ in their
    // bits alone: the same NaN again must not be queued, the other one must be.
    const float nan = FloatBits(0x7fc00001);
    const Case cases[] = {
        {"same int", 5, 5, false},
        {"other int", 5, 6, true},
        {"same float", 1.5f, 1.5f, false},
        {"zero then negative zero", 0.0f, -0.0f, true},
        {"same NaN", nan, nan, false},
        {"other NaN", nan, FloatBits(0x7fc00002), true},
        {"same text", std::string("red"), std::string("red"), false},
        {"same empty text", std::string(), std::string(), false},
        {"other text", std::string("red"), std::string("red "), true},
        {"int then equal float", 5, 5.0f, true},
        {"empty text then zero int", std::string(), 0, true},
    };
    PlayerPrefs::Open(File());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.name, c.stored);
        PlayerPrefs::CommitFrame();
        ASSERT_EQ(PlayerPrefs::PendingWrites(), 0u);
        Set(c.name, c.written);
        // The repeat shows that the queue counts keys, not calls: a changed value written twice
        // still counts as one pending write.
        Set(c.name, c.written);
        EXPECT_EQ(PlayerPrefs::PendingWrites(), c.queued ? 1u : 0u);
        PlayerPrefs::CommitFrame();
    }
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 0u);
    PlayerPrefs::SetInt("never written", 0);
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 1u) << "a new key is a write even with a default-like value";
}

TEST_F(PrefsTest, LastWriteOfAKeyInAFrameWins) {
    PlayerPrefs::Open(File());
    PlayerPrefs::SetString("car", "red");
    PlayerPrefs::CommitFrame();

    PlayerPrefs::SetInt("coins", 1);
    PlayerPrefs::SetString("coins", "many");
    PlayerPrefs::SetInt("coins", 3);
    PlayerPrefs::SetString("car", "blue");
    // The key was queued by "blue" and stays queued when the value returns to "red", so two keys
    // are pending after five writes: coins and car.
    PlayerPrefs::SetString("car", "red");  // back to the stored value within the frame
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 2u);
    PlayerPrefs::CommitFrame();

    Restart();
    ExpectHolds("coins", 3);
    ExpectHolds("car", std::string("red"));
    RawDb raw(File());
    EXPECT_EQ(raw.Rows(), 2);
}

TEST_F(PrefsTest, OpenCreatesMissingFolders) {
    // Neither "save" nor "slot 1" exists yet, so Open has to create two levels, one with a blank
    // in its name.
    const auto file = folder_.path() / "save" / "slot 1" / "prefs.db";
    PlayerPrefs::Open(file);
    ASSERT_TRUE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetInt("x", 1);
    PlayerPrefs::Close();
    EXPECT_TRUE(prefs_test::fs::is_regular_file(file));
    // Restart would open File(), which is another path, so the reset and the second Open are
    // spelled out here.
    PlayerPrefs::ResetForTests();
    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
}

TEST_F(PrefsTest, WritesMadeBeforeOpenAreNewerThanTheFile) {
    PlayerPrefs::Open(File());
    PlayerPrefs::SetInt("volume", 3);
    PlayerPrefs::SetInt("other", 7);
    // Neither CommitFrame nor Close was called, yet the values are expected in the file below, so
    // the test relies on the reset finishing the queued writes.
    PlayerPrefs::ResetForTests();

    PlayerPrefs::SetInt("volume", 9);
    PlayerPrefs::Open(File());
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("other"), 7);
    // Loading merges the two sides: "volume" keeps the value from memory and still waits to be
    // written, while "other" comes from the file and queues nothing.
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 1u);
    PlayerPrefs::CommitFrame();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 9);
}

TEST_F(PrefsTest, AValueTooLargeToStoreIsRefusedAndDoesNotBlockOthers) {
    PlayerPrefs::Open(File());
    engine::LogCapture log;
    // One byte more than 64 MiB, that is 67,108,865 characters.
    PlayerPrefs::SetString("replay", std::string((64u << 20) + 1, 'r'));
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains("'replay'"));
    // The value is refused in memory as well, so the game does not see a value that would be gone
    // after a restart.
    EXPECT_FALSE(PlayerPrefs::HasKey("replay"));
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 0u);

    PlayerPrefs::SetInt("coins", 1);
    PlayerPrefs::CommitFrame();
    EXPECT_EQ(PlayerPrefs::PendingWrites(), 0u);
    // Still the one error from the refused write: the commit does not meet that value again, and
    // "coins" goes through.
    EXPECT_EQ(log.CountErrors(), 1);
}

TEST_F(PrefsTest, RowsOfUnknownFormatAreSkippedAndLeftInTheFile) {
    {
        // The block closes this connection before the store opens the file.
        RawDb raw(File());
        ASSERT_EQ(raw.Exec("CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                           "WITHOUT ROWID"),
                  SQLITE_OK);
        // Six rows, of which four cannot be read: kind 9 is unknown, 'x' is text under the int
        // kind, 4294967296 is 2^32 and does not fit 32 bits, and 'text key' is stored as TEXT
        // where keys are BLOBs. The rows "good" and "text value" remain.
        ASSERT_EQ(raw.Exec("INSERT INTO prefs VALUES (CAST('good' AS BLOB), 1, 42), "
                           "(CAST('unknown kind' AS BLOB), 9, 1), (CAST('int as text' AS BLOB), 1, 'x'), "
                           "(CAST('too big' AS BLOB), 1, 4294967296), ('text key', 1, 2), "
                           "(CAST('text value' AS BLOB), 3, 'ok')"),
                  SQLITE_OK);
    }
    engine::LogCapture log;
    PlayerPrefs::Open(File());
    ASSERT_TRUE(PlayerPrefs::IsOpen());
    // Unreadable rows are reported with their number but not as an error, and they do not keep the
    // store from opening.
    EXPECT_EQ(log.CountErrors(), 0);
    EXPECT_TRUE(log.Contains("skipped 4 row(s)"));
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 42);
    EXPECT_EQ(PlayerPrefs::GetString("text value"), "ok");
    EXPECT_FALSE(PlayerPrefs::HasKey("text key"));
    EXPECT_FALSE(PlayerPrefs::HasKey("unknown kind"));

    PlayerPrefs::SetInt("unknown kind", 5);  // writing the key again repairs its row
    PlayerPrefs::Close();
    RawDb raw(File());
    // Still six rows: the rewritten key replaced its old row, and the three other skipped rows
    // were left as they were.
    EXPECT_EQ(raw.Rows(), 6);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("unknown kind"), 5);
}
