// The server reads against a real loopback server: the package document, the brand's default
// document, the brand file, and the faults a server can throw at them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/AdInitializer.h"
#include "ads/AdvertisementHandler.h"
#include "ads/PublisherConfig.h"
#include "ads/support/AdSettingsServer.h"
#include "ads/support/AdSettingsTestBase.h"
#include "frame/ZUNKSettings.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"
#include "platform/services/Resources.h"

namespace {

using adtest::Doc;
using adtest::Fault;
using zunk::AdInitializer;
using zunk::AdvertisementEventType;
using zunk::AdvertisementHandler;
using zunk::ZUNKSettings;

// The package, default and local documents each hold one event of a different type, so the event a
// test finds names its source: GameComplete came from the package document, GameFail from the
// default document, GamePause from the local copy.
const std::string kPackageDoc = Doc(
    R"(<ApplicationBrandName Value="ZUNK Games"/><Advertisement Name="GameComplete"><AdvertisementType Name="Vungle"><Percentage>100</Percentage></AdvertisementType></Advertisement>)");
const std::string kDefaultDoc = Doc(
    R"(<Advertisement Name="GameFail"><AdvertisementType Name="UnityAd"><Percentage>100</Percentage></AdvertisementType></Advertisement>)");
const std::string kLocalDoc = Doc(
    R"(<Advertisement Name="GamePause"><AdvertisementType Name="Admob"><Percentage>100</Percentage></AdvertisementType></Advertisement>)");
// The shape of this text matters to the brand test: another brand comes first, the FB_URL elements
// sit one level deeper than the rest, there are two of them, and no GPlus_URL exists at all.
const std::string kBrands = R"(<ApplicationBrands><Brands>
  <Brand Name="Other"><FB_URL Value="https://fb/other"/></Brand>
  <Brand Name="ZUNK Games">
    <MoreAppURL_Android Value="https://more/android"/>
    <MoreAppsURL_iOS Value="https://more/ios"/>
    <Social><FB_URL Value="https://fb/zunk"/><FB_URL Value="https://fb/second"/></Social>
    <Twitter_URL Value="https://tw/zunk"/>
    <AppLovinAppID Value="lovin-key"/>
  </Brand>
</Brands></ApplicationBrands>)";

std::filesystem::path SourceAssets() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

// Fixture that puts one loopback server behind the settings and brand reads. The server belongs to
// the fixture, so its files, faults and request counts outlive a Restart inside a test and start
// fresh with the next test. Tests that restart and then read must call UseServer again.
class AdvertisementHandlerServerTest : public adtest::AdSettingsTest {
protected:
    void SetUp() override {
        AdSettingsTest::SetUp();
        UseServer(server);
    }

    // The handler over the local copy, its settings read run to its end.
    AdvertisementHandler& ReadSettings() {
        // Creating the instance loads the local copy, so a test that wants a given local copy
        // writes it before calling ReadSettings.
        AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
        // A non-fatal check, because the ASSERT macros return without a value and cannot be used
        // in a method that returns a reference.
        EXPECT_NE(handler, nullptr);
        StartSettingsRead(*handler);
        // A negative frame count means the wait ran out before the reads ended.
        framesWaited = RunUntilReadsEnd();
        EXPECT_GE(framesWaited, 0) << "the read never ended";
        return *handler;
    }

    // Builds the address as the handler logs it. Only spaces are escaped, which is enough for the
    // paths passed here: "ZUNK Games" becomes "ZUNK%20Games". The base must already end in a
    // slash, since none is added.
    std::string Url(const std::string& path) const {
        std::string url = server.BaseURL();
        for (char c : path) url += c == ' ' ? std::string("%20") : std::string(1, c);
        return url;
    }

    adtest::AdSettingsServer server;
    int framesWaited = 0;
};

