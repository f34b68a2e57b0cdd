// The local chain and the rules of the settings document.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdInitializer.h"
#include "ads/AdvertisementHandler.h"
#include "ads/support/AdSettingsTestBase.h"
#include "frame/ZUNKSettings.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using adtest::Doc;
using zunk::AdInitializer;
using zunk::AdvertisementEventType;
using zunk::AdvertisementHandler;
using zunk::AdvertisementType;
using zunk::ZUNKSettings;
using T = zunk::AdvertisementType;

// Exercises the start-up chain of AdvertisementHandler and the rules that a settings document has
// to meet. A start tries the local copy, then the packed asset copy, then writes the built-in
// text. Tests of that chain put copies on disk before GetInstance creates the handler, while tests
// of document content feed texts to an existing handler through Load. Results land both in the
// handler and in the static state of ZUNKSettings and AdInitializer, so the checks read all three.
// The log is part of the contract too, so tests clear it or restart before they check for lines
// that must be absent.
class AdvertisementHandlerLoadTest : public adtest::AdSettingsTest {
protected:
    // Loads `text` into `handler` as a parsed document would be.
    static bool Load(AdvertisementHandler& handler, const std::string& text) {
        // The document dies when Load returns, so whatever the assertions read afterwards has to
        // have been copied out of its nodes.
        pugi::xml_document doc;
        // Comments are kept because parse_default drops them, and the cases with a comment inside
        // a strict element would then load as if nothing were wrong. Text that does not parse is
        // reported here as a test error, so a false result from Load is about the rules and not
        // about a typing slip in a test document.
        EXPECT_TRUE(doc.load_string(text.c_str(), pugi::parse_default | pugi::parse_comments)) << text;
        return handler.LoadAdsSettingsFromXMLDocument(doc);
    }

    // A fresh start with only the given local and packed copies on disk.
    void RestartWithCopies(const std::optional<std::string>& local, const std::optional<std::string>& asset) {
        // Restart leaves files on disk alone, so both copies are removed by hand; removing a file
        // that is not there is no error. A nullopt means that the copy is absent, while an empty
        // string writes an empty file, which is a case of its own.
        Restart();
        std::filesystem::remove(LocalCopyPath());
        std::filesystem::remove(AssetCopyPath());
        if (local) WriteLocalCopy(*local);
        if (asset) WriteAssetCopy(*asset);
    }

    // Returns the log from the first line equal to `first` up to the end, that line included.
    // Whatever the fixture logged earlier is cut off, so the result can be compared as an exact
    // list. The result is empty if the line was never logged, which makes such a comparison fail.
    std::vector<std::string> LinesFrom(const std::string& first) const {
        std::vector<std::string> out;
        bool on = false;
        for (const auto& line : log->Lines()) {
            if (line.text == first) on = true;
            if (on) out.push_back(line.text);
        }
        return out;
    }
};

// One document that uses each kind of element, shared by several tests as a known baseline. It
// mixes in details that need care: an event nested in a Group, names in odd letter case, a share
// with blanks around it, a share of zero, an unrelated Note child and a second Icon that must be
// ignored. The declaration follows the opening bracket directly because XML allows it just at the
// very start of the text. Changing a value here means changing the expectations in each test that
// loads it.
const char* kFullDocument = R"(<?xml version="1.0"?>
<Server>
  <ApplicationBrandName Value="ZUNK Kids" />
  <AdShowDelay Value="42.5" />
  <AdvertisementIcons>
    <DelayPerAd Value="7" />
    <Icons>
      <A><Icon Value="http://icons/a.png" /><PlayStoreURL Value="https://store/a" /></A>
      <B><Deep><Icon Value="http://icons/b.png" /></Deep><Icon Value="http://icons/ignored.png" /></B>
    </Icons>
  </AdvertisementIcons>
  <Group>
    <Advertisement Name="GameComplete" >
      <SkipCount>2</SkipCount>
      <AdvertisementType Name="UNITYAD" ><Percentage>30</Percentage></AdvertisementType>
      <Note />
      <AdvertisementType Name="iconad" ><Percentage>0</Percentage></AdvertisementType>
      <AdvertisementType Name="Vungle" ><Percentage> 70 </Percentage></AdvertisementType>
    </Advertisement>
  </Group>
  <Advertisement Name="gamefail" >
    <AdvertisementType Name="Admob" ><Percentage>100</Percentage></AdvertisementType>
  </Advertisement>
  <FailureStack>
    <AdvertisementType Name="AppLovin" />
    <AdvertisementType Name="Admob" />
  </FailureStack>
  <AdvertisementIDs>
    <AdvertisementID Name="UnityAd">
      <AdvertisementIDName Name="UnityAds"><Value>1486550</Value></AdvertisementIDName>
    </AdvertisementID>
    <AdvertisementID Name="Vungle">
      <AdvertisementIDName Name="VungleAppIDs"><Value>vungle-app</Value></AdvertisementIDName>
      <AdvertisementIDName Name="VunglePlacementReferenceID"><Value>DEFAULT-1</Value></AdvertisementIDName>
    </AdvertisementID>
  </AdvertisementIDs>
  <UpdateVersionDialogue>
    <SkipCount>3</SkipCount>
    <Text>Update, please</Text>
    <LiveVersion Value="1.5" />
  </UpdateVersionDialogue>
  <InformationDialogue>
    <Text>Cup text</Text>
    <Heading>Winter Cup</Heading>
    <InformationVersion>2.5</InformationVersion>
  </InformationDialogue>
  <PrivacyDialogue>
    <Text>We use ads</Text>
    <PrivacyURL>https://example.test/privacy</PrivacyURL>
  </PrivacyDialogue>
</Server>)";

// ---------------------------------------------------------------- the local chain

