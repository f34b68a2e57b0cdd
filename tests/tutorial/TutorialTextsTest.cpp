/*
 * Checks how the tutorial texts are read from JSON: the shipped texts, documents with single bad
 * entries, documents that are refused whole, and the content check over a resources folder. The
 * reading tests capture the log around the call and then compare both the message and the
 * resulting texts. A bad entry costs only itself, with the built-in defaults filling the gap where
 * one is needed, while a document of the wrong shape yields no texts at all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/content/SettingsCheck.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"
#include "support/FreshRuntime.h"
#include "tutorial/TutorialTexts.h"

namespace {

using zunk::TutorialTexts;

class TutorialTextsTest : public testsupport::FreshRuntimeTest {
protected:
    TutorialTextsTest() : FreshRuntimeTest("tutorial-texts") {}
    void TearDown() override {
        TutorialTexts::ResetClassState();
        FreshRuntimeTest::TearDown();
    }
};

TEST_F(TutorialTextsTest, TheShippedTextsLoadWithoutAComplaint) {
    // The capture has to exist before Instance() is called, so that complaints made while the
    // texts load are counted.
    engine::LogCapture log;
    const TutorialTexts& texts = TutorialTexts::Instance();
    EXPECT_EQ(log.Lines().size(), 0u) << (log.Lines().empty() ? "" : log.Lines().front().text);
    EXPECT_EQ(texts.Tips.size(), 12u);
    EXPECT_FALSE(texts.LoadingLines.empty());
    for (const auto& step : texts.Steps) EXPECT_FALSE(step.Hint.empty());
    EXPECT_EQ(texts.Steps[TutorialTexts::Accelerate].Hint, "Hold Up or W to accelerate.");
}

// Each bad entry is named (file, entry) and loses nothing else.
TEST_F(TutorialTextsTest, BadEntriesAreNamedAndTheRestIsKept) {
    // One byte over the limit, the shortest text that must be refused for its length.
    const std::string longText(TutorialTexts::kMaxLineBytes + 1, 'x');
    struct Case {
        const char* name;
        std::string json;
        std::string logged;
        std::function<void(const TutorialTexts&)> check;
    };
    // The checks below capture this by reference, so it has to outlive the table of cases.
    const TutorialTexts defaults = TutorialTexts::Defaults();
    // Each row holds one fault, a piece of the message it must cause and a check of what survives.
    // A list with a usable entry keeps just the usable ones; a list with none, or a value that is
    // not a list, falls back to the default tips. "Doc" in the expected messages is the name
    // passed to FromJson below.
    const Case cases[] = {
        {"a tip that is not a text", R"({"kind": "TutorialTexts", "Tips": ["One.", 5, "Two."]})",
         "Doc: member \"Tips[1]\"",
         [](const TutorialTexts& t) {
             // The message counts positions in the document, not in the result: 5 is Tips[1]
             // there, and once it is dropped "Two." moves up to index 1.
             EXPECT_EQ(t.Tips, (std::vector<std::string>{"One.", "Two."}));
         }},
        {"a tip too long", R"({"kind": "TutorialTexts", "Tips": ["One.", ")" + longText + R"("]})",
         "Doc: member \"Tips[1]\"", [](const TutorialTexts& t) { EXPECT_EQ(t.Tips.size(), 1u); }},
        {"an empty tip", R"({"kind": "TutorialTexts", "Tips": ["", "One."]})", "Doc: member \"Tips[0]\"",
         [](const TutorialTexts& t) { EXPECT_EQ(t.Tips.size(), 1u); }},
        {"a control character", R"({"kind": "TutorialTexts", "LoadingLines": ["a\u0007b", "ok"]})",
         "Doc: member \"LoadingLines[0]\"",
         [](const TutorialTexts& t) { EXPECT_EQ(t.LoadingLines.size(), 1u); }},
        {"no usable tip", R"({"kind": "TutorialTexts", "Tips": [1, 2]})", "no usable text",
         [&](const TutorialTexts& t) { EXPECT_EQ(t.Tips, defaults.Tips); }},
        {"tips not a list", R"({"kind": "TutorialTexts", "Tips": "One."})", "not an array",
         [&](const TutorialTexts& t) { EXPECT_EQ(t.Tips, defaults.Tips); }},
        {"a delay out of range",
         R"({"kind": "TutorialTexts", "Steps": {"Steer": {"Hint": "Turn now.", "Delay": 1e9}}})",
         "Doc.Steps.Steer",
         [&](const TutorialTexts& t) {
             // The fault costs one field, not the whole lesson: the new hint is taken while the
             // delay of 1e9 gives way to the default.
             EXPECT_EQ(t.Steps[TutorialTexts::Steer].Hint, "Turn now.");
             EXPECT_FLOAT_EQ(t.Steps[TutorialTexts::Steer].Delay, defaults.Steps[TutorialTexts::Steer].Delay);
         }},
        {"a hint too long for its strip",
         R"({"kind": "TutorialTexts", "Steps": {"Brake": {"Hint": ")" +
             std::string(TutorialTexts::kMaxHintBytes + 1, 'b') + R"("}}})",
         "Doc.Steps.Brake",
         [&](const TutorialTexts& t) {
             EXPECT_EQ(t.Steps[TutorialTexts::Brake].Hint, defaults.Steps[TutorialTexts::Brake].Hint);
         }},
        {"a missing lesson", R"({"kind": "TutorialTexts", "Steps": {}})", "Welcome",
         [&](const TutorialTexts& t) { EXPECT_EQ(t.Steps[0].Hint, defaults.Steps[0].Hint); }},
        {"an unknown lesson", R"({"kind": "TutorialTexts", "Steps": {"Fly": {}}})", "Fly",
         [](const TutorialTexts&) {}},
        {"a lesson not an object", R"({"kind": "TutorialTexts", "Steps": {"Reset": 3}})", "Reset",
         [&](const TutorialTexts& t) { EXPECT_EQ(t.Steps[4].Hint, defaults.Steps[4].Hint); }},
        {"a key cap too long",
         R"({"kind": "TutorialTexts", "Steps": {"Steer": {"Control": "Steer with the arrow keys now"}}})",
         "Control",
         [&](const TutorialTexts& t) {
             // The key cap is written inside its lesson in the JSON but is read back from
             // Controls, which uses the same lesson index as Steps.
             EXPECT_EQ(t.Controls[TutorialTexts::Steer], defaults.Controls[TutorialTexts::Steer]);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps a message from an earlier row from satisfying this
        // one.
        engine::LogCapture log;
        const auto texts = TutorialTexts::FromJson(c.json, "Doc");
        // Even a document with a bad entry must give a result; the assertion also guards the
        // dereference passed to the check.
        ASSERT_TRUE(texts.has_value());
        EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "nothing logged" : log.Lines()[0].text);
        c.check(*texts);
    }
}

TEST_F(TutorialTextsTest, ADocumentThatIsNoSuchRecordGivesTheGameItsOwnTexts) {
    // In turn: no text at all, an array instead of an object, a record of another kind, and an
    // object that lacks both its kind and its closing brace.
    for (const char* text : {"", "[1]", "{\"kind\": \"UIThemes\"}", "{\"Tips\": [\"a\"]"}) {
        SCOPED_TRACE(text);
        engine::LogCapture log;
        EXPECT_FALSE(TutorialTexts::FromJson(text, "Doc").has_value());
        EXPECT_TRUE(log.Contains("Doc"));
    }
}

// The content check reads the file with the same reader and names the file and the entry.
TEST_F(TutorialTextsTest, TheContentCheckNamesTheFileAndTheBadEntry) {
    const std::filesystem::path resources = process_->folder() / "Resources";
    std::filesystem::create_directories(resources);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the check reads it.
    std::ofstream(resources / "TutorialTexts.json")
        << R"({"kind": "TutorialTexts", "Tips": ["Fine.", 7], "Steps": {"Brake": {"Delay": -2}}})";
    zunk::content::Problems problems;
    zunk::content::CheckSettingsResources(resources, problems);
    // Joining the problems lets the searches ignore their order and lets a failure print the whole
    // list.
    std::string lines;
    for (const std::string& line : problems.Lines()) lines += line + "\n";
    EXPECT_NE(lines.find("Resources/TutorialTexts.json: TutorialTexts: Tips[1]: is not a text; left out"),
              std::string::npos)
        << lines;
    // A negative delay is refused too, here -2. The lesson is part of the path before the colon,
    // and the field follows it.
    EXPECT_NE(lines.find("Resources/TutorialTexts.json: TutorialTexts.Steps.Brake: Delay: must be a number"),
              std::string::npos)
        << lines;
}

}  // namespace