TEST_F(AdvertisementHandlerServerTest, PackageDocumentReplacesTheSettingsAndBecomesTheLocalCopy) {
    // The local copy starts with a different event, so finding GameComplete later proves that both
    // the settings in memory and the file were replaced.
    WriteLocalCopy(kLocalDoc);
    server.Put(adtest::kPackagePath, kPackageDoc);
    server.Put(adtest::kDefaultPath, kDefaultDoc);
    AdvertisementHandler& handler = ReadSettings();

    ASSERT_EQ(handler.AdEvents.size(), 1u);
    EXPECT_EQ(handler.AdEvents[0].DefinedName, AdvertisementEventType::GameComplete);
    EXPECT_EQ(ReadLocalCopy(), kPackageDoc) << "the text as served";
    // The default document is on the server and would load, so a count of zero shows that a good
    // package document ends the search.
    EXPECT_EQ(server.RequestCount(adtest::kDefaultPath), 0);
    EXPECT_TRUE(log->Contains("Requesting For Online File"));
    // The log texts are matched letter for letter, including their spelling and the missing space
    // before the address.
    EXPECT_TRUE(log->Contains("Tring To Read From" + Url(adtest::kPackagePath)));
    EXPECT_TRUE(log->Contains("File written."));
    EXPECT_EQ(log->Count(kSettingsReadDone), 1);

    // On the next start the local copy is the server's document.
    Restart();
    ASSERT_NE(AdvertisementHandler::GetInstance(), nullptr);
    // No read is started after the restart, so this event can only come from the file the first
    // run saved.
    EXPECT_EQ(AdvertisementHandler::instance->AdEvents[0].DefinedName, AdvertisementEventType::GameComplete);
}

TEST_F(AdvertisementHandlerServerTest, PackageDocumentThatFailsToArriveFallsBackToTheBrandDefault) {
    // "absent" carries no fault: the package file is simply not there. In the other cases the file
    // exists and the fault spoils its delivery.
    struct Case {
        const char* name;
        Fault fault;
    } cases[] = {
        {"absent", Fault::None},   {"404", Fault::NotFound},        {"500", Fault::ServerError},
        {"stalled", Fault::Stall}, {"truncated", Fault::Truncated}, {"oversize", Fault::Oversize},
    };
    // The cap is 262144 bytes and the oversize body 1048576, four times as much, so that body
    // cannot fit. The small documents of the other cases stay far below the cap.
    zunk::PublisherConfig::SetMaxDocumentBytes(256 * 1024);
    server.oversizeBytes = 1024 * 1024;
    server.Put(adtest::kDefaultPath, kDefaultDoc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        UseServer(server);
        zunk::PublisherConfig::SetMaxDocumentBytes(256 * 1024);
        // The server keeps its files between cases, so the package document is taken away first
        // and put back only where a fault needs something to act on. Removing a file that is not
        // there is no error.
        std::filesystem::remove(server.root() / adtest::kPackagePath);
        if (c.fault == Fault::Stall) zunk::PublisherConfig::SetTimeouts(1.0, 0.2);  // waited out
        if (c.fault != Fault::None) {
            server.Put(adtest::kPackagePath, kPackageDoc);
            server.SetFault(adtest::kPackagePath, c.fault);
        }
        AdvertisementHandler& handler = ReadSettings();
        ASSERT_EQ(handler.AdEvents.size(), 1u);
        EXPECT_EQ(handler.AdEvents[0].DefinedName, AdvertisementEventType::GameFail);
        EXPECT_EQ(ReadLocalCopy(), kDefaultDoc);
        // This line has to match the wording and the double space of the log, and the address with
        // its spaces escaped.
        EXPECT_TRUE(
            log->Contains("No Ads File With Package Name Found  Trying To Read Default XML File With Path " +
                          Url(adtest::kDefaultPath)));
        EXPECT_EQ(log->Count(kSettingsReadDone), 1);
        server.ClearFaults();
    }
    // Counts run on across restarts: six cases with one default request each. From the second case
    // on the local copy already holds kDefaultDoc, so this total is what proves that each case
    // really fetched it.
    EXPECT_EQ(server.RequestCount(adtest::kDefaultPath), 6);
}

