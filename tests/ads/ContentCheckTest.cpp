// The content checks of the settings and brand texts: what a load would refuse, without a load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdInitializer.h"
#include "ads/AdvertisementHandler.h"
#include "ads/support/AdSettingsTestBase.h"
#include "frame/ZUNKSettings.h"

namespace {

using adtest::Doc;
using zunk::AdInitializer;
using zunk::AdvertisementHandler;

// Climbs from this source file through ads and tests to the folder that holds both tests and
// assets, so moving the file to another depth breaks the path. If the compiler was given a
// relative path, the result is relative to the working directory.
std::filesystem::path Assets() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

// Binary mode keeps the bytes as stored, which the UTF-8 check depends on. A file that cannot be
// opened yields an empty string and no error, so callers first make sure that it exists.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Against the fixture: a check must leave the handler, the class-wide fields, the files and the
// log as they were.
class ContentCheckTest : public adtest::AdSettingsTest {};

TEST_F(ContentCheckTest, ShippedDocumentsPass) {
    const std::filesystem::path settings[] = {
        Assets() / "ad_settings" / "advertisement_settings" / "com.zunkgames.zunkdrive.xml",
        Assets() / "ad_settings" / "advertisement_settings" / "Default_ZUNK Games.xml",
        Assets() / "ZUNKAds" / "ManualXML" / "com.zunkgames.zunkdrive.xml",
    };
    for (const auto& path : settings) {
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
        // Compared with an empty list instead of asking for empty(), so that a failure prints the
        // problems found.
        EXPECT_EQ(AdvertisementHandler::CheckDocumentText(ReadText(path)), std::vector<std::string>{})
            << path;
    }
    EXPECT_EQ(AdvertisementHandler::CheckDocumentText(AdvertisementHandler::GetFileXMLData()),
              std::vector<std::string>{});
    const auto brands = Assets() / "ad_settings" / "advertisement_settings" / "ApplicationBrands.xml";
    ASSERT_TRUE(std::filesystem::is_regular_file(brands));
    // The brand file has its own format and therefore its own check.
    EXPECT_EQ(AdvertisementHandler::CheckBrandFileText(ReadText(brands)), std::vector<std::string>{});
}

TEST_F(ContentCheckTest, BrokenSettingsTextsNameTheirProblem) {
    // A valid event added to some of the texts, so that the fault named in the row is the only
    // one. In the UTF-8 row, for instance, the byte E9 announces a longer sequence but is followed
    // by a quote. Being well-formed is not enough either: an error page and a text with only a
    // dialogue are both refused.
    const std::string event =
        R"(<Advertisement Name="GameFail"><AdvertisementType Name="Admob"><Percentage>10</Percentage></AdvertisementType></Advertisement>)";
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
    } cases[] = {
        {"not XML", "ads=on", "not well-formed XML"},
        {"cut short", "<Root><Advertisement Name=\"GameFail\">", "not well-formed XML"},
        {"not UTF-8", Doc("<ApplicationBrandName Value=\"Z\xe9\" />" + event), "not UTF-8"},
        {"an error page", "<html><body><h1>502 Bad Gateway</h1></body></html>",
         "not an ad settings document"},
        {"dialogues only", Doc("<PrivacyDialogue><Text>t</Text><PrivacyURL>u</PrivacyURL></PrivacyDialogue>"),
         "not an ad settings document"},
        {"negative share",
         Doc(R"(<Advertisement Name="GameFail"><AdvertisementType Name="Admob"><Percentage>-1</Percentage></AdvertisementType></Advertisement>)"),
         "is negative (-1)"},
        {"negative skip count",
         Doc(R"(<Advertisement Name="GameFail"><SkipCount>-3</SkipCount></Advertisement>)"),
         "<SkipCount> of event GameFail is negative (-3)"},
        {"event without a name", Doc(R"(<Advertisement><SkipCount>1</SkipCount></Advertisement>)"),
         "<Advertisement> has no attribute Name"},
        {"comment in the failure order", Doc(event + "<FailureStack><!-- c --></FailureStack>"),
         "a comment inside"},
    };
    AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    // The local copy and the delay are noted before the first check, to be compared once all
    // texts, broken and good, have been through.
    const auto localBefore = ReadLocalCopy();
    const float delayBefore = zunk::ZUNKSettings::getAD_SHOW_DELAY();
    // Drops what the set-up logged, so that any line found at the end came from a check.
    log->Clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto problems = AdvertisementHandler::CheckDocumentText(c.text);
        // Exactly one problem per text: a fault must not set off further reports.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
    // A good text changes nothing either.
    EXPECT_TRUE(AdvertisementHandler::CheckDocumentText(Doc("<AdShowDelay Value=\"9\" />" + event +
                                                            "<PrivacyDialogue><Text>t</Text><PrivacyURL>u"
                                                            "</PrivacyURL></PrivacyDialogue>"))
                    .empty());
    // The good text holds a GameFail event, a privacy dialogue and a delay of 9, so loading it by
    // mistake would show up in one of these comparisons.
    EXPECT_TRUE(handler->AdEvents.empty());
    EXPECT_FALSE(AdInitializer::ShouldShowPrivacyDialogue);
    EXPECT_FLOAT_EQ(zunk::ZUNKSettings::getAD_SHOW_DELAY(), delayBefore);
    EXPECT_EQ(ReadLocalCopy(), localBefore);
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log->Lines().empty()) << log->Lines().front().text;
}

TEST_F(ContentCheckTest, BrokenBrandFilesNameTheirProblem) {
    struct Case {
        const char* name;
        std::string text;
        const char* problem;  // empty: the brand load would take it
    } cases[] = {
        {"good", R"(<Brands><Brand Name="A"><FB_URL Value="https://fb/a"/></Brand></Brands>)", ""},
        {"no brands at all (the load keeps the brand)", "<Other />", ""},
        {"not well-formed", "<Brands><Brand Name=\"A\">", "not well-formed XML"},
        {"not UTF-8", "<Brands><Brand Name=\"\xc0\xaf\"/></Brands>", "not UTF-8"},
        {"brand without a name", R"(<Brands><Brand><FB_URL Value="x"/></Brand></Brands>)",
         "<Brand> has no attribute Name"},
        // The load checks only the brand it selects; the check reads them all.
        {"link without a value in another brand",
         R"(<Brands><Brand Name="A"/><Brand Name="B"><Social><GPlus_URL/></Social></Brand></Brands>)",
         "<GPlus_URL> has no attribute Value"},
        {"text among the brands", R"(<Brands>A<Brand Name="A"/></Brands>)", "text inside <Brands>"},
    };
    // Rows with an empty problem must pass and the others must give a single report. The bytes C0
    // AF in the UTF-8 row are an overlong form of the slash, which UTF-8 forbids.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto problems = AdvertisementHandler::CheckBrandFileText(c.text);
        // Wrapped in a string to compare the characters; the field itself is only a pointer.
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        }
    }
}

}  // namespace