TEST_F(AdvertisementHandlerLoadTest, NoCopiesAnywhereWritesTheBuiltInTextAndStartsWithoutEvents) {
    // Nothing is on disk yet, so this first call runs the whole chain down to the built-in text.
    // The same call creates the handler, which is why files have to be in place before it in the
    // other tests.
    AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(AdvertisementHandler::instance.get(), handler);
    EXPECT_EQ(ReadLocalCopy(), AdvertisementHandler::GetFileXMLData());
    // The built-in text is written to disk but not applied in this run: there are no events until
    // the next start reads it back. A failure order exists all the same, because the five default
    // networks stand in when no document gives one.
    EXPECT_TRUE(handler->AdEvents.empty());
    EXPECT_EQ(handler->FailureStack,
              (std::vector<T>{T::Vungle, T::UnityAd, T::AppLovin, T::AdColony, T::Admob}));
    // Pins the order of the chain as well as its wording: local copy, packed copy, then the write
    // of the built-in text. The expected list runs to the end of the log, so any line added,
    // dropped or moved during creation breaks this check.
    EXPECT_EQ(LinesFrom("Creating Ads Handler Instance"),
              (std::vector<std::string>{
                  "Creating Ads Handler Instance",
                  "Advertisement Handler Constructor",
                  "Trying to Read Persistance Storage " + LocalCopyPath().string(),
                  "No File Found At Persistance Storage... Trying To Save Assets File To Storage",
                  "Trying to Read " + AssetCopyPath().string(),
                  "No File Found At Assets As Well... Trying To Save Hard Coded XML To Storage",
                  "File write Start",
                  "File written.",
                  "Offline File With Data is :( Still Working",
                  "Trying To Read Ad Ids",
                  "Using Hard Coded Ads 0",
                  "Failure Stack Will Be",
                  "Vungle",
                  "UnityAd",
                  "AppLovin",
                  "AdColony",
                  "Admob",
                  " |  |  |  |  |  |  | ",
                  "Loading Of All Files Done",
                  "returning instance",
              }));
    // With an empty event list a request must end in NONE and a logged hint, not in a default
    // network.
    for (auto event : {AdvertisementEventType::GameComplete, AdvertisementEventType::GameFail,
                       AdvertisementEventType::PlayButtonPress, AdvertisementEventType::GameplayHome})
        EXPECT_EQ(handler->GetAdTypeToShowAtAdEvent(event), T::NONE);
    EXPECT_TRUE(log->Contains("No Ad Event With Type GameComplete Added. Please Ad One(If Required)"));
    EXPECT_EQ(AdvertisementHandler::GetInstance(), handler) << "one handler per run";

    // The next start reads the built-in text from the local copy.
    Restart();
    // The local copy written by the first start survives Restart, so the chain now stops at its
    // first step. The same text that gave no events before gives four here.
    handler = AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(handler->AdEvents.size(), 4u);
    const auto& e = handler->AdEvents;
    EXPECT_EQ(e[0].RawName, "GameComplete");
    EXPECT_EQ(e[0].SkipCount, 0);
    ASSERT_EQ(e[0].Advertisements.size(), 2u);
    EXPECT_EQ(e[0].Advertisements[0].Type, T::UnityAd);
    EXPECT_EQ(e[0].Advertisements[1].Type, T::Admob);
    // The maximum is the sum of the shares of an event, so the two networks of this event add up
    // to 100.
    EXPECT_EQ(e[0].MaximumPercentage, 100);
    EXPECT_EQ(e[1].DefinedName, AdvertisementEventType::GameFail);
    EXPECT_EQ(e[1].SkipCount, 0);
    EXPECT_EQ(e[2].DefinedName, AdvertisementEventType::PlayButtonPress);
    ASSERT_EQ(e[2].Advertisements.size(), 1u);
    EXPECT_EQ(e[2].Advertisements[0].Type, T::Chartboost);
    EXPECT_EQ(e[2].Advertisements[0].Percentage, 100);
    EXPECT_EQ(e[3].DefinedName, AdvertisementEventType::GameplayHome);
    EXPECT_TRUE(log->Contains("Read File Done"));
    // The previous start did log this line, so the check depends on Restart giving an empty log.
    EXPECT_FALSE(log->Contains("No File Found At Persistance Storage"));
}

// Guards the built-in text against accidental edits, since it is what a device without any copy
// ends up with on its next start.
TEST_F(AdvertisementHandlerLoadTest, BuiltInTextIsTheExactSingleLine) {
    const std::string text = AdvertisementHandler::GetFileXMLData();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // Calling rfind with position 0 can match at the start alone, so a result of 0 means that the
    // text begins with this prefix. Any other text gives npos.
    EXPECT_EQ(
        text.rfind("<QuillBeads_SERVER><Advertisement Name=\"GameComplete\" ><SkipCount>0</SkipCount>", 0),
        0u);
    EXPECT_NE(text.find("<Advertisement Name=\"PlayButtonPress\" ><AdvertisementType Name=\"Chartboost\" "
                        "><Percentage>100</Percentage></AdvertisementType></Advertisement>"),
              std::string::npos);
    // The length catches small changes, such as a lost blank before a closing bracket, that the
    // two partial comparisons miss. A deliberate change of the text has to update this number.
    EXPECT_EQ(text.size(), 842u);
}

// Covers the middle step of the chain and its lasting effect. The packed copy supplies the events
// in the same run, unlike the built-in text, and is saved as the local copy, which hides the
// packed one from the next start on.
TEST_F(AdvertisementHandlerLoadTest, AssetCopyIsSavedAsTheLocalCopyAndTheLocalCopyWinsAfterwards) {
    WriteAssetCopy(Doc(
        R"(<Advertisement Name="GamePause"><AdvertisementType Name="AdColony"><Percentage>10</Percentage></AdvertisementType></Advertisement>)"));
    AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(handler->AdEvents.size(), 1u);
    EXPECT_EQ(handler->AdEvents[0].DefinedName, AdvertisementEventType::GamePause);
    // The saved copy is searched for the event name instead of being compared whole, so this test
    // does not demand that the packed text is saved byte for byte.
    auto saved = ReadLocalCopy();
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("GamePause"), std::string::npos);
    EXPECT_FALSE(log->Contains("No File Found At Assets As Well"));

    // A local copy of its own is read first from now on.
    WriteLocalCopy(Doc(
        R"(<Advertisement Name="GameFail"><AdvertisementType Name="Admob"><Percentage>10</Percentage></AdvertisementType></Advertisement>)"));
    // The two copies now name different events, GameFail locally and GamePause in the package, so
    // the event found after this restart tells which one was read.
    Restart();
    handler = AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(handler->AdEvents.size(), 1u);
    EXPECT_EQ(handler->AdEvents[0].DefinedName, AdvertisementEventType::GameFail);
    // The packed copy must not even be opened when the local one is good. The first start did log
    // this attempt, so the check again needs the empty log that comes with Restart.
    EXPECT_FALSE(log->Contains("Trying to Read " + AssetCopyPath().string()));
}