// Both requests fail in different ways, and the handler must keep what it loaded at the start.
// Failing to get an answer differs from getting a bad one: here the read still hands over, while a
// document that arrives and cannot be loaded stops it.
TEST_F(AdvertisementHandlerServerTest, NeitherDocumentArrivingKeepsTheLocalCopyAndStillHandsOver) {
    struct Case {
        const char* name;
        Fault package, fallback;
    } cases[] = {
        {"both absent", Fault::NotFound, Fault::NotFound},
        {"500 then stalled", Fault::ServerError, Fault::Stall},
        {"truncated then oversize", Fault::Truncated, Fault::Oversize},
    };
    zunk::PublisherConfig::SetMaxDocumentBytes(256 * 1024);
    server.oversizeBytes = 1024 * 1024;
    // Both documents stay on the server for the whole test. Only the faults keep them from
    // arriving, so "both absent" is a 404 answer rather than a missing file.
    server.Put(adtest::kPackagePath, kPackageDoc);
    server.Put(adtest::kDefaultPath, kDefaultDoc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        UseServer(server);
        zunk::PublisherConfig::SetMaxDocumentBytes(256 * 1024);
        // Written after the restart and before ReadSettings creates the handler, which is when the
        // local copy is loaded.
        WriteLocalCopy(kLocalDoc);
        server.SetFault(adtest::kPackagePath, c.package);
        server.SetFault(adtest::kDefaultPath, c.fallback);
        if (c.fallback == Fault::Stall) zunk::PublisherConfig::SetTimeouts(1.0, 0.2);  // waited out
        AdvertisementHandler& handler = ReadSettings();
        ASSERT_EQ(handler.AdEvents.size(), 1u);
        EXPECT_EQ(handler.AdEvents[0].DefinedName, AdvertisementEventType::GamePause);
        EXPECT_EQ(ReadLocalCopy(), kLocalDoc);
        EXPECT_TRUE(log->Contains("Error Retrieving Server Ads File"));
        EXPECT_EQ(log->Count(kSettingsReadDone), 1) << "a failed request still hands over";
        // Faults live in the server and would otherwise carry over into the next case.
        server.ClearFaults();
    }
}

TEST_F(AdvertisementHandlerServerTest, NoServerAtAllEndsTheReadAndHandsOver) {
    // Replaces the base set in SetUp with a port where no server is expected, so the connection
    // itself fails instead of an HTTP answer coming back.
    zunk::PublisherConfig::SetServerOverride("http://127.0.0.1:1/");
    AdvertisementHandler& handler = ReadSettings();
    EXPECT_TRUE(handler.AdEvents.empty());
    // This test writes no local copy, so the file holds the handler's own starting text, and that
    // text loads to no events.
    EXPECT_EQ(ReadLocalCopy(), AdvertisementHandler::GetFileXMLData());
    EXPECT_TRUE(log->Contains("Error Retrieving Server Ads File"));
    EXPECT_EQ(log->Count(kSettingsReadDone), 1);
}

