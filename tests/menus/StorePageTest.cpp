/*
 * Checks how a store page link is made from a package name and a template. The template comes from
 * the PublisherLinks resource, which UseLinks replaces with a test's own text; without that call
 * the shipped one is used. LinkFor fills in the package or returns an empty text, and
 * OpenForThisApp takes the package from the settings and opens the result.
 */
#include <fstream>

#include "RatingFixture.h"
#include "frame/ZUNKSettings.h"
#include "menus/StorePage.h"

using namespace engine;
using zunk::StorePage;

namespace {

class StorePageTest : public RatingTest {
protected:
    // The stream is a temporary, so the file is written and closed before the data path moves to
    // it. Clearing the cache lets a second call in the same test take effect, since the resource
    // name stays the same.
    void UseLinks(const std::string& text) {
        std::filesystem::path assets = dataDir / "assets";
        std::filesystem::create_directories(assets / "Resources");
        std::ofstream(assets / "Resources" / "PublisherLinks.json") << text;
        Application::SetDataPath(assets);
        Resources::ClearCache();
    }
};

TEST_F(StorePageTest, TheShippedTemplateLinksToThePlayStorePage) {
    LogCapture log;
    EXPECT_EQ(StorePage::LinkFor("com.zunkgames.zunkdrive"),
              "https://play.google.com/store/apps/details?id=com.zunkgames.zunkdrive");
    // The shipped template must be accepted without a warning, not replaced by the default.
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_TRUE(StorePage::OpenForThisApp());
    ASSERT_EQ(Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(Application::OpenedUrls()[0],
              "https://play.google.com/store/apps/details?id=com.zunkgames.zunkdrive");
}

// Dots, underscores and digits count as plain, and both placeholders are replaced.
TEST_F(StorePageTest, AConfiguredTemplateIsFilledInEveryPlace) {
    UseLinks(R"({"kind": "PublisherLinks",
                 "StorePageTemplate": "https://store.example.com/app/{package}?ref={package}"})");
    EXPECT_EQ(StorePage::LinkFor("com.zunk_games.drive2"),
              "https://store.example.com/app/com.zunk_games.drive2?ref=com.zunk_games.drive2");
}

TEST_F(StorePageTest, APackageThatIsNotAPlainIdentifierGetsNoLink) {
    // Empty text, separators, spaces, a line break and a letter outside ASCII are each refused.
    for (const char* bad : {"", "com.zunk/../../etc", "com.zunk drive", "com.zunk&id=evil", "com.zunk\n",
                            "https://evil.example", "com.zünk"}) {
        SCOPED_TRACE(bad);
        LogCapture log;
        EXPECT_EQ(StorePage::LinkFor(bad), "");
        EXPECT_TRUE(log.Contains("is not a plain identifier"));
    }
    zunk::ZUNKSettings::SetANDROID_PACKAGE("com.zunk;rm -rf");
    EXPECT_FALSE(StorePage::OpenForThisApp());
    // A refused package opens nothing, not even the store's front page.
    EXPECT_TRUE(Application::OpenedUrls().empty());
}

TEST_F(StorePageTest, AnUnusableTemplateFallsBackToTheDefaultWithAWarning) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // The first two links lack an http(s) scheme or the placeholder. The fourth is well formed, so
    // it is the record's kind alone that rules it out.
    const Case cases[] = {
        {R"({"kind": "PublisherLinks", "StorePageTemplate": "market://details?id={package}"})",
         "is not an http(s) link with {package}"},
        {R"({"kind": "PublisherLinks", "StorePageTemplate": "https://play.google.com/store"})",
         "is not an http(s) link with {package}"},
        {R"({"kind": "PublisherLinks", "StorePageTemplate": 12})",
         "member \"StorePageTemplate\" is not a text"},
        {R"({"kind": "ZUNKSettings", "StorePageTemplate": "https://x.example/{package}"})",
         "is a \"ZUNKSettings\" record"},
        {"{not json", "is not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UseLinks(c.text);
        LogCapture log;
        EXPECT_EQ(StorePage::LinkFor("com.zunkgames.zunkdrive"),
                  "https://play.google.com/store/apps/details?id=com.zunkgames.zunkdrive");
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
}

}  // namespace