// Text that does not parse is treated like a file that is not there, at both steps of the chain.
// The cases combine a broken or absent local copy with a good or broken packed one. The outcome
// depends on the packed copy alone: either its event is loaded, or the run has no events and the
// built-in text replaces whatever was on disk.
TEST_F(AdvertisementHandlerLoadTest, CopiesThatAreNotWellFormedCountAsMissing) {
    const std::string good = Doc(
        R"(<Advertisement Name="GameStart"><AdvertisementType Name="Admob"><Percentage>10</Percentage></AdvertisementType></Advertisement>)");
    struct Case {
        const char* name;
        std::optional<std::string> local, asset;
        bool expectAssetEvents;
    } cases[] = {
        {"broken local, good asset", std::string("<Root><Advertisement"), good, true},
        {"empty local, good asset", std::string(""), good, true},
        {"broken local, broken asset", std::string("<<<"), std::string("<Root></Wrong>"), false},
        {"no local, binary asset", std::nullopt, std::string("\x01\x02\xff", 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new start, because GetInstance hands back the existing handler within
        // a run and would not look at the files again.
        RestartWithCopies(c.local, c.asset);
        AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
        ASSERT_NE(handler, nullptr);
        if (c.expectAssetEvents) {
            ASSERT_EQ(handler->AdEvents.size(), 1u);
            EXPECT_EQ(handler->AdEvents[0].DefinedName, AdvertisementEventType::GameStart);
        } else {
            EXPECT_TRUE(handler->AdEvents.empty());
            EXPECT_EQ(ReadLocalCopy(), AdvertisementHandler::GetFileXMLData());
        }
        // The message is the same as for a missing file, also where a broken file is present, so
        // the log line alone does not prove absence.
        EXPECT_TRUE(
            log->Contains("No File Found At Persistance Storage... Trying To Save Assets File To Storage"));
    }
}

// A copy on disk that cannot be used is passed over like a missing one, whatever is wrong with
// it: the handler is always created and the server read always gets its chance to mend things.
TEST_F(AdvertisementHandlerLoadTest, LocalAndPackedCopiesThatCannotBeUsedArePassedOver) {
    const std::string good = Doc(
        R"(<Advertisement Name="GameStart"><AdvertisementType Name="Admob"><Percentage>10</Percentage></AdvertisementType></Advertisement>)");
    // This text is well-formed XML and breaks just a rule of the settings: the event has no Name.
    // It shows that a copy is judged by its content and not merely by whether it parses.
    const std::string brokenRule = Doc(
        R"(<Advertisement><AdvertisementType Name="Admob"><Percentage>10</Percentage></AdvertisementType></Advertisement>)");
    const std::string commentInStack =
        Doc(R"(<FailureStack><!-- no comments here --><AdvertisementType Name="Admob"/></FailureStack>)");
    // An ordinary literal is needed because a raw string would keep the escape as plain
    // characters. The escape ends before the letter m, which is not a hexadecimal digit, so
    // exactly one bad byte lands in the network name.
    const std::string notUtf8 = Doc(
        "<Advertisement Name=\"GameStart\"><AdvertisementType Name=\"Ad\xffmob\"><Percentage>10</Percentage>"
        "</AdvertisementType></Advertisement>");
    const std::string negative = Doc(
        R"(<Advertisement Name="GameStart"><AdvertisementType Name="Admob"><Percentage>-10</Percentage></AdvertisementType></Advertisement>)");
    // A well-formed page without a single setting, as a server may send in place of the real file.
    // Nothing in it breaks a rule for an element, so it takes a separate check to tell it from a
    // settings document.
    const std::string noSettings = "<html><head><title>502 Bad Gateway</title></head><body /></html>";
    struct Case {
        const char* name;
        std::optional<std::string> local, asset;
        const char* why;    // in the warning about the first copy that cannot be used
        bool packedIsUsed;  // else the built-in text is written and the run has no events
    } cases[] = {
        {"local copy breaking a rule, good packed copy", brokenRule, good, "has no attribute Name", true},
        {"local copy not UTF-8, good packed copy", notUtf8, good, "not UTF-8", true},
        {"local copy with a negative share, good packed copy", negative, good, "is negative (-10)", true},
        {"local copy holding no settings, good packed copy", noSettings, good, "not an ad settings document",
         true},
        {"no local copy, packed copy breaking a rule", std::nullopt, commentInStack, "a comment inside",
         false},
        {"no local copy, packed copy holding no settings", std::nullopt, noSettings, "not an ad settings",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartWithCopies(c.local, c.asset);
        AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
        ASSERT_NE(handler, nullptr) << "a bad copy must not keep the handler (and the server read) away";
        // The reason has to be in the log even though the start carries on, since the later lines
        // treat the copy as if it were missing.
        EXPECT_TRUE(log->Contains(c.why));
        EXPECT_TRUE(log->Contains("No File Found At Persistance Storage"));
        if (c.packedIsUsed) {
            ASSERT_EQ(handler->AdEvents.size(), 1u);
            EXPECT_EQ(handler->AdEvents[0].DefinedName, AdvertisementEventType::GameStart);
            // The optional is checked before it is dereferenced on the next line. Saving the
            // packed copy is what repairs the local one: the bad file is overwritten and the next
            // start finds a good one first.
            ASSERT_TRUE(ReadLocalCopy());
            EXPECT_NE(ReadLocalCopy()->find("GameStart"), std::string::npos) << "the packed copy was saved";
        } else {
            EXPECT_TRUE(handler->AdEvents.empty());
            EXPECT_EQ(ReadLocalCopy(), AdvertisementHandler::GetFileXMLData())
                << "a packed copy that cannot be used is never saved as the local copy";
        }
    }
}

// A FIFO under the local copy's name would block a plain open until some writer came along.
TEST_F(AdvertisementHandlerLoadTest, FifoAsTheLocalCopyDoesNotHangTheStart) {
    ASSERT_EQ(::mkfifo(LocalCopyPath().c_str(), 0600), 0);
    WriteAssetCopy(Doc(
        R"(<Advertisement Name="GamePause"><AdvertisementType Name="AdColony"><Percentage>10</Percentage></AdvertisementType></Advertisement>)"));
    // The start runs in a child process because a blocked open would hang the whole test program.
    // The parent just waits, and a hang turns into the death of the child.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A hang is a failure: the alarm ends the child if the start never returns.
        ::alarm(20);
        // The child shares the console with the test program, so its output is switched off to
        // keep the test report readable.
        engine::Log::SetConsoleEnabled(false);
        AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
        // Assertions in the child would not reach the parent, so the outcome travels as an exit
        // code, 0 for the packed copy and 1 for anything else. The pointer is tested first, so a
        // null handler gives 1 instead of a crash. Leaving through _exit skips the fixture's
        // teardown and the static destructors, which belong to the parent.
        const bool packed = handler && handler->AdEvents.size() == 1 &&
                            handler->AdEvents[0].DefinedName == AdvertisementEventType::GamePause;
        ::_exit(packed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // This has to come before the exit code is read, which has a meaning only for a child that
    // ended normally. An alarm that goes off kills the child by signal, and that is how a hang
    // shows up here.
    ASSERT_FALSE(WIFSIGNALED(status)) << "the start hung on the FIFO (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the start did not go on to the packed copy";
}

// ---------------------------------------------------------------- what a document sets

TEST_F(AdvertisementHandlerLoadTest, EveryElementOfAFullDocumentLandsWhereItBelongs) {
    AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    // The creation of the handler has filled the log already. It is emptied so that the exact list
    // at the end of this test holds the lines of this one load.
    log->Clear();
    ASSERT_TRUE(Load(*handler, kFullDocument));

    EXPECT_EQ(handler->ApplicationBrandNameSTR, "ZUNK Kids");
    EXPECT_FLOAT_EQ(ZUNKSettings::getAD_SHOW_DELAY(), 42.5f);
    EXPECT_FLOAT_EQ(AdInitializer::DelayPerIconAd, 7.0f);
    ASSERT_EQ(AdInitializer::Icons.size(), 2u);
    EXPECT_EQ(AdInitializer::Icons[0].IconURL, "http://icons/a.png");
    EXPECT_EQ(AdInitializer::Icons[0].PlayStoreURL, "https://store/a");
    // The icon under Deep comes first in document order and wins over the direct child after it,
    // so the search takes descendants at any depth. The missing store link of the same icon gives
    // an empty string, not an error.
    EXPECT_EQ(AdInitializer::Icons[1].IconURL, "http://icons/b.png") << "the first descendant counts";
    EXPECT_EQ(AdInitializer::Icons[1].PlayStoreURL, "");

    ASSERT_EQ(handler->AdEvents.size(), 2u);
    const auto& complete = handler->AdEvents[0];
    EXPECT_EQ(complete.RawName, "GameComplete");
    EXPECT_EQ(complete.SkipCount, 2);
    // SkipCount and Note are children of the event too, yet just the three AdvertisementType
    // elements become entries.
    ASSERT_EQ(complete.Advertisements.size(), 3u) << "other children are passed over";
    EXPECT_EQ(complete.Advertisements[0].Type, T::UnityAd);
    EXPECT_EQ(complete.Advertisements[0].RawType, "UNITYAD");
    EXPECT_EQ(complete.Advertisements[1].Type, T::IconAd);
    EXPECT_EQ(complete.Advertisements[2].Percentage, 70);
    // Shares are laid end to end in document order. UnityAd takes the first 30, IconAd adds 0, so
    // Vungle starts at 30 and ends at 30 + 70 = 100, which is also the maximum of the event. The
    // blanks around 70 in the document do not disturb the number.
    EXPECT_EQ(complete.Advertisements[2].RandomRangeStart, 30);
    EXPECT_EQ(complete.Advertisements[2].RandomRangeEnd, 100);
    EXPECT_EQ(complete.MaximumPercentage, 100);
    // The raw name keeps the spelling of the document, while the defined name is matched without
    // regard to letter case. An event without a SkipCount gets 0.
    EXPECT_EQ(handler->AdEvents[1].RawName, "gamefail");
    EXPECT_EQ(handler->AdEvents[1].DefinedName, AdvertisementEventType::GameFail);
    EXPECT_EQ(handler->AdEvents[1].SkipCount, 0);
    // The icon entry has a share of 0 and still counts as present, so this query asks whether an
    // entry exists and not whether it can be drawn. An event that is not in the document gives
    // false.
    EXPECT_TRUE(handler->TestExistanceIconAdAtAdEvent(AdvertisementEventType::GameComplete));
    EXPECT_FALSE(handler->TestExistanceIconAdAtAdEvent(AdvertisementEventType::GameFail));
    EXPECT_FALSE(handler->TestExistanceIconAdAtAdEvent(AdvertisementEventType::GamePause));

    EXPECT_EQ(handler->FailureStack, (std::vector<T>{T::AppLovin, T::Admob}));
    EXPECT_EQ(ZUNKSettings::getUNITY_ADS_ANDROID(), "1486550");
    EXPECT_EQ(ZUNKSettings::getVUNGLE_APP_ID_ANDROID(), "vungle-app");
    EXPECT_EQ(ZUNKSettings::getVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID(), "DEFAULT-1");
    // An id that the document leaves out keeps its initial value, which is the name of the setting
    // itself and not an empty string.
    EXPECT_EQ(ZUNKSettings::getAD_UNIT_ID_ANDROID(), "AD_UNIT_ID_ANDROID") << "not in the document";

    EXPECT_TRUE(AdInitializer::ShouldShowUpdateDialogue);
    EXPECT_EQ(AdInitializer::UpdateDialogueSkipCount, 3);
    EXPECT_EQ(AdInitializer::UpdateDialogueText, "Update, please");
    EXPECT_FLOAT_EQ(AdInitializer::UpdateDialogueVersion, 1.5f);
    EXPECT_TRUE(AdInitializer::ShouldShowInformationDialogue);
    EXPECT_EQ(AdInitializer::InformationDialogueHeading, "Winter Cup");
    EXPECT_EQ(AdInitializer::InformationDialogueText, "Cup text");
    EXPECT_FLOAT_EQ(AdInitializer::InformationDialogueVersion, 2.5f);
    EXPECT_TRUE(AdInitializer::ShouldShowPrivacyDialogue);
    EXPECT_EQ(AdInitializer::PrivacyDialogueText, "We use ads");
    EXPECT_EQ(AdInitializer::PrivacyDialogueURL, "https://example.test/privacy");

    // Compares the whole log of the load, so order and wording are fixed here. Some lines are easy
    // to break: an icon without a store link still logs its URL line with nothing after it, and
    // the last line shows blanks for ids that the document does not give, although their settings
    // keep their initial values.
    std::vector<std::string> lines;
    for (const auto& l : log->Lines()) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Using Ads From XML",
                         "Delay 7",
                         "Icon http://icons/a.png",
                         "URL https://store/a",
                         "Icon http://icons/b.png",
                         "URL ",
                         "I Am Event Of Name GameComplete Skip Count 2",
                         "I Am Event Of Name gamefail Skip Count 0",
                         "Reading Failure Stack From Online File",
                         "Trying To Read Ad Ids",
                         "Using Ads From XML",
                         "Setting Vungle App ID VungleAppIDs|vungle-app|",
                         "Setting Vungle App ID VunglePlacementReferenceID |DEFAULT-1|",
                         "Using UpdateDialogue From XML",
                         "Setting Ad Initializer ",
                         "Using Information Dialogue From XML",
                         "Using Privacy Dialogue From XML",
                         "Failure Stack Will Be",
                         "AppLovin",
                         "Admob",
                         "1486550 |  |  |  |  | vungle-app | DEFAULT-1 | ",
                     }));
}

// Names match regardless of letter case but must otherwise be exact, because blanks are not
// trimmed. The fallbacks differ: an unknown network becomes Admob, while an unknown event becomes
// Default. So " none" with a leading blank turns into Admob, whereas "none" is NONE.
TEST_F(AdvertisementHandlerLoadTest, NamesOfNetworksAndEventsInAnyLetterCase) {
    struct NetworkCase {
        const char* text;
        T type;
    } networks[] = {
        {"admob", T::Admob},       {"ADMOB", T::Admob},     {"Chartboost", T::Chartboost},
        {"unityad", T::UnityAd},   {"UNITYAD", T::UnityAd}, {"applovin", T::AppLovin},
        {"AdColony", T::AdColony}, {"VUNGLE", T::Vungle},   {"iconAd", T::IconAd},
        {"none", T::NONE},         {"NONE", T::NONE},       {"Admobb", T::Admob},
        {"Unity Ad", T::Admob},    {"unityads", T::Admob},  {"", T::Admob},
        {" none", T::Admob},
    };
    for (const auto& c : networks)
        EXPECT_EQ(AdvertisementHandler::GetAdType(c.text), c.type) << '"' << c.text << '"';

    using E = AdvertisementEventType;
    struct EventCase {
        const char* text;
        E type;
    } events[] = {
        {"GameComplete", E::GameComplete},
        {"gamecomplete", E::GameComplete},
        {"GAMEPLAYEXITDIALOGUE", E::GameplayExitDialogue},
        {"mainmenuexitdialogue", E::MainMenuExitDialogue},
        {"GameComplete ", E::Default},
        {" GameStart", E::Default},
        {"Default", E::Default},
        {"LevelComplete", E::Default},
        {"", E::Default},
    };
    for (const auto& c : events)
        EXPECT_EQ(AdvertisementHandler::GetAdEventType(c.text), c.type) << '"' << c.text << '"';
}

TEST_F(AdvertisementHandlerLoadTest, EventNameWithATrailingBlankIsDefaultAndNeverChosenForItsEvent) {
    AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(Load(
        *handler,
        Doc(R"(<Advertisement Name="GameComplete "><SkipCount>1</SkipCount><AdvertisementType Name="Admob"><Percentage>100</Percentage></AdvertisementType></Advertisement>)")));
    ASSERT_EQ(handler->AdEvents.size(), 1u);
    EXPECT_EQ(handler->AdEvents[0].DefinedName, AdvertisementEventType::Default);
    // The key is built from the matched event, not from the raw name, so an event with an unknown
    // name would count its skips under Default.
    EXPECT_EQ(handler->AdEvents[0].SkipCountKey(), "DefaultSkipCount");
    // The document asks for one skip, so a single NONE could be mistaken for a skipped request.
    // Four requests in a row rule that out and show that the event is not found at all.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(handler->GetAdTypeToShowAtAdEvent(AdvertisementEventType::GameComplete), T::NONE);
    // A request for an event that is not in the list must not leave a skip counter behind in the
    // stored preferences.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("GameCompleteSkipCount"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("DefaultSkipCount")) << "nobody asked for Default";
}

// The order has one slot for each child of the stacks; types fill the slots from the front and the
// rest stay NONE. In the first case Other stands third of four, yet the result is UnityAd, Admob,
// Vungle, NONE, with the gap at the end. Stacks are found at any depth and joined in document
// order. With no entries at all the five default networks apply.
TEST_F(AdvertisementHandlerLoadTest, FailureOrderFromEveryStackWithOtherElementsLeftAsNone) {
    AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    struct Case {
        const char* name;
        std::string body;
        std::vector<T> order;
    } cases[] = {
        {"three types and another element",
         R"(<FailureStack><AdvertisementType Name="unityad"/><AdvertisementType Name="Admob"/><Other/><AdvertisementType Name="Vungle"/></FailureStack>)",
         {T::UnityAd, T::Admob, T::Vungle, T::NONE}},
        {"two stacks in document order",
         R"(<FailureStack><AdvertisementType Name="AdColony"/></FailureStack><X><FailureStack><AdvertisementType Name="AppLovin"/></FailureStack></X>)",
         {T::AdColony, T::AppLovin}},
        {"empty stack", "<FailureStack/>", {T::Vungle, T::UnityAd, T::AppLovin, T::AdColony, T::Admob}},
        {"no stack", "", {T::Vungle, T::UnityAd, T::AppLovin, T::AdColony, T::Admob}},
        {"misspelled network",
         R"(<FailureStack><AdvertisementType Name="Vungel"/></FailureStack>)",
         {T::Admob}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one handler on purpose. The empty stack follows a case that set two
        // networks, so getting the five defaults shows that each load replaces the order and does
        // not keep the previous one.
        ASSERT_TRUE(Load(*handler, Doc(c.body)));
        EXPECT_EQ(handler->FailureStack, c.order);
    }
}

TEST_F(AdvertisementHandlerLoadTest, IdBlocksChangeOnlyTheIdsTheyName) {
    AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(Load(
        *handler,
        Doc(R"(<AdvertisementIDs><AdvertisementID Name="Admob"><AdvertisementIDName Name="AdmobAdUnitBannerID"><Value>banner-1</Value></AdvertisementIDName></AdvertisementID></AdvertisementIDs>)")));
    // One id is named and changes; the ids and the delay below must still have their initial
    // values, which shows that reading an id block does not reset its neighbours.
    EXPECT_EQ(ZUNKSettings::getAD_UNIT_ID_ANDROID(), "banner-1");
    EXPECT_EQ(ZUNKSettings::getAD_UNIT_ID_INTERSTETIAL_ANDROID(), "AD_UNIT_ID_INTERSTETIAL_ANDROID");
    EXPECT_EQ(ZUNKSettings::getUNITY_ADS_ANDROID(), "UNITY_ADS_ANDROID");
    EXPECT_EQ(ZUNKSettings::getADCOLONY_APP_ID_ANDROID(), "ADCOLONY_APP_ID_ANDROID");
    EXPECT_EQ(ZUNKSettings::getFLURRY_API_ANDROID(), "FLURRY_API_ANDROID");
    EXPECT_FLOAT_EQ(ZUNKSettings::getAD_SHOW_DELAY(), 60.0f);

    // Last one read wins across blocks; the first match wins inside one; an empty id, an unknown
    // key and a network name in another letter case change nothing.
    ASSERT_TRUE(Load(*handler, Doc(R"(
        <AdvertisementIDs>
          <AdvertisementID Name="Flurry">
            <AdvertisementIDName Name="FlurryAPI"><Value>first</Value></AdvertisementIDName>
            <AdvertisementIDName Name="FlurryAPI"><Value>second</Value></AdvertisementIDName>
          </AdvertisementID>
          <AdvertisementID Name="AdColony">
            <AdvertisementIDName Name="AdColonyAppID"><Value>app-1</Value></AdvertisementIDName>
            <AdvertisementIDName Name="AdColonyZone"><Value>unknown-key</Value></AdvertisementIDName>
          </AdvertisementID>
          <AdvertisementID Name="Chartboost"><AdvertisementIDName Name="Id"><Value>x</Value></AdvertisementIDName></AdvertisementID>
        </AdvertisementIDs>
        <AdvertisementIDs>
          <AdvertisementID Name="AdColony">
            <AdvertisementIDName Name="AdColonyAppID"><Value>app-2</Value></AdvertisementIDName>
          </AdvertisementID>
          <AdvertisementID Name="admob">
            <AdvertisementIDName Name="AdmobAdUnitBannerID"><Value>lower-case-network</Value></AdvertisementIDName>
          </AdvertisementID>
          <AdvertisementID Name="Admob">
            <AdvertisementIDName Name="AdmobAdUnitInterstetialID"><Value></Value></AdvertisementIDName>
          </AdvertisementID>
        </AdvertisementIDs>)")));
    // Within a block the search stops at the first entry with the wanted key, so the second
    // FlurryAPI is not looked at.
    EXPECT_EQ(ZUNKSettings::getFLURRY_API_ANDROID(), "first");
    // Across blocks the later one overwrites the earlier, so app-2 from the second
    // AdvertisementIDs replaces app-1.
    EXPECT_EQ(ZUNKSettings::getADCOLONY_APP_ID_ANDROID(), "app-2");
    EXPECT_EQ(ZUNKSettings::getADCOLONY_APP_ZONE_ID_ANDROID(), "ADCOLONY_APP_ZONE_ID_ANDROID");
    // The value comes from the previous load, since ids that a document does not set are kept. The
    // block named "admob" has no effect because network names in id blocks are compared with
    // letter case, unlike the network names in events.
    EXPECT_EQ(ZUNKSettings::getAD_UNIT_ID_ANDROID(), "banner-1");
    // An empty Value counts as not given; otherwise a blank entry in a document would wipe out a
    // working id.
    EXPECT_EQ(ZUNKSettings::getAD_UNIT_ID_INTERSTETIAL_ANDROID(), "AD_UNIT_ID_INTERSTETIAL_ANDROID");
}

// Draws the line between two kinds of state. What the handler holds, meaning events, brand name
// and failure order, is replaced by each load, even by a document that does not mention it. What
// ends up in AdInitializer and ZUNKSettings stays until another document names it, so leaving an
// element out does not switch a dialogue off.
TEST_F(AdvertisementHandlerLoadTest, DialoguesAndIconsAreSetByALoadAndNeverCleared) {
    AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(Load(*handler, kFullDocument));
    ASSERT_TRUE(Load(
        *handler,
        Doc(R"(<Advertisement Name="GamePause"><AdvertisementType Name="Admob"><Percentage>1</Percentage></AdvertisementType></Advertisement>)")));
    EXPECT_EQ(handler->AdEvents.size(), 1u) << "the events are replaced";
    EXPECT_EQ(handler->ApplicationBrandNameSTR, "") << "and so is the brand name";
    EXPECT_EQ(handler->FailureStack.size(), 5u);
    EXPECT_TRUE(AdInitializer::ShouldShowUpdateDialogue);
    EXPECT_EQ(AdInitializer::UpdateDialogueText, "Update, please");
    EXPECT_TRUE(AdInitializer::ShouldShowInformationDialogue);
    EXPECT_EQ(AdInitializer::InformationDialogueHeading, "Winter Cup");
    EXPECT_TRUE(AdInitializer::ShouldShowPrivacyDialogue);
    EXPECT_EQ(AdInitializer::PrivacyDialogueURL, "https://example.test/privacy");
    EXPECT_EQ(AdInitializer::Icons.size(), 2u);
    EXPECT_FLOAT_EQ(AdInitializer::DelayPerIconAd, 7.0f);
    EXPECT_FLOAT_EQ(ZUNKSettings::getAD_SHOW_DELAY(), 42.5f);
}

TEST_F(AdvertisementHandlerLoadTest, DialogueDetailsTheLastElementAndLiveVersionDecide) {
    AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    // Without a LiveVersion the update dialogue is not found.
    ASSERT_TRUE(
        Load(*handler,
             Doc("<UpdateVersionDialogue><SkipCount>1</SkipCount><Text>t</Text></UpdateVersionDialogue>")));
    // The element is seen, which is why its first log line appears, but without a LiveVersion
    // nothing is handed on to AdInitializer. This relies on no earlier load in the test, since the
    // flag would stay set.
    EXPECT_FALSE(AdInitializer::ShouldShowUpdateDialogue);
    EXPECT_TRUE(log->Contains("Using UpdateDialogue From XML"));
    EXPECT_FALSE(log->Contains("Setting Ad Initializer "));

    ASSERT_TRUE(Load(*handler, Doc(R"(
        <UpdateVersionDialogue><SkipCount>1</SkipCount><Text>first</Text><LiveVersion Value="2"/></UpdateVersionDialogue>
        <UpdateVersionDialogue><SkipCount>4</SkipCount><Text>second</Text></UpdateVersionDialogue>
        <InformationDialogue><Text>a</Text><Heading>A</Heading><InformationVersion>1</InformationVersion></InformationDialogue>
        <InformationDialogue><Heading>B</Heading><Text>b</Text><!-- comments may stand here --><InformationVersion> 3 </InformationVersion></InformationDialogue>
        <PrivacyDialogue><Text>p1</Text><PrivacyURL>https://one</PrivacyURL></PrivacyDialogue>
        <PrivacyDialogue><PrivacyURL>https://two</PrivacyURL><Text>p2</Text></PrivacyDialogue>)")));
    // The second update element has no LiveVersion, yet its text and skip count win. The version 2
    // found in the first element carries over, so the dialogue shown is a mix: text "second", skip
    // count 4, version 2. The information and privacy dialogues simply take the last element,
    // whatever the order of its children.
    EXPECT_TRUE(AdInitializer::ShouldShowUpdateDialogue);
    EXPECT_EQ(AdInitializer::UpdateDialogueText, "second");
    EXPECT_EQ(AdInitializer::UpdateDialogueSkipCount, 4);
    EXPECT_FLOAT_EQ(AdInitializer::UpdateDialogueVersion, 2.0f);
    EXPECT_EQ(AdInitializer::InformationDialogueHeading, "B");
    EXPECT_EQ(AdInitializer::InformationDialogueText, "b");
    EXPECT_FLOAT_EQ(AdInitializer::InformationDialogueVersion, 3.0f);
    EXPECT_EQ(AdInitializer::PrivacyDialogueText, "p2");
    EXPECT_EQ(AdInitializer::PrivacyDialogueURL, "https://two");
}

TEST_F(AdvertisementHandlerLoadTest, NodeListHelpers) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<R><AdvertisementID Name="Admob">
        <AdvertisementIDName Name="Other"><Value>o</Value></AdvertisementIDName>
        <AdvertisementIDName Name="Key"><Value>first</Value></AdvertisementIDName>
        <Other Name="Key"><Value>not an id entry</Value></Other>
        <AdvertisementIDName Name="Key"><Value>second</Value></AdvertisementIDName>
        <AdvertisementType Name="x"/><AdvertisementType/>
    </AdvertisementID></R>)"));
    // The handles in this list point into the parsed document, which has to stay alive as long as
    // they are used. Default parsing drops text made of blanks alone, so the list holds the six
    // elements and no line breaks between them.
    std::vector<pugi::xml_node> children(doc.child("R").child("AdvertisementID").begin(),
                                         doc.child("R").child("AdvertisementID").end());
    // Two entries have this key and the first one wins. A key that is not there gives nullopt,
    // which callers can tell apart from an empty value.
    EXPECT_EQ(AdvertisementHandler::GetValueFromInnerNode(children, "Key"), "first");
    EXPECT_EQ(AdvertisementHandler::GetValueFromInnerNode(children, "Missing"), std::nullopt);
    // The entry without a Name counts as well, so the number is taken from the element name alone.
    EXPECT_EQ(AdvertisementHandler::GetAdvertisementTypeNodesCountInNodes(children), 2);
    // Three outcomes are kept apart here: an empty list gives an empty string, a found attribute
    // gives its value, and a missing attribute gives nullopt. The helper looks at attributes,
    // which is why "Value" is not found although several nodes have a child element of that name.
    EXPECT_EQ(AdvertisementHandler::GetNamedTagFromNodeList({}, "Value"), "");
    EXPECT_EQ(AdvertisementHandler::GetNamedTagFromNodeList(children, "Name"), "Other");
    EXPECT_EQ(AdvertisementHandler::GetNamedTagFromNodeList(children, "Value"), std::nullopt);
}

// ---------------------------------------------------------------- documents that break a rule

// Each fails to load; the document loaded before stays in force, everything it set included.
TEST_F(AdvertisementHandlerLoadTest, DocumentThatBreaksARuleLeavesThePreviousSettingsIntact) {
    // A valid event that stands next to the broken part, so a refused document always offers
    // something that could have been applied.
    const std::string ev =
        R"(<Advertisement Name="GameStart"><AdvertisementType Name="Admob"><Percentage>100</Percentage></AdvertisementType></Advertisement>)";
    // Things a broken document would have changed on the way had it been applied step by step.
    const std::string early =
        R"(<ApplicationBrandName Value="Other"/><AdShowDelay Value="5"/>
        <AdvertisementIcons><DelayPerAd Value="1"/><Icons><I><Icon Value="x"/></I></Icons></AdvertisementIcons>)" +
        ev +
        R"(<AdvertisementIDs><AdvertisementID Name="UnityAd"><AdvertisementIDName Name="UnityAds"><Value>changed</Value></AdvertisementIDName></AdvertisementID></AdvertisementIDs>)";
    // Each body breaks one rule. The broken part stands after the valid settings in some cases and
    // before them in others, so neither a step by step load nor an early stop can pass. Two cases
    // depend on arithmetic: 2147483647 + 1 no longer fits a signed 32-bit sum, and the shares -50
    // and 150 add up to a harmless looking 100, so checking the total would not be enough.
    struct Case {
        const char* name;
        std::string body;
    } cases[] = {
        {"event without Name", early + R"(<Advertisement><SkipCount>1</SkipCount></Advertisement>)"},
        {"network without Name",
         early +
             R"(<Advertisement Name="GameFail"><AdvertisementType><Percentage>1</Percentage></AdvertisementType></Advertisement>)"},
        {"network without Percentage",
         early + R"(<Advertisement Name="GameFail"><AdvertisementType Name="Admob"/></Advertisement>)"},
        {"percentage not a number",
         early +
             R"(<Advertisement Name="GameFail"><AdvertisementType Name="Admob"><Percentage>half</Percentage></AdvertisementType></Advertisement>)"},
        {"percentage with a fraction",
         early +
             R"(<Advertisement Name="GameFail"><AdvertisementType Name="Admob"><Percentage>2.5</Percentage></AdvertisementType></Advertisement>)"},
        {"percentages beyond 32 bits",
         early +
             R"(<Advertisement Name="GameFail"><AdvertisementType Name="Admob"><Percentage>2147483647</Percentage></AdvertisementType><AdvertisementType Name="Vungle"><Percentage>1</Percentage></AdvertisementType></Advertisement>)"},
        {"skip count not a number",
         early + R"(<Advertisement Name="GameFail"><SkipCount>often</SkipCount></Advertisement>)"},
        {"comment inside an event", early + R"(<Advertisement Name="GameFail"><!-- c --></Advertisement>)"},
        {"text inside a failure stack", early + R"(<FailureStack>Admob</FailureStack>)"},
        {"failure entry without Name", early + R"(<FailureStack><AdvertisementType/></FailureStack>)"},
        {"brand name without Value", R"(<ApplicationBrandName/>)" + early},
        {"delay without Value", R"(<AdShowDelay/>)" + early},
        {"delay not a number", R"(<AdShowDelay Value="soon"/>)" + ev},
        {"icon delay without Value", R"(<AdvertisementIcons><DelayPerAd/></AdvertisementIcons>)" + early},
        {"icon without Value",
         R"(<AdvertisementIcons><Icons><I><Icon/></I></Icons></AdvertisementIcons>)" + early},
        {"store link without Value",
         R"(<AdvertisementIcons><Icons><I><PlayStoreURL/></I></Icons></AdvertisementIcons>)" + early},
        {"comment among icons",
         R"(<AdvertisementIcons><Icons><!-- c --></Icons></AdvertisementIcons>)" + early},
        {"text in the icons block", R"(<AdvertisementIcons>text</AdvertisementIcons>)" + early},
        {"id block with text", early + R"(<AdvertisementIDs>x</AdvertisementIDs>)"},
        {"id without network Name",
         early +
             R"(<AdvertisementIDs><AdvertisementID><AdvertisementIDName Name="UnityAds"><Value>1</Value></AdvertisementIDName></AdvertisementID></AdvertisementIDs>)"},
        {"id entry without Name",
         early +
             R"(<AdvertisementIDs><AdvertisementID Name="Admob"><AdvertisementIDName><Value>1</Value></AdvertisementIDName></AdvertisementID></AdvertisementIDs>)"},
        {"id entry without Value",
         early +
             R"(<AdvertisementIDs><AdvertisementID Name="Admob"><AdvertisementIDName Name="AdmobAdUnitBannerID"/></AdvertisementID></AdvertisementIDs>)"},
        {"comment inside an id",
         early +
             R"(<AdvertisementIDs><AdvertisementID Name="Admob"><!-- c --></AdvertisementID></AdvertisementIDs>)"},
        {"update dialogue without Text",
         early +
             R"(<UpdateVersionDialogue><SkipCount>1</SkipCount><LiveVersion Value="2"/></UpdateVersionDialogue>)"},
        {"update dialogue without SkipCount",
         early + R"(<UpdateVersionDialogue><Text>t</Text><LiveVersion Value="2"/></UpdateVersionDialogue>)"},
        {"live version without Value",
         early +
             R"(<UpdateVersionDialogue><SkipCount>1</SkipCount><Text>t</Text><LiveVersion/></UpdateVersionDialogue>)"},
        {"live version not a number",
         early +
             R"(<UpdateVersionDialogue><SkipCount>1</SkipCount><Text>t</Text><LiveVersion Value="1.2.3"/></UpdateVersionDialogue>)"},
        {"comment in the update dialogue",
         early +
             R"(<UpdateVersionDialogue><!-- c --><SkipCount>1</SkipCount><Text>t</Text></UpdateVersionDialogue>)"},
        {"information without Heading",
         early +
             R"(<InformationDialogue><Text>t</Text><InformationVersion>1</InformationVersion></InformationDialogue>)"},
        {"information version not a number",
         early +
             R"(<InformationDialogue><Text>t</Text><Heading>h</Heading><InformationVersion>v2</InformationVersion></InformationDialogue>)"},
        {"privacy without link", early + R"(<PrivacyDialogue><Text>t</Text></PrivacyDialogue>)"},
        // A negative share would shift the ranges of the entries after it and skew the draw.
        {"negative percentage",
         early +
             R"(<Advertisement Name="GameFail"><AdvertisementType Name="Admob"><Percentage>-50</Percentage></AdvertisementType><AdvertisementType Name="Vungle"><Percentage>150</Percentage></AdvertisementType></Advertisement>)"},
        {"negative skip count",
         early + R"(<Advertisement Name="GameFail"><SkipCount>-1</SkipCount></Advertisement>)"},
        {"negative update dialogue skip count",
         early +
             R"(<UpdateVersionDialogue><SkipCount>-2</SkipCount><Text>t</Text><LiveVersion Value="2"/></UpdateVersionDialogue>)"},
    };

    AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    // Loads the baseline that must survive each refusal. It is loaded once, outside the loop, so
    // damage done by one case also shows up in the cases after it.
    ASSERT_TRUE(Load(*handler, kFullDocument));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error count below is for this load alone, so the lines of the previous case have to
        // go first.
        log->Clear();
        EXPECT_FALSE(Load(*handler, Doc(c.body)));
        // A refusal logs exactly one error, and the settings are checked next in all the places
        // where a load writes: the handler itself, ZUNKSettings and AdInitializer.
        EXPECT_EQ(log->CountErrors(), 1);
        EXPECT_TRUE(log->Contains("Ad settings document refused, the settings stay as they were"));
        // The size has to hold before the first event is read; ASSERT stops the test here instead
        // of letting the next line reach past the end.
        ASSERT_EQ(handler->AdEvents.size(), 2u);
        EXPECT_EQ(handler->AdEvents[0].RawName, "GameComplete");
        EXPECT_EQ(handler->ApplicationBrandNameSTR, "ZUNK Kids");
        EXPECT_EQ(handler->FailureStack, (std::vector<T>{T::AppLovin, T::Admob}));
        EXPECT_FLOAT_EQ(ZUNKSettings::getAD_SHOW_DELAY(), 42.5f);
        EXPECT_EQ(ZUNKSettings::getUNITY_ADS_ANDROID(), "1486550");
        EXPECT_FLOAT_EQ(AdInitializer::DelayPerIconAd, 7.0f);
        EXPECT_EQ(AdInitializer::Icons.size(), 2u);
        EXPECT_EQ(AdInitializer::UpdateDialogueText, "Update, please");
        // The content check finds the same fault, and changes nothing either.
        EXPECT_EQ(AdvertisementHandler::CheckDocumentText(Doc(c.body)).size(), 1u);
        // Checked again because CheckDocumentText has run in between. It reports problems as a
        // list, one for each of these texts, and must not touch the handler in force.
        EXPECT_EQ(handler->AdEvents[0].RawName, "GameComplete");
    }
}

TEST_F(AdvertisementHandlerLoadTest, TextThatIsNotUtf8IsNotWellFormed) {
    AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(handler->ReadFileFromXMLData(kFullDocument));
    // What is on disk after the good document was accepted. Each refused text below must leave
    // exactly these bytes in place.
    const std::string saved = *ReadLocalCopy();
    // Different kinds of malformed sequence, because a check that merely looks for impossible
    // bytes would let some of them through.
    const char* broken[] = {
        "\xff",          // never in UTF-8
        "\xc3\x28",      // a lead byte without its continuation
        "\xe0\x80\xaf",  // an overlong form
        "\xed\xa0\x80",  // a surrogate
    };
    for (const char* bytes : broken) {
        // PrintToString shows the bytes as escapes, which keeps the trace readable where the raw
        // bytes would not print.
        SCOPED_TRACE(::testing::PrintToString(std::string(bytes)));
        log->Clear();
        // The bad bytes sit inside an attribute value and the markup around them is correct, so
        // the encoding is the one thing that can cause the refusal.
        const std::string text = Doc(
            std::string("<ApplicationBrandName Value=\"ZUNK") + bytes + "\" />" +
            R"(<Advertisement Name="GameFail"><AdvertisementType Name="Admob"><Percentage>1</Percentage></AdvertisementType></Advertisement>)");
        EXPECT_FALSE(handler->ReadFileFromXMLData(text));
        EXPECT_TRUE(log->Contains("not UTF-8"));
        EXPECT_EQ(handler->ApplicationBrandNameSTR, "ZUNK Kids");
        EXPECT_EQ(ReadLocalCopy(), saved);
        // The check without a load must give the same reason as the real read, so a text can be
        // judged before it is used.
        const auto problems = AdvertisementHandler::CheckDocumentText(text);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("not UTF-8"), std::string::npos);
    }
}

// The counterpart of the refused documents: looseness that has to stay allowed. A root without any
// settings loads here, although a copy on disk without settings is passed over by the start, so
// that stricter check is not part of this load. Numbers may have line breaks around them or a plus
// sign, and comments are fine outside the strict elements.
TEST_F(AdvertisementHandlerLoadTest, LooseButValidDocumentsLoad) {
    AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty root", "<Anything/>"},
        {"skip count between line breaks",
         Doc("<Advertisement Name=\"GameFail\"><SkipCount>\n  2\n</SkipCount></Advertisement>")},
        {"percentage with a sign",
         Doc(R"(<Advertisement Name="GameFail"><AdvertisementType Name="Admob"><Percentage>+40</Percentage></AdvertisementType></Advertisement>)")},
        {"comments outside the strict elements",
         "<!-- top --><Root><!-- inside the root --><Advertisement Name=\"GameFail\"/></Root>"},
        {"nested events", Doc(R"(<A><B><Advertisement Name="GameStart"/></B></A>)")},
        {"CDATA as a text",
         Doc(R"(<PrivacyDialogue><Text><![CDATA[<b>ads</b>]]></Text><PrivacyURL>https://p</PrivacyURL></PrivacyDialogue>)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Load(*handler, c.text));
    }
    // The CDATA case comes last and its text is still set. The tags inside it arrive as plain
    // characters, without the CDATA markers and without being parsed as elements.
    EXPECT_EQ(AdInitializer::PrivacyDialogueText, "<b>ads</b>");
}

// ---------------------------------------------------------------- mends

TEST_F(AdvertisementHandlerLoadTest, PackageIdentifierThatIsNotPlainNamesNoFile) {
    // The package identifier becomes part of a file name, so anything that could change the
    // directory is refused: separators of either kind, names made of dots, and the empty name.
    // Blanks and letters outside ASCII are refused as well.
    for (const char* package :
         {"../evil", "com/zunk", "com.zunk games", "", ".", "..", "com\\zunk", "c\xc3\xa9"}) {
        SCOPED_TRACE(package);
        EXPECT_FALSE(AdvertisementHandler::IsPlainPackageIdentifier(package));
    }
    for (const char* package : {"com.zunkgames.zunkdrive", "A_b.9", "x"})
        EXPECT_TRUE(AdvertisementHandler::IsPlainPackageIdentifier(package));

    // A refused identifier: the chain behaves as if there were no copy anywhere, and writes none.
    std::filesystem::create_directories(root / "evil");
    // The directory evil was created just before, so a path that climbed out through it would find
    // a place to write and leave a visible file. Without it a failed write could pass for a
    // refusal. The identifier has to be set before GetInstance, which builds the paths while it
    // creates the handler.
    ZUNKSettings::SetANDROID_PACKAGE("../evil/x");
    AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->AdEvents.empty());
    // An empty path stands for no file. Both paths have to be empty, so neither reading nor
    // writing goes outside the intended directories.
    EXPECT_EQ(handler->GetAdSettingsPersistanceSotorageLocalFilePath(), "");
    EXPECT_EQ(handler->GetAdSettingsAssetsFilePath(), "");
    EXPECT_TRUE(log->Contains("Package identifier \"../evil/x\" refused for building a file path"));
    EXPECT_TRUE(std::filesystem::is_empty(root / "evil"));
    EXPECT_FALSE(std::filesystem::exists(persistentDir / ".." / "evil" / "x.xml"));
    // A document still loads for the run; it is only never written.
    EXPECT_TRUE(handler->ReadFileFromXMLData(Doc(R"(<Advertisement Name="GameFail"/>)")));
    // The loaded event proves that the missing path affects storage alone and not the settings of
    // the run.
    EXPECT_EQ(handler->AdEvents.size(), 1u);
    EXPECT_FALSE(log->Contains("File written."));
    EXPECT_TRUE(std::filesystem::is_empty(root / "evil"));
}

TEST_F(AdvertisementHandlerLoadTest, LocalCopyIsReplacedWithoutLeavingTemporaryFiles) {
    AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    // The function writes the text as it is given: this one holds no settings and is still
    // accepted, so checking content is up to the caller. The second call covers replacing a file
    // that exists already.
    EXPECT_TRUE(handler->ReplaceLocalXMLFileWithFileData("<A>one</A>"));
    EXPECT_TRUE(handler->ReplaceLocalXMLFileWithFileData("<A>two</A>"));
    EXPECT_EQ(ReadLocalCopy(), "<A>two</A>");
    std::vector<std::string> names;
    // The preferences database lives in the same directory and is left out of the count. The
    // extension test catches the database itself, and the search for the name part catches side
    // files such as one ending in .sqlite-wal, whose extension is different.
    for (const auto& entry : std::filesystem::directory_iterator(persistentDir))
        if (entry.path().extension() != ".sqlite" &&
            entry.path().string().find(".sqlite") == std::string::npos)
            names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{std::string(adtest::kPackage) + ".xml"}));

    // A write that cannot land leaves what was there and no temporary file.
    std::filesystem::remove(LocalCopyPath());
    // Puts a directory that is not empty under the name of the local copy. A file cannot take the
    // place of a directory, so the write has to fail at its last step, when a temporary file may
    // exist already.
    std::filesystem::create_directories(LocalCopyPath() / "in-the-way");
    log->Clear();
    EXPECT_FALSE(handler->ReplaceLocalXMLFileWithFileData("<A>three</A>"));
    EXPECT_EQ(log->CountErrors(), 1);
    // The obstacle must survive: a failed write may not clear the way by deleting what it finds.
    EXPECT_TRUE(std::filesystem::is_directory(LocalCopyPath() / "in-the-way"));
    int others = 0;
    for (const auto& entry : std::filesystem::directory_iterator(persistentDir))
        if (entry.path().filename().string().find(".tmp") != std::string::npos) ++others;
    EXPECT_EQ(others, 0);
}