// A document that arrives but cannot be loaded ends the read at once: memory and file keep the
// GamePause settings, and the line that marks the handover is never logged.
TEST_F(AdvertisementHandlerServerTest, ServerDocumentThatFailsToLoadEndsTheReadWithoutHandingOver) {
    // The HTML page belongs here because its br element is never closed, which makes it broken
    // XML. A page that is well-formed takes another path, tested further down.
    struct Case {
        const char* name;
        const char* path;
        std::string text;
    } cases[] = {
        {"package document not well-formed", adtest::kPackagePath, "<Root><Advertisement Name=\"GameFail\">"},
        {"package document breaking a rule", adtest::kPackagePath,
         Doc(R"(<AdvertisementType Name="x"/><Advertisement Name="GameFail"><AdvertisementType Name="Admob"/></Advertisement>)")},
        {"package document that is an HTML page", adtest::kPackagePath,
         "<html><body>Moved<br></body></html>"},
        {"default document breaking a rule", adtest::kDefaultPath, Doc("<FailureStack>Admob</FailureStack>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        UseServer(server);
        // Clears what the previous case served, so only this case's document can answer. In the
        // last case the package document is therefore missing and the read moves on to the broken
        // default.
        std::filesystem::remove_all(server.root() / "advertisement_settings");
        WriteLocalCopy(kLocalDoc);
        server.Put(c.path, c.text);
        AdvertisementHandler& handler = ReadSettings();
        ASSERT_EQ(handler.AdEvents.size(), 1u);
        EXPECT_EQ(handler.AdEvents[0].DefinedName, AdvertisementEventType::GamePause) << "settings unchanged";
        EXPECT_EQ(ReadLocalCopy(), kLocalDoc) << "the local copy unchanged";
        EXPECT_EQ(log->Count(kSettingsReadDone), 0) << "no network is initialised in this run";
        // Stronger than comparing the contents: the write was not even begun.
        EXPECT_FALSE(log->Contains("File write Start"));
    }
}

// A page that is well-formed but holds no ad event, no id block and no delay (a proxy's error
// page, any stray XML) is no answer: it never replaces the local copy, the default document is
// asked next, and the networks still start on what the game had.
TEST_F(AdvertisementHandlerServerTest, PageHoldingNoSettingsIsNoAnswerAndNeverReplacesTheLocalCopy) {
    // Each element is closed, so the XML parser accepts this page and it can only be turned down
    // for what it holds.
    const std::string proxyPage =
        "<html><head><title>502 Bad Gateway</title></head><body><h1>502 Bad Gateway</h1></body></html>";
    // Built with the same Doc helper as the real settings, so the wrapping alone does not make a
    // document count as settings.
    const std::string onlyDialogues =
        Doc("<PrivacyDialogue><Text>t</Text><PrivacyURL>https://p</PrivacyURL></PrivacyDialogue>");
    // An empty fallback means the default document is not put on the server. localCopyReplaced may
    // be true only where fallback is set, because the check below then reads its text.
    struct Case {
        const char* name;
        std::string package;
        std::optional<std::string> fallback;
        AdvertisementEventType expectedEvent;
        bool localCopyReplaced;
    } cases[] = {
        {"proxy page, good default", proxyPage, kDefaultDoc, AdvertisementEventType::GameFail, true},
        {"proxy page for both", proxyPage, proxyPage, AdvertisementEventType::GamePause, false},
        {"dialogues only, no default", onlyDialogues, std::nullopt, AdvertisementEventType::GamePause, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        UseServer(server);
        std::filesystem::remove_all(server.root() / "advertisement_settings");
        WriteLocalCopy(kLocalDoc);
        server.Put(adtest::kPackagePath, c.package);
        if (c.fallback) server.Put(adtest::kDefaultPath, *c.fallback);
        // The server's count runs on over the cases, so each one measures its own share: the
        // second case starts at 1 and ends at 2, a difference of 1.
        const int defaultAsked = server.RequestCount(adtest::kDefaultPath);
        AdvertisementHandler& handler = ReadSettings();
        ASSERT_EQ(handler.AdEvents.size(), 1u);
        EXPECT_EQ(handler.AdEvents[0].DefinedName, c.expectedEvent);
        EXPECT_EQ(ReadLocalCopy(), c.localCopyReplaced ? *c.fallback : kLocalDoc);
        EXPECT_TRUE(log->Contains("not an ad settings document"));
        EXPECT_EQ(server.RequestCount(adtest::kDefaultPath) - defaultAsked, 1)
            << "the default document is asked next";
        EXPECT_EQ(log->Count(kSettingsReadDone), 1) << "the networks still start";
    }
}

// A body that is not UTF-8 is not well-formed: refused like any broken text.
TEST_F(AdvertisementHandlerServerTest, DocumentThatIsNotUtf8IsRefusedAndNotSaved) {
    WriteLocalCopy(kLocalDoc);
    // The byte C3 opens a two-byte UTF-8 character and must be followed by a byte from 80 to BF,
    // but 28 is a plain bracket. The literal is split after it because a hex escape takes in each
    // hex digit that follows, and the C of "Complete" is one.
    server.Put(adtest::kPackagePath, Doc("<Advertisement Name=\"Game\xc3\x28"
                                         "Complete\"><AdvertisementType Name=\"Vungle\">"
                                         "<Percentage>100</Percentage></AdvertisementType></Advertisement>"));
    AdvertisementHandler& handler = ReadSettings();
    ASSERT_EQ(handler.AdEvents.size(), 1u);
    EXPECT_EQ(handler.AdEvents[0].DefinedName, AdvertisementEventType::GamePause);
    EXPECT_EQ(ReadLocalCopy(), kLocalDoc);
    EXPECT_TRUE(log->Contains("not UTF-8"));
    EXPECT_EQ(log->Count(kSettingsReadDone), 0);
}

// Text from the server reaches the log escaped and cut: no control character of its own, nothing
// of unbounded length.
TEST_F(AdvertisementHandlerServerTest, ServerTextInLogLinesIsEscapedAndCut) {
    // Far longer than the line limit checked below, so logging it whole would fail the test.
    const std::string longLink = "https://icons/" + std::string(5000, 'x') + ".png";
    // The event name carries an escape character followed by [2J, the terminal sequence that
    // clears the screen. The event must still load, and its SkipCount gives the log line that
    // shows the name.
    server.Put(adtest::kPackagePath,
               Doc("<AdvertisementIcons><Icons><I><Icon Value=\"" + longLink +
                   "\" /></I></Icons></AdvertisementIcons>"
                   "<Advertisement Name=\"Game\x1b[2JComplete\"><SkipCount>0</SkipCount>"
                   "<AdvertisementType Name=\"Vungle\"><Percentage>100</Percentage></AdvertisementType>"
                   "</Advertisement>"));
    // The same trial for the brand file: two bell characters and 3000 letters inside one link.
    server.Put(adtest::kBrandPath, R"(<Brands><Brand Name="ZUNK Games"><FB_URL Value="https://fb/)" +
                                       std::string("\x07\x07") + std::string(3000, 'f') +
                                       R"("/></Brand></Brands>)");
    AdvertisementHandler& handler = ReadSettings();
    ASSERT_EQ(handler.AdEvents.size(), 1u);
    StartBrandRead(handler, "ZUNK Games");
    ASSERT_GE(RunUntilReadsEnd(), 0);
    // Makes sure the brand entry was matched, so the hostile link really went through the handler
    // before the lines are examined.
    ASSERT_TRUE(log->Contains("Found Brand"));
    // The doubled backslash stands for one in the log: the reader sees the four characters \x1b,
    // not the control byte.
    EXPECT_TRUE(log->Contains("I Am Event Of Name Game\\x1b[2JComplete Skip Count 0"));
    // The scan covers lines from both reads. The cast keeps bytes of 80 and above from counting as
    // negative, and so as below 20, where char is signed. Tabs and line breaks fall under the ban
    // too.
    for (const auto& line : log->Lines()) {
        for (char c : line.text)
            ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20) << "a raw control character in: " << line.text;
        EXPECT_LT(line.text.size(), 1000u) << line.text.substr(0, 80);
    }
}

TEST_F(AdvertisementHandlerServerTest, FramesKeepRunningWhileTheServerStalls) {
    server.Put(adtest::kPackagePath, kPackageDoc);
    server.SetFault(adtest::kPackagePath, Fault::Stall);
    server.Put(adtest::kDefaultPath, kDefaultDoc);
    zunk::PublisherConfig::SetTimeouts(1.0, 0.6);
    // ReadSettings is not used here because it runs to the end of the read, and this test has to
    // look at the frames in between.
    AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    StartSettingsRead(*handler);
    // Counting starts only once the server is holding the request, so the frames measured fall
    // inside the stall.
    ASSERT_GE(RunUntil([&] { return server.StallsWaiting() == 1; }), 0);
    const long long before = engine::Time::frameCount();
    EXPECT_GE(RunUntil([&] { return log->Contains(kSettingsReadDone); }), 0);
    // Frames are a millisecond apart: a frame that waited on the network would show as a few.
    EXPECT_GT(engine::Time::frameCount() - before, 100);
    EXPECT_EQ(handler->AdEvents[0].DefinedName, AdvertisementEventType::GameFail);
    EXPECT_EQ(server.RequestCount(adtest::kPackagePath), 1) << "never retried in the same run";
}

TEST_F(AdvertisementHandlerServerTest, RefusedPackageIdentifierAsksOnlyForTheBrandDefault) {
    server.Put(adtest::kDefaultPath, kDefaultDoc);
    // From the settings folder, "../evil" plus ".xml" would lead to this file. It is served on
    // purpose: if the identifier got through, the read would succeed and give GameComplete instead
    // of GameFail.
    server.Put("evil.xml", kPackageDoc);
    ZUNKSettings::SetANDROID_PACKAGE("../evil");
    AdvertisementHandler& handler = ReadSettings();
    // Both spellings are checked, the resolved path and the raw one, since a request could reach
    // the server in either form.
    EXPECT_EQ(server.RequestCount("evil.xml"), 0);
    EXPECT_EQ(server.RequestCount("advertisement_settings/../evil.xml"), 0);
    EXPECT_EQ(server.RequestCount(adtest::kDefaultPath), 1);
    ASSERT_EQ(handler.AdEvents.size(), 1u) << "the default document's settings apply for the run";
    EXPECT_EQ(handler.AdEvents[0].DefinedName, AdvertisementEventType::GameFail);
    EXPECT_TRUE(log->Contains("Package identifier \"../evil\" refused for the server read"));
    // The identifier must not steer a file write on the game's side either.
    EXPECT_FALSE(std::filesystem::exists(root / "evil.xml"));
    EXPECT_EQ(log->Count(kSettingsReadDone), 1);
}

TEST_F(AdvertisementHandlerServerTest, ReadInterruptedByARestartNeverTouchesTheOldHandler) {
    server.Put(adtest::kPackagePath, kPackageDoc);
    server.SetFault(adtest::kPackagePath, Fault::Stall);
    zunk::PublisherConfig::SetTimeouts(1.0, 0.3);
    AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    StartSettingsRead(*handler);
    // A few frames let the read get going while the package request is still unanswered.
    rt->RunFrames(3);
    // From here on the handler pointer is dangling and must not be used. The read still has to
    // wind down without it.
    AdvertisementHandler::ResetClassState();  // the handler is gone; the host object lives on
    EXPECT_GE(RunUntilReadsEnd(), 0);
    EXPECT_EQ(log->Count(kSettingsReadDone), 0);
    // A live handler would ask for the default document after the stall, so zero requests show
    // that the read stopped with its handler.
    EXPECT_EQ(server.RequestCount(adtest::kDefaultPath), 0);
}

TEST_F(AdvertisementHandlerServerTest, ServerBaseComesFromTheResourceUnlessTheCommandLineOverridesIt) {
    struct Case {
        const char* name;
        std::optional<std::string> resource;
        std::string expected;
    } cases[] = {
        {"no resource", std::nullopt, "http://127.0.0.1:8765/"},
        {"the link", R"({"kind":"PublisherLinks","AdSettingsServerURL":"https://ads.example/zunk/"})",
         "https://ads.example/zunk/"},
        {"without the last slash",
         R"({"kind":"PublisherLinks","AdSettingsServerURL":"https://ads.example/zunk"})",
         "https://ads.example/zunk/"},
        {"not the links record", R"({"AdSettingsServerURL":"https://ads.example/zunk/"})",
         "http://127.0.0.1:8765/"},
        {"no such key", R"({"kind":"PublisherLinks","StorePageTemplate":"x"})", "http://127.0.0.1:8765/"},
        {"not a text", R"({"kind":"PublisherLinks","AdSettingsServerURL":42})", "http://127.0.0.1:8765/"},
        {"not JSON", "AdSettingsServerURL=https://x/", "http://127.0.0.1:8765/"},
    };
    const auto file = dataDir / "Resources" / "PublisherLinks.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected addresses hold only because Restart drops the server base that SetUp put in
        // place.
        Restart();
        // Each case rewrites the same file, so a cached copy would answer with the previous case's
        // link.
        engine::Resources::ClearCache();
        std::filesystem::remove(file);
        if (c.resource) {
            std::filesystem::create_directories(file.parent_path());
            // The stream is a temporary that closes at the end of the statement, so the text is on
            // disk before the address is asked for.
            std::ofstream(file) << *c.resource;
        }
        EXPECT_EQ(zunk::PublisherConfig::AdSettingsServerURL(), c.expected);
        EXPECT_EQ(AdvertisementHandler::BrandFileURL(),
                  c.expected + "advertisement_settings/ApplicationBrands.xml");
        // An override wins over the resource and gets its last slash in the same way.
        zunk::PublisherConfig::SetServerOverride("http://127.0.0.1:9000");
        EXPECT_EQ(zunk::PublisherConfig::AdSettingsServerURL(), "http://127.0.0.1:9000/");
        // This call takes the override off again, and the address from the resource shows through.
        zunk::PublisherConfig::SetServerOverride("");
        EXPECT_EQ(zunk::PublisherConfig::AdSettingsServerURL(), c.expected);
    }
    // The last case of the table is not JSON, so the local base is in force here. Reordering the
    // cases would change these expected addresses.
    EXPECT_EQ(AdvertisementHandler::PackageDocumentURL("com.zunkgames.zunkdrive"),
              "http://127.0.0.1:8765/advertisement_settings/com.zunkgames.zunkdrive.xml");
    // The brand name is escaped as a single path part: space becomes %20, & becomes %26 and /
    // becomes %2F, so a slash in a name cannot open another folder level.
    EXPECT_EQ(AdvertisementHandler::DefaultDocumentURL("ZUNK Games & Co/2"),
              "http://127.0.0.1:8765/advertisement_settings/Default_ZUNK%20Games%20%26%20Co%2F2.xml");
    // Keeps this test's resource out of the tests that follow in the same process.
    engine::Resources::ClearCache();
}

// ---------------------------------------------------------------- the brand file

TEST_F(AdvertisementHandlerServerTest, BrandFileSetsTheSelectedBrandFromTheLastMatchingEntry) {
    server.Put(adtest::kBrandPath, kBrands);
    AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    // Set before the read and compared after it: the brand is filled in place, so a pointer taken
    // earlier still sees the new links.
    AdInitializer::SelectedBrand = &ZUNKSettings::getBrand();
    StartBrandRead(*handler, "ZUNK Games");
    ASSERT_GE(RunUntilReadsEnd(), 0);

    const zunk::ApplicationBrand& brand = ZUNKSettings::getBrand();
    EXPECT_EQ(brand.BrandName, "ZUNK Games");
    EXPECT_EQ(brand.MoreAppURL_Android, "https://more/android");
    EXPECT_EQ(brand.MoreAppsURL_iOS, "https://more/ios");
    EXPECT_EQ(brand.FB_URL, "https://fb/zunk") << "the first element of a name counts, wherever it is";
    EXPECT_EQ(brand.Twitter_URL, "https://tw/zunk");
    // The matching entry has no such element, so the field stays empty. That is also why the log
    // line below shows two bars with only spaces between them.
    EXPECT_EQ(brand.GPlus_URL, "");
    EXPECT_EQ(brand.AppLovinAppID, "lovin-key");
    EXPECT_EQ(AdInitializer::SelectedBrand, &ZUNKSettings::getBrand());
    EXPECT_TRUE(log->Contains("Found Brand"));
    EXPECT_TRUE(
        log->Contains("Brand Settings From Server | https://more/android | https://more/ios | "
                      "https://fb/zunk | https://tw/zunk |  | "
                      "lovin-key"));
    EXPECT_EQ(log->Count(kBrandReadDone), 1);

    // Several entries of one name: the last wins.
    Restart();
    UseServer(server);
    server.Put(adtest::kBrandPath,
               R"(<R><Brands><Brand Name="ZUNK Games"><FB_URL Value="https://one"/></Brand>
        <Brand Name="ZUNK Games"><FB_URL Value="https://two"/></Brand></Brands></R>)");
    handler = AdvertisementHandler::GetInstance();
    StartBrandRead(*handler, "ZUNK Games");
    ASSERT_GE(RunUntilReadsEnd(), 0);
    EXPECT_EQ(ZUNKSettings::getBrand().FB_URL, "https://two");
}

// Unlike the settings read, the brand read hands over even when its document is broken or refused.
// The expected log line tells the failures apart, and "zunk games" shows that names are compared
// with regard to case.
TEST_F(AdvertisementHandlerServerTest, BrandFileThatCannotBeUsedChangesNothingAndStillHandsOver) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        Fault fault;
        const char* expectedLine;
    } cases[] = {
        {"absent", std::nullopt, Fault::None, "Error Reading Brand File Online"},
        {"500", kBrands, Fault::ServerError, "Error Reading Brand File Online"},
        {"stalled", kBrands, Fault::Stall, "Error Reading Brand File Online"},
        {"not well-formed", std::string("<Brands><Brand Name=\"ZUNK Games\">"), Fault::None,
         "Brand file is not well-formed XML"},
        {"no matching brand",
         std::string(R"(<Brands><Brand Name="zunk games"><FB_URL Value="x"/></Brand></Brands>)"), Fault::None,
         "No Brand Named ZUNK Games In The Brand File"},
        {"brand without Name", std::string(R"(<Brands><Brand><FB_URL Value="x"/></Brand></Brands>)"),
         Fault::None, "Brand file refused"},
        {"link without Value", std::string(R"(<Brands><Brand Name="ZUNK Games"><FB_URL/></Brand></Brands>)"),
         Fault::None, "Brand file refused"},
        {"comment among the brands", std::string(R"(<Brands><!-- c --><Brand Name="ZUNK Games"/></Brands>)"),
         Fault::None, "Brand file refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        UseServer(server);
        zunk::PublisherConfig::SetTimeouts(1.0, 0.3);
        std::filesystem::remove(server.root() / adtest::kBrandPath);
        if (c.text) server.Put(adtest::kBrandPath, *c.text);
        // Clears the previous case's fault before setting a new one, since the loop does not clean
        // up at its end.
        server.ClearFaults();
        if (c.fault != Fault::None) server.SetFault(adtest::kBrandPath, c.fault);
        AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
        ASSERT_NE(handler, nullptr);
        StartBrandRead(*handler, "ZUNK Games");
        ASSERT_GE(RunUntilReadsEnd(), 0);
        // Several cases carry the link "x", so an empty field shows that nothing was taken from a
        // refused or unmatched entry.
        EXPECT_EQ(ZUNKSettings::getBrand().FB_URL, "");
        EXPECT_EQ(ZUNKSettings::getBrand().BrandName, "ZUNK Games");
        EXPECT_TRUE(log->Contains(c.expectedLine));
        EXPECT_FALSE(log->Contains("Found Brand"));
        EXPECT_EQ(log->Count(kBrandReadDone), 1);
    }
}

