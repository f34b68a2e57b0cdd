/*
 * Checks the XML level list from both sides: the exact text it writes and the range of documents
 * it reads or refuses. Lists go through ToText and LoadFromText in memory, or through Save and
 * Load in a folder made for each test. Errors arrive as LevelListError, whose text is compared in
 * part, so the wording counts. The later tests cover saving over old files, failures part way and
 * the rule that the old file survives them.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "level/LevelContainer.h"
#include "platform/services/FileRead.h"
#include "support/RunInChild.h"

namespace {

namespace fs = std::filesystem;
using zunk::Level;
using zunk::LevelContainer;
using zunk::LevelListError;

// Each level is its start position as x, y, z followed by its difficulty factor. The values
// include a fraction, a negative and zeros, and the two levels differ in every field but z's sign
// aside, so a swap of order would show.
const LevelContainer kTwoLevels{{{{1.5f, 0.0f, -2.0f}, 3}, {{0.0f, 10.0f, 0.0f}, 1}}};

// The fixed form byte by byte: two spaces per depth, plain line feeds, whole floats without a
// decimal point and a line feed at the end. A change here means that files written from then on
// differ from those already saved.
const char* const kTwoLevelsText =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<LevelContainer>\n"
    "  <Levels>\n"
    "    <Level>\n"
    "      <StartPosition>\n"
    "        <x>1.5</x>\n"
    "        <y>0</y>\n"
    "        <z>-2</z>\n"
    "      </StartPosition>\n"
    "      <DifficultyFactor>3</DifficultyFactor>\n"
    "    </Level>\n"
    "    <Level>\n"
    "      <StartPosition>\n"
    "        <x>0</x>\n"
    "        <y>10</y>\n"
    "        <z>0</z>\n"
    "      </StartPosition>\n"
    "      <DifficultyFactor>1</DifficultyFactor>\n"
    "    </Level>\n"
    "  </Levels>\n"
    "</LevelContainer>\n";

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// string, which the comparisons with a full text then reject.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is destroyed at the end of the statement, so the text is flushed and the
// file closed before the caller goes on.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The error a read of `text` throws; empty when it reads.
std::string ReadError(const std::string& text) {
    try {
        LevelContainer::LoadFromText(text);
    } catch (const LevelListError& e) {
        return e.what();
    }
    return "";
}

// Wraps the fields of a single level in the elements around it, so that a case shows just the part
// it is about. The level it makes has index 0, which is the number error messages give.
std::string OneLevel(const std::string& inside) {
    return "<LevelContainer><Levels><Level>" + inside + "</Level></Levels></LevelContainer>";
}

class LevelContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's files. Removing the folder first clears what a crashed run with the same id may
        // have left.
        folder_ =
            fs::temp_directory_path() / ("zunk-levellist-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path File(const char* name = "levels.xml") const { return folder_ / name; }

    fs::path folder_;
};

TEST_F(LevelContainerTest, TwoLevelsSavedReadBackInOrderInTheFixedForm) {
    kTwoLevels.Save(File());
    EXPECT_EQ(Slurp(File()), kTwoLevelsText);
    const LevelContainer read = LevelContainer::Load(File());
    ASSERT_EQ(read.Levels.size(), 2u);
    EXPECT_EQ(read.Levels[0], (Level{{1.5f, 0.0f, -2.0f}, 3}));
    EXPECT_EQ(read.Levels[1], (Level{{0.0f, 10.0f, 0.0f}, 1}));
    // Reads the expected text itself, so the reader is checked against the fixed form and not
    // merely against whatever the writer produced.
    EXPECT_EQ(LevelContainer::LoadFromText(kTwoLevelsText), kTwoLevels);
}

TEST_F(LevelContainerTest, AnEmptyListWritesAnEmptyLevelsElement) {
    LevelContainer{}.Save(File());
    // A list without levels still has its Levels element, in the short form, and reads back as an
    // empty list.
    EXPECT_NE(Slurp(File()).find("<LevelContainer>\n  <Levels />\n</LevelContainer>"), std::string::npos)
        << Slurp(File());
    EXPECT_TRUE(LevelContainer::Load(File()).Levels.empty());
}

// Every float comes back as the same float, from text no longer than it needs.
TEST_F(LevelContainerTest, FloatsTakeTheirShortestTextAndReadBackExactly) {
    // The cases take the extremes: 0.1 has no exact binary form, 1e-45 stands for the smallest
    // float above zero, the largest finite one needs eight digits, and 16777216 is written out in
    // full instead of with an exponent.
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.1f, "0.1"},
                 {-0.0f, "-0"},
                 {1e-45f, "1e-45"},
                 {std::numeric_limits<float>::max(), "3.4028235e+38"},
                 {16777216.0f, "16777216"},
                 {123.456f, "123.456"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const LevelContainer list{{{{c.value, 0.0f, 0.0f}, 0}}};
        const std::string text = list.ToText();
        EXPECT_NE(text.find(std::string("<x>") + c.text + "</x>"), std::string::npos) << text;
        const float back = LevelContainer::LoadFromText(text).Levels.at(0).StartPosition.x;
        // -0 equals 0 in a comparison, so the check on the value alone would miss a lost minus
        // sign.
        EXPECT_EQ(std::signbit(back), std::signbit(c.value));
        EXPECT_EQ(back, c.value);
    }
}

// A locale with a decimal comma, in the C library when one can be had and in C++ streams always.
class CommaLocale {
public:
    CommaLocale() {
        struct Comma : std::numpunct<char> {
            char do_decimal_point() const override { return ','; }
            std::string do_grouping() const override { return "\3"; }
            char do_thousands_sep() const override { return '.'; }
        };
        // The locale takes ownership of the facet and deletes it. A locale put together this way
        // has no name, so making it global leaves the C library's locale alone, and that one is
        // set separately.
        previousCpp_ = std::locale::global(std::locale(std::locale::classic(), new Comma));
        // The name is copied into a string because the pointer setlocale returns may be
        // overwritten by the next call to it.
        previousC_ = std::setlocale(LC_ALL, nullptr);
        // Being accepted by setlocale is not enough; the locale must also print a comma. On
        // success builtIn_ stays empty, which tells the destructor that there is no folder to
        // remove.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"})
            if (std::setlocale(LC_ALL, name) && DecimalComma()) return;
        // None installed: build one where localedef can.
        const fs::path dir = fs::temp_directory_path() / ("zunk-locale-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        builtIn_ = dir;
        // The locale is compiled into the temporary folder, and LOCPATH then makes the C library
        // look there. If this fails too, no comma locale is set, and the test finds that out by
        // asking DecimalComma.
        const std::string command =
            "localedef -i de_DE -f UTF-8 " + (dir / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
        // localedef may warn (and say so in its status) yet write a usable locale.
        [[maybe_unused]] const int status = std::system(command.c_str());
        ::setenv("LOCPATH", dir.c_str(), 1);
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    ~CommaLocale() {
        // The locale is set back before the folder it was loaded from is deleted.
        std::setlocale(LC_ALL, previousC_.c_str());
        std::locale::global(previousCpp_);
        if (!builtIn_.empty()) {
            ::unsetenv("LOCPATH");
            fs::remove_all(builtIn_);
        }
    }
    // Asks the C library directly by printing 1.5, which gives "1,5" or "1.5" according to the
    // current locale.
    static bool DecimalComma() {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        return std::string(text) == "1,5";
    }

private:
    std::locale previousCpp_;
    std::string previousC_;
    fs::path builtIn_;
};

TEST_F(LevelContainerTest, ADecimalCommaLocaleChangesNeitherTheWritingNorTheReading) {
    CommaLocale comma;
    std::ostringstream stream;
    stream << 1234.5;
    // Proves that the C++ side is really in force, as 1234.5 with groups of three becomes
    // "1.234,5". Without this the test could pass under the plain locale.
    ASSERT_EQ(stream.str(), "1.234,5") << "the C++ locale took";
    // A machine with no such C locale gets a note instead of a failure; the stream half of the
    // test still counts.
    if (!CommaLocale::DecimalComma()) std::cout << "[ note ] no C library locale with a decimal comma here\n";
    kTwoLevels.Save(File());
    EXPECT_EQ(Slurp(File()), kTwoLevelsText);
    EXPECT_EQ(LevelContainer::Load(File()), kTwoLevels);
    // The file format has a decimal point whatever the locale, so "1,5" must still be refused and
    // not read as 1.5 or cut to 1.
    EXPECT_NE(ReadError(OneLevel("<StartPosition><x>1,5</x></StartPosition>")), "");
}

// What the reader takes besides its own writing: no declaration, namespaces on the root, schema
// number forms, white space around them, elements it does not know anywhere, missing fields.
TEST_F(LevelContainerTest, TheReaderTakesOtherWritersDocuments) {
    // Fields that are missing stay 0, and elements count only where they belong: in "unknown
    // elements" the difficulty of 9 inside Extra is passed over and the result is 0. Of the number
    // forms, ".5" gives 0.5, "-2.5E1" gives -25 and "5." gives 5.
    const struct {
        const char* name;
        std::string text;
        LevelContainer expected;
    } cases[] = {
        {"no declaration",
         "<LevelContainer><Levels><Level><StartPosition><x>1.5</x><y>0</y><z>-2</z>"
         "</StartPosition><DifficultyFactor>3</DifficultyFactor></Level></Levels></LevelContainer>",
         {{{{1.5f, 0.0f, -2.0f}, 3}}}},
        {"namespaces and a declaration",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<LevelContainer "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
         "<Levels><Level><DifficultyFactor>7</DifficultyFactor></Level></Levels></LevelContainer>",
         {{{{0.0f, 0.0f, 0.0f}, 7}}}},
        {"schema number forms",
         OneLevel("<StartPosition><x>+1.5</x><y>.5</y><z>-2.5E1</z></StartPosition>"
                  "<DifficultyFactor>+4</DifficultyFactor>"),
         {{{{1.5f, 0.5f, -25.0f}, 4}}}},
        {"white space around numbers",
         OneLevel("<StartPosition><x>\n  5.  </x></StartPosition>"
                  "<DifficultyFactor>\t-2\n</DifficultyFactor>"),
         {{{{5.0f, 0.0f, 0.0f}, -2}}}},
        {"unknown elements",
         "<LevelContainer><Name>x</Name><Levels><Note/><Level><Sky>Fog</Sky><StartPosition>"
         "<w>9</w><y>2</y></StartPosition><Extra><Deep><DifficultyFactor>9</DifficultyFactor>"
         "</Deep></Extra></Level></Levels></LevelContainer>",
         {{{{0.0f, 2.0f, 0.0f}, 0}}}},
        {"a level without a difficulty",
         OneLevel("<StartPosition><x>1</x><y>2</y><z>3</z></StartPosition>"),
         {{{{1.0f, 2.0f, 3.0f}, 0}}}},
        {"an empty level", OneLevel(""), {{Level{}}}},
        {"no Levels element", "<LevelContainer/>", {}},
        {"fields in the other order",
         OneLevel("<DifficultyFactor>2</DifficultyFactor><StartPosition><z>1</z>"
                  "</StartPosition>"),
         {{{{0.0f, 0.0f, 1.0f}, 2}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The exception is caught per case, so one refused document is reported with its reason
        // and the others still run.
        try {
            EXPECT_EQ(LevelContainer::LoadFromText(c.text), c.expected);
        } catch (const LevelListError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST_F(LevelContainerTest, AForeignRootElementFailsToRead) {
    // The root is wrong although the Levels inside it look right. The error must name the file as
    // well as the element, because Load knows the path and LoadFromText does not.
    Write(File(), "<?xml version=\"1.0\"?><LevelList><Levels><Level/></Levels></LevelList>");
    try {
        LevelContainer::Load(File());
        ADD_FAILURE() << "read";
    } catch (const LevelListError& e) {
        EXPECT_NE(std::string(e.what()).find(File().string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("root element <LevelList>, not <LevelContainer>"),
                  std::string::npos)
            << e.what();
    }
}

// Every document that is not a level list is refused with the reason, and nothing is read.
TEST_F(LevelContainerTest, AMalformedDocumentIsRefusedWithItsReason) {
    std::string deep;
    // 100000 open tags, 300000 characters, check that depth alone cannot exhaust the stack: the
    // document must end in an ordinary error.
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    std::string tooMany = "<LevelContainer><Levels>";
    // The <= makes kMaxLevels + 1 elements, 10001, which is one more than allowed.
    for (std::size_t i = 0; i <= LevelContainer::kMaxLevels; ++i) tooMany += "<Level/>";
    tooMany += "</Levels></LevelContainer>";
    // The truncated text keeps 150 characters and so ends after "<z>-2" of the first level. 1e39
    // lies beyond the largest float, about 3.4e38, and 2147483648 is one above the largest 32-bit
    // integer. The "too big" text is all blanks, yet the reason must be its size and not the
    // missing root, so the size is looked at first.
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty text", "", "No document element"},
        {"white space only", " \n\t", "No document element"},
        {"truncated", std::string(kTwoLevelsText).substr(0, 150), "not a well-formed XML document"},
        {"broken mark-up with its place", "<LevelContainer>\n<Levels><Level></Levels>", "at line 2, column"},
        {"text, not XML", "levels: 1.5 0 -2", "not a well-formed XML document"},
        {"wrong root", "<Levels><Level/></Levels>", "root element <Levels>"},
        {"two roots", "<LevelContainer/><LevelContainer/>", "has more than one root element"},
        {"non-numeric x", OneLevel("<StartPosition><x>left</x></StartPosition>"),
         "level 0: StartPosition.x is \"left\", not a number"},
        {"decimal comma", OneLevel("<StartPosition><y>1,5</y></StartPosition>"),
         "StartPosition.y is \"1,5\""},
        {"empty x", OneLevel("<StartPosition><x/></StartPosition>"),
         "StartPosition.x is empty, not a number"},
        {"nested garbage in z", OneLevel("<StartPosition><z><z>1</z></z></StartPosition>"),
         "StartPosition.z is empty"},
        {"deep unclosed nesting", "<LevelContainer>" + deep, "not a well-formed XML document"},
        {"hexadecimal float", OneLevel("<StartPosition><x>0x1p3</x></StartPosition>"), "not a number"},
        {"lower-case inf", OneLevel("<StartPosition><x>inf</x></StartPosition>"), "not a number"},
        {"NaN", OneLevel("<StartPosition><x>NaN</x></StartPosition>"), "StartPosition.x is NaN; a start"},
        {"INF", OneLevel("<StartPosition><y>INF</y></StartPosition>"), "StartPosition.y is INF; a start"},
        {"-INF", OneLevel("<StartPosition><z>-INF</z></StartPosition>"), "StartPosition.z is -INF; a start"},
        {"beyond a float", OneLevel("<StartPosition><x>1e39</x></StartPosition>"),
         "beyond what a float holds"},
        {"fractional difficulty", OneLevel("<DifficultyFactor>3.5</DifficultyFactor>"),
         "DifficultyFactor is \"3.5\", not a whole number"},
        {"difficulty past int32", OneLevel("<DifficultyFactor>2147483648</DifficultyFactor>"),
         "outside -2147483648 to 2147483647"},
        {"empty difficulty", OneLevel("<DifficultyFactor></DifficultyFactor>"), "DifficultyFactor is empty"},
        {"bad value in the second level",
         "<LevelContainer><Levels><Level/><Level><DifficultyFactor>x</DifficultyFactor></Level></Levels>"
         "</LevelContainer>",
         "level 1: DifficultyFactor"},
        {"too many levels", tooMany, "holds more than 10000 levels"},
        {"too big", std::string(LevelContainer::kMaxBytes + 1, ' '), "more than a level list may be"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = ReadError(c.text);
        // A document that reads gives an empty error, in which no reason can be found, so wrongly
        // accepting one fails here too.
        EXPECT_NE(error.find(c.reason), std::string::npos) << "error: \"" << error << "\"";
    }
    // The most levels a list may hold read.
    std::string most = "<LevelContainer><Levels>";
    // Exactly kMaxLevels elements, so the limit itself is allowed and one above it is not.
    for (std::size_t i = 0; i < LevelContainer::kMaxLevels; ++i) most += "<Level/>";
    EXPECT_EQ(LevelContainer::LoadFromText(most + "</Levels></LevelContainer>").Levels.size(),
              LevelContainer::kMaxLevels);
}

TEST_F(LevelContainerTest, AFileThatIsNotThereOrNotAFileIsAnErrorNamingIt) {
    // The second path is the test's own folder: it exists but is no regular file, and must give an
    // error with its name as a missing file does.
    for (const fs::path& path : {File("missing.xml"), folder_}) {
        SCOPED_TRACE(path.string());
        try {
            LevelContainer::Load(path);
            ADD_FAILURE() << "read";
        } catch (const LevelListError& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
    }
    // A file past the size cap is not read into memory at all.
    Write(File("huge.xml"), "");
    // Sets the length to one byte over the cap without writing that much data.
    fs::resize_file(File("huge.xml"), LevelContainer::kMaxBytes + 1);
    EXPECT_THROW(LevelContainer::Load(File("huge.xml")), LevelListError);
}

TEST_F(LevelContainerTest, SavingOverAnExistingFileReplacesItsWholeContents) {
    // The old contents are far longer than the new list and hold three levels of their own.
    // Anything left over after the save would make the file differ from ToText.
    Write(File(), std::string(10000, 'x') +
                      "<LevelContainer><Levels><Level/><Level/><Level/></Levels></LevelContainer>");
    const LevelContainer one{{{{4.0f, 5.0f, 6.0f}, 2}}};
    one.Save(File());
    EXPECT_EQ(Slurp(File()), one.ToText());
    EXPECT_EQ(LevelContainer::Load(File()), one);
    kTwoLevels.Save(File());
    EXPECT_EQ(Slurp(File()), kTwoLevelsText);

    // The file keeps its mode; a new one is readable by all, as a plain file is.
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    one.Save(File());
    EXPECT_EQ(fs::status(File()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    one.Save(File("new.xml"));
    EXPECT_EQ(fs::status(File("new.xml")).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                             fs::perms::group_read | fs::perms::others_read);
}

// A writer killed between making its temporary file and the rename leaves that file; the next save
// clears it, so lists written over and over in a crashing run do not pile up in the folder.
TEST_F(LevelContainerTest, ASaveClearsTheTemporaryFilesOfAKilledSave) {
    // Both names start like a temporary file of this list, but "Ab12Cd" has six characters after
    // the dot and "notours" seven. The first must go and the second must stay, so the clearing may
    // not take everything that shares the prefix.
    const fs::path left = File().string() + ".tmp.Ab12Cd";
    const fs::path other = File().string() + ".tmp.notours";
    Write(left, "<LevelContainer><Lev");
    Write(other, "kept");
    kTwoLevels.Save(File());
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_EQ(Slurp(File()), kTwoLevelsText);
}

// A save that fails leaves the old list whole and says why; no temporary file stays behind.
TEST_F(LevelContainerTest, AFailedSaveLeavesTheOldFileAndReachesTheCaller) {
    kTwoLevels.Save(File());
    // Fifty levels make a text far longer than the 64 bytes the child may write below.
    const LevelContainer bigger{std::vector<Level>(50, Level{{1.0f, 2.0f, 3.0f}, 4})};

    // The disk refuses the write part way (a full disk, a quota): here a file size limit.
    const std::string child = testsupport::RunInChild([&]() -> std::string {
        // Going over the file size limit raises this signal, which would end the process. With it
        // ignored the write fails with an error instead, and that error is what Save has to
        // report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit holds for the whole process, and a lowered hard limit cannot in general be
        // raised again, so this runs in a child and the parent's later saves are not affected.
        const rlimit limit{64, 64};
        CHILD_EXPECT(setrlimit(RLIMIT_FSIZE, &limit) == 0);
        try {
            bigger.Save(File());
            return "the save reported success";
        } catch (const LevelListError& e) {
            CHILD_EXPECT(std::string(e.what()).find("cannot save the level list " + File().string()) !=
                         std::string::npos);
            CHILD_EXPECT(std::string(e.what()).find("the file is left as it was") != std::string::npos);
        }
        return "";
    });
    // The child hands back an empty string when all went as expected, and otherwise the text of
    // what went wrong.
    EXPECT_EQ(child, "");
    EXPECT_EQ(Slurp(File()), kTwoLevelsText);

    // The folder is gone; a folder stands where the file should.
    EXPECT_THROW(bigger.Save(folder_ / "gone" / "levels.xml"), LevelListError);
    // A folder cannot be replaced by a file through a rename, so the save must fail and the folder
    // must still be there.
    fs::create_directory(File("taken.xml"));
    EXPECT_THROW(bigger.Save(File("taken.xml")), LevelListError);
    EXPECT_TRUE(fs::is_directory(File("taken.xml")));

    // A start that is not finite is refused before anything is written.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // The bad start is in the second level, behind a valid one, so the message must say level
        // 1 and name the y field.
        const LevelContainer broken{{Level{}, Level{{0.0f, bad, 0.0f}, 1}}};
        try {
            broken.Save(File());
            ADD_FAILURE() << "saved";
        } catch (const LevelListError& e) {
            EXPECT_NE(std::string(e.what()).find("level 1: StartPosition.y is"), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(Slurp(File()), kTwoLevelsText);
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder_))
        left.push_back(entry.path().filename().string());
    // The order in which a folder's entries come is not specified, so the names are sorted before
    // the comparison. Just the saved list and the folder made above may be left, with no temporary
    // file from any of the failed saves.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"levels.xml", "taken.xml"}));
}

}  // namespace
