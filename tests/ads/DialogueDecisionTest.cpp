/*
 * Checks how ServerDialogues::DecideDialogues turns the loaded settings and the stored markers
 * into the three WillShow flags of AdInitializer. Settings live in static fields, so a test fills
 * them through the Load helpers, calls DecideDialogues, and then reads the flags, the captured log
 * and PlayerPrefs. Deciding and showing are separate steps: ShowDecidedDialogues stands in for the
 * menu and reports each scheduled dialogue as shown, which is when its marker is stored. Tests
 * that span launches call Restart before loading settings again and step a frame before the next
 * launch, so that the stored values carry over.
 */
#include <string>
#include <vector>

#include "DialogueAdapterFixture.h"
#include "ads/AdInitializer.h"
#include "ads/ServerDialogues.h"
#include "frame/ZUNKSettings.h"

using engine::PlayerPrefs;
using zunk::AdInitializer;
using zunk::ServerDialogues;

namespace {

// Holds helpers that write the static settings directly, so no settings document has to be
// downloaded or parsed. They are static because they touch no fixture state.
class DialogueDecisionTest : public adstest::AdsComponentTest {
protected:
    // What the settings loader leaves behind for an update dialogue.
    static void LoadUpdateDialogue(int skipCount, float liveVersion, const std::string& appVersion) {
        // The installed version lives in ZUNKSettings and the live one in AdInitializer; the
        // decision compares the two, so a test has to set both.
        zunk::ZUNKSettings::SetBUNDLE_VERSION(appVersion);
        AdInitializer::ShouldShowUpdateDialogue = true;
        AdInitializer::UpdateDialogueSkipCount = skipCount;
        AdInitializer::UpdateDialogueVersion = liveVersion;
        AdInitializer::UpdateDialogueText = "A faster garage is out";
    }
    static void LoadInformationDialogue(float version) {
        AdInitializer::ShouldShowInformationDialogue = true;
        AdInitializer::InformationDialogueHeading = "News";
        AdInitializer::InformationDialogueText = "Ten new levels";
        AdInitializer::InformationDialogueVersion = version;
    }
    // What a menu's watchers do with the decision: show each dialogue decided.
    static void ShowDecidedDialogues() {
        // Reads the flags without clearing them, which lets a test still assert on the WillShow
        // values after this call.
        if (AdInitializer::WillShowUpdateDialogueOnMainMenu) ServerDialogues::UpdateDialogueShown();
        if (AdInitializer::WillShowPrivacyDialogue) ServerDialogues::PrivacyDialogueShown();
        if (AdInitializer::WillShowInformationDialogue) ServerDialogues::InformationDialogueShown();
    }
    // Returns the position of the first line that contains the fragment, or -1 if there is none.
    // Callers compare positions to prove order, so they must rule out -1 first.
    static int IndexOf(const engine::LogCapture& log, const std::string& fragment) {
        const auto& lines = log.Lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(fragment) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(DialogueDecisionTest, UpdateSkipCounterCyclesAcrossLaunches) {
    struct Case {
        const char* name;
        float liveVersion;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {"newer live version: one launch in three", 2.0f, {false, false, true, false, false, true}},
        {"same version: never shown, counter still runs", 1.0f, {false, false, false, false, false, false}},
    };
    // With a skip count of 2 the counter runs through 2 + 1 = 3 values, and the launch that brings
    // it back to 0 is the dialogue's turn. The same sequence holds for both cases. When the
    // versions are equal nothing is shown, so the 0 on the third launch comes from DecideDialogues
    // itself and not from UpdateDialogueShown.
    const std::vector<int> counter = {1, 2, 0, 1, 2, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reinstall();
        for (std::size_t launch = 0; launch < c.shown.size(); ++launch) {
            Restart();
            LoadUpdateDialogue(2, c.liveVersion, "1.0");
            ServerDialogues::DecideDialogues();
            ShowDecidedDialogues();
            EXPECT_EQ(AdInitializer::WillShowUpdateDialogueOnMainMenu, c.shown[launch])
                << "launch " << launch;
            // DecideDialogues writes its result back into the setting it was given: the flag
            // loaded as true ends up false on a skipped launch and also when the live version is
            // not newer.
            EXPECT_EQ(AdInitializer::ShouldShowUpdateDialogue, c.shown[launch]) << "launch " << launch;
            rt->Step();  // the frame's writes reach the file before the next launch
            // The default of -1 tells a missing key from a stored 0, which is a real value of the
            // cycle.
            EXPECT_EQ(PlayerPrefs::GetInt("UpdateDialogueSkip", -1), counter[launch]) << "launch " << launch;
        }
    }
}

TEST_F(DialogueDecisionTest, ZeroSkipCountShowsEveryLaunchAndStoresNothing) {
    for (int launch = 0; launch < 3; ++launch) {
        Restart();
        LoadUpdateDialogue(0, 2.0f, "1.0");
        ServerDialogues::DecideDialogues();
        EXPECT_TRUE(AdInitializer::WillShowUpdateDialogueOnMainMenu);
        rt->Step();
    }
    // HasKey is needed because GetInt would read the same for a stored 0 and an absent key. This
    // test decides without reporting the dialogue as shown, so it covers what deciding stores and
    // nothing else.
    EXPECT_FALSE(PlayerPrefs::HasKey("UpdateDialogueSkip"));
}

TEST_F(DialogueDecisionTest, VersionsCompareAsDecimalNumbers) {
    struct Case {
        float live;
        const char* app;
        bool shown;
    };
    // Versions are plain decimals, not dotted parts: 1.10 equals 1.1 and so is older than 1.5,
    // though by parts 10 would beat 5. A leading space in the app version is accepted.
    const Case cases[] = {
        {2.0f, "1.0", true},  {1.0f, "1.0", false}, {0.9f, "1", false},   {1.10f, "1.5", false},
        {1.5f, "1.10", true}, {1.01f, "1", true},   {3.0f, " 2.5", true},
    };
    for (const Case& c : cases) {
        Restart();
        // A skip count of 0 takes the counter out of play, so the version comparison alone decides
        // the result.
        LoadUpdateDialogue(0, c.live, c.app);
        ServerDialogues::DecideDialogues();
        EXPECT_EQ(AdInitializer::WillShowUpdateDialogueOnMainMenu, c.shown) << c.live << " against " << c.app;
    }
}

TEST_F(DialogueDecisionTest, AppVersionThatIsNotANumberShowsNoUpdateButDecidesTheRest) {
    // The live version 9 would beat the 1.0 at the start of this string, so the false result shows
    // that the whole string must parse, not just its beginning.
    LoadUpdateDialogue(0, 9.0f, "1.0.0");
    AdInitializer::ShouldShowPrivacyDialogue = true;
    LoadInformationDialogue(1.0f);
    engine::LogCapture log;
    ServerDialogues::DecideDialogues();
    EXPECT_FALSE(AdInitializer::WillShowUpdateDialogueOnMainMenu);
    EXPECT_TRUE(AdInitializer::WillShowPrivacyDialogue);
    EXPECT_TRUE(AdInitializer::WillShowInformationDialogue);
    EXPECT_TRUE(log.Contains("the app version \"1.0.0\" is not a decimal number"));
}

TEST_F(DialogueDecisionTest, SkippedLaunchClearsTheShouldShowFlagBeforeTheVersionTest) {
    // The first launch moves the counter to 1 and is skipped. Since 2.0 is newer than 1.0, the
    // version test cannot be what clears the flag.
    LoadUpdateDialogue(1, 2.0f, "1.0");
    engine::LogCapture log;
    ServerDialogues::DecideDialogues();
    EXPECT_FALSE(AdInitializer::ShouldShowUpdateDialogue);
    // Fragments match character by character: the float prints as 2, not 2.0, and the log has no
    // separator between the app version and the next word.
    EXPECT_TRUE(log.Contains("Final Show Update Dialogue Values | false | 2 | A faster garage is out | 1"));
    EXPECT_TRUE(log.Contains("Current Version 1.0Latest Live Version 2 SavedSkipCount 1"));
}

TEST_F(DialogueDecisionTest, PrivacyDialogueIsShownOncePerInstallation) {
    const bool expected[] = {true, false, false};
    for (bool scheduled : expected) {
        Restart();
        AdInitializer::ShouldShowPrivacyDialogue = true;
        engine::LogCapture log;
        ServerDialogues::DecideDialogues();
        ShowDecidedDialogues();
        EXPECT_EQ(AdInitializer::WillShowPrivacyDialogue, scheduled);
        // The line is logged on launches that schedule nothing too, so it says that the settings
        // ask for the dialogue, not that it will appear.
        EXPECT_TRUE(log.Contains("Show Privacy Policy"));
        rt->Step();
        EXPECT_EQ(PlayerPrefs::GetInt("PrivacyPolicy"), 1);
    }

    // Losing the stored marker (a reinstall) schedules it again.
    Reinstall();
    AdInitializer::ShouldShowPrivacyDialogue = true;
    ServerDialogues::DecideDialogues();
    EXPECT_TRUE(AdInitializer::WillShowPrivacyDialogue);
}

TEST_F(DialogueDecisionTest, PrivacyNotInTheSettingsTouchesNothing) {
    engine::LogCapture log;
    ServerDialogues::DecideDialogues();
    EXPECT_FALSE(AdInitializer::WillShowPrivacyDialogue);
    EXPECT_FALSE(log.Contains("Show Privacy Policy"));
    EXPECT_FALSE(PlayerPrefs::HasKey("PrivacyPolicy"));
}

// These strings are storage keys. Formatting a version differently, say 1.100000 for 1.1, would
// miss the markers already stored and show old dialogues again.
TEST_F(DialogueDecisionTest, InformationKeyUsesTheShortestDecimalForm) {
    EXPECT_EQ(ServerDialogues::InformationVersionKey(1.0f), "InformationVersion1");
    EXPECT_EQ(ServerDialogues::InformationVersionKey(2.5f), "InformationVersion2.5");
    EXPECT_EQ(ServerDialogues::InformationVersionKey(1.1f), "InformationVersion1.1");
    EXPECT_EQ(ServerDialogues::InformationVersionKey(0.0f), "InformationVersion0");
}

TEST_F(DialogueDecisionTest, InformationDialogueIsShownOncePerVersion) {
    struct Launch {
        float version;
        bool scheduled;
    };
    // The last launch goes back to version 1 after version 2 was shown and still schedules
    // nothing, because each version has its own marker instead of one highest version seen.
    const Launch launches[] = {{1.0f, true}, {1.0f, false}, {2.0f, true}, {2.0f, false}, {1.0f, false}};
    for (const Launch& l : launches) {
        Restart();
        LoadInformationDialogue(l.version);
        engine::LogCapture log;
        ServerDialogues::DecideDialogues();
        ShowDecidedDialogues();
        EXPECT_EQ(AdInitializer::WillShowInformationDialogue, l.scheduled) << "version " << l.version;
        const std::string key = ServerDialogues::InformationVersionKey(l.version);
        EXPECT_EQ(log.Count("Getting " + key), 1);
        rt->Step();
        EXPECT_EQ(PlayerPrefs::GetInt(key), 1);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("InformationVersion1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("InformationVersion2"), 1);
}

TEST_F(DialogueDecisionTest, DecisionLogsComeInTheirFixedOrder) {
    LoadUpdateDialogue(0, 2.0f, "1.0");
    AdInitializer::ShouldShowPrivacyDialogue = true;
    engine::LogCapture log;
    ServerDialogues::DecideDialogues();

    const int privacy = IndexOf(log, "Show Privacy Policy");
    const int information = IndexOf(log, "Dont Show");
    const int finalValues =
        IndexOf(log, "Final Show Update Dialogue Values | true | 2 | A faster garage is out | 0");
    const int versions = IndexOf(log, "Current Version 1.0Latest Live Version 2 SavedSkipCount 0");
    // These two are asserted because an index of -1 would satisfy the comparisons below and be out
    // of range for Lines(). The other two need no such check: a missing line gives -1, which fails
    // the test against a valid information index.
    ASSERT_GE(privacy, 0);
    ASSERT_GE(information, 0);
    EXPECT_LT(privacy, information);
    EXPECT_LT(information, finalValues) << "the update summary follows the other decisions";
    EXPECT_LT(finalValues, versions);
    EXPECT_EQ(log.Lines()[static_cast<std::size_t>(information)].level, engine::LogLevel::Error);
    EXPECT_TRUE(AdInitializer::WillShowUpdateDialogueOnMainMenu);
}

}  // namespace