// ---------------------------------------------------------------- what the publisher serves

TEST_F(AdvertisementHandlerServerTest, ShippedServerFilesLoadForThisGame) {
    const auto assets = SourceAssets();
    ASSERT_TRUE(std::filesystem::exists(assets / "ad_settings" / "advertisement_settings")) << assets;
    // Serves the shipped files themselves, so a mistake in one of them fails here.
    server.PutTree(assets / "ad_settings");

    // The package and brand the game is shipped with, when its identity resource is there.
    std::ifstream ids(assets / "Resources" / "ZUNK Ids.json");
    if (ids) {
        // With exceptions turned off, broken JSON gives a discarded value, which is not an object
        // and fails the next check instead of throwing.
        nlohmann::json json = nlohmann::json::parse(ids, nullptr, false);
        ASSERT_TRUE(json.is_object());
        EXPECT_EQ(json.value("ANDROID_PACKAGE", ""), adtest::kPackage);
        if (json.contains("Brand")) {
            EXPECT_EQ(json["Brand"].value("BrandName", ""), adtest::kBrand);
        }
    }

    AdvertisementHandler& handler = ReadSettings();
    EXPECT_EQ(handler.AdEvents.size(), 11u) << "every event of the game";
    // Walks the event types by number from 0 to GameplayExitDialogue. A type added after that one
    // is not covered until this bound moves, and the count above changes with it.
    for (int e = 0; e <= static_cast<int>(AdvertisementEventType::GameplayExitDialogue); ++e)
        EXPECT_NE(handler.GetAdvertisementEventWithType(static_cast<AdvertisementEventType>(e)), nullptr)
            << e;
    EXPECT_EQ(handler.ApplicationBrandNameSTR, adtest::kBrand);
    EXPECT_EQ(handler.FailureStack.size(), 5u);
    EXPECT_EQ(AdInitializer::Icons.size(), 3u);
    EXPECT_TRUE(AdInitializer::ShouldShowUpdateDialogue);
    EXPECT_TRUE(AdInitializer::ShouldShowInformationDialogue);
    EXPECT_TRUE(AdInitializer::ShouldShowPrivacyDialogue);
    for (const auto& icon : AdInitializer::Icons) {
        const std::string prefix = "http://127.0.0.1:8765/";
        ASSERT_EQ(icon.IconURL.rfind(prefix, 0), 0u) << icon.IconURL;
        EXPECT_TRUE(std::filesystem::exists(assets / "ad_settings" / icon.IconURL.substr(prefix.size())))
            << icon.IconURL;
    }

    // The brand's default document and the brand file.
    Restart();
    UseServer(server);
    // The shipped package document is still on the server, so the fault is what forces the default
    // to be read.
    server.SetFault(adtest::kPackagePath, Fault::NotFound);
    AdvertisementHandler& fallback = ReadSettings();
    EXPECT_GE(fallback.AdEvents.size(), 3u);
    EXPECT_EQ(server.RequestCount(adtest::kDefaultPath), 1);
    // The brand name comes from the document just loaded, which checks that the default document
    // and the brand file agree on it.
    StartBrandRead(fallback, fallback.ApplicationBrandNameSTR);
    ASSERT_GE(RunUntilReadsEnd(), 0);
    EXPECT_TRUE(log->Contains("Found Brand"));
    EXPECT_FALSE(ZUNKSettings::getBrand().AppLovinAppID.empty());

    // The packed asset copy loads on a first start.
    Restart();
    engine::Application::SetDataPath(assets);
    // The saved copy from the earlier reads has to go, otherwise this would not be a first start
    // and the packed one would not be tried.
    std::filesystem::remove(LocalCopyPath());
    AdvertisementHandler* packed = AdvertisementHandler::GetInstance();
    // Put back before the assert, which leaves the test on failure and would otherwise leave the
    // data path on the source assets.
    engine::Application::SetDataPath(dataDir);
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(packed->AdEvents.size(), 11u);
}

}  // namespace