// A writer killed at any moment leaves the local copy whole: the old text or the new one.
TEST_F(AdvertisementHandlerLoadTest, KilledWriterNeverLeavesAHalfWrittenLocalCopy) {
    AdvertisementHandler* handler = AdvertisementHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    // 3u << 19 is 1572864 characters, which makes a write last long enough for a kill to land in
    // the middle of it. Both texts have the same length, so a mix of the two could not be told by
    // size and the whole content is compared.
    const std::string oldText =
        Doc("<AdShowDelay Value=\"1\" /><Old>" + std::string(3u << 19, 'o') + "</Old>");
    const std::string newText =
        Doc("<AdShowDelay Value=\"2\" /><New>" + std::string(3u << 19, 'n') + "</New>");
    // The old text is in place before the first child starts, so even a child killed before its
    // first write leaves one of the two expected texts.
    ASSERT_TRUE(handler->ReplaceLocalXMLFileWithFileData(oldText));
    // The pause before the kill grows by 3000 microseconds a round, from 2000 in the first to
    // 35000 in the last, so the kills hit the writer at different stages.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::Log::SetConsoleEnabled(false);
            // The child never leaves this loop on its own. It is ended by SIGKILL, which a process
            // cannot catch, so no cleanup code gets a chance to hide an unfinished write.
            for (;;) {
                handler->ReplaceLocalXMLFileWithFileData(newText);
                handler->ReplaceLocalXMLFileWithFileData(oldText);
            }
        }
        ::usleep(static_cast<useconds_t>(2000 + round * 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Read after waitpid has returned, when the writer is certainly gone. Reading earlier
        // could see a later write and not the state that the kill left behind.
        auto text = ReadLocalCopy();
        ASSERT_TRUE(text) << "the local copy went missing";
        EXPECT_TRUE(*text == oldText || *text == newText)
            << "a half-written copy of " << text->size() << " bytes";
    }
    // What killed writers left behind is swept away by the next start.
    Restart();
    // Creating the handler does the sweeping, so the directory may be searched for leftovers just
    // after this call. Before it, temporary files of killed writers are allowed to be there.
    ASSERT_NE(AdvertisementHandler::GetInstance(), nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(persistentDir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
    // The sweep must spare the local copy itself. The start also has to accept the text it found,
    // because a refused copy would have been replaced by the built-in text and match neither
    // string.
    auto text = ReadLocalCopy();
    ASSERT_TRUE(text);
    EXPECT_TRUE(*text == oldText || *text == newText);
}

}  // namespace
