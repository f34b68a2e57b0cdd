/*
 * Checks the helpers that bring outside text into the engine: a size-limited file read, a JSON
 * parser with a nesting limit, a UTF-8 check and a quoting function for log lines. Bad input comes
 * back as a result to inspect, such as a status, an error text or a discarded JSON value, and not
 * as an exception. Special files are made in a temporary folder, and the rest works on strings in
 * memory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "TempDir.h"
#include "platform/services/FileRead.h"
#include "platform/services/JsonText.h"
#include "platform/services/Log.h"
#include "platform/services/Utf8.h"

using namespace engine;

TEST(ReadRegularFile, ReadsOnlyRegularFilesWithinTheLimit) {
    testutil::TempDir dir;
    const auto file = dir.Write("a.txt", "hello");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directories(dir.path() / "folder");

    EXPECT_EQ(ReadRegularFile(file).text, "hello");
    EXPECT_EQ(ReadRegularFile(dir.path() / "missing").status, FileReadStatus::Missing);
    // A FIFO with no writer would block a plain open for ever.
    EXPECT_EQ(ReadRegularFile(dir.path() / "fifo").status, FileReadStatus::NotRegular);
    EXPECT_EQ(ReadRegularFile(dir.path() / "folder").status, FileReadStatus::NotRegular);
    // This device yields bytes without end, so it has to be refused by its type; reading up to the
    // end would not finish.
    EXPECT_EQ(ReadRegularFile("/dev/zero").status, FileReadStatus::NotRegular);
    // The file holds five bytes against a limit of four. The result carries no shortened text that
    // could pass for the whole file, and the error names the path.
    const FileText tooBig = ReadRegularFile(file, 4);
    EXPECT_EQ(tooBig.status, FileReadStatus::TooLarge);
    EXPECT_TRUE(tooBig.text.empty());
    EXPECT_NE(tooBig.error.find(file.string()), std::string::npos);
}

TEST(ParseJson, RefusesDeepNestingAndNamesWhereTextIsBroken) {
    EXPECT_EQ(ParseJson(R"({"a": [1, {"b": 2}]})").value["a"][1]["b"], 2);
    // 64 levels are the deepest nesting that is still accepted.
    EXPECT_TRUE(ParseJson(std::string(64, '[') + std::string(64, ']')).ok());

    // Deep enough to overflow the stack in a recursive copy or comparison.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    const JsonText refused = ParseJson(deep);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.value.is_discarded());
    EXPECT_NE(refused.error.find("deeper than 64"), std::string::npos);

    // The value is absent after the colon on the second line of the text, and the message has to
    // point there.
    const JsonText broken = ParseJson("{\n  \"a\": ,\n}");
    EXPECT_NE(broken.error.find("line 2"), std::string::npos) << broken.error;
    EXPECT_TRUE(ParseJson("// note\n{}", /*allowComments=*/true).ok());
    EXPECT_FALSE(ParseJson("// note\n{}").ok());

    // A number no double holds is refused like any other bad text, not thrown past the caller.
    for (const char* text : {R"({"reward": 1e309})", "[-1e400]"}) {
        // Declared outside the macro so that the result can be examined after it. The largest
        // double is about 1.8e308, so both numbers are out of range.
        JsonText overflow;
        ASSERT_NO_THROW(overflow = ParseJson(text)) << text;
        EXPECT_FALSE(overflow.ok()) << text;
        EXPECT_TRUE(overflow.value.is_discarded()) << text;
        EXPECT_NE(overflow.error.find("number overflow"), std::string::npos) << overflow.error;
    }
}

TEST(Utf8, TellsWellFormedTextFromBrokenBytes) {
    struct Case {
        std::string text;
        bool valid;
    };
    // The valid rows cover sequences of one, two and four bytes. A lone c3 announces a second byte
    // that does not come, c0 af would be a longer spelling of the slash, and ff does not occur in
    // UTF-8.
    const Case cases[] = {
        {"plain", true},
        {"gr\xc3\xbc\xc3\x9f", true},
        {"\xf0\x9f\x9a\x97", true},
        {"\xc3", false},
        {"\xc0\xaf", false} /* overlong */,
        {"\xed\xa0\x80", false} /* surrogate */,
        {"\xf4\x90\x80\x80", false} /* past U+10FFFF */,
        {"\xff", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
}

TEST(QuoteForLog, EscapesControlsAndBrokenBytesAndCutsLongText) {
    // Newline, escape and the stray ff become visible escapes, so the text stays on one log line,
    // while the well-formed two-byte letter passes unchanged.
    EXPECT_EQ(QuoteForLog("a\nb\x1b[2J\xff \xc3\xbc"), "a\\nb\\x1b[2J\\xff \xc3\xbc");
    // With a limit of 10, ten bytes are kept and the other 990 are counted in the note.
    const std::string cut = QuoteForLog(std::string(1000, 'x'), 10);
    EXPECT_EQ(cut, std::string(10, 'x') + "... (990 more bytes)");
}
