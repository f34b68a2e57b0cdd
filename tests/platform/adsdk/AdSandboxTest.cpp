/*
 * Checks the switchboard that scripts the simulated ad networks: whether each fills, how long
 * loading and showing take, and how a video ends. Settings start from defaults, are overlaid by
 * ad_sandbox.json in the data folder and can then be changed through the API. The file is read on
 * the first use after a Reset or a change of folder, so tests write it, call Reset, clear the log
 * and only then ask a question. The last test runs real ad handles against such a file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "AdSdkTestSupport.h"
#include "platform/adsdk/AdMobInterstitial.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/adsdk/UnityAds.h"
#include "platform/core/Reflection.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"

namespace {

using engine::adsdk::AdSandbox;
using engine::adsdk::NetworkSandbox;
using engine::adsdk::ShowResult;

class AdSandboxTest : public adsdktest::AdSdkTest {};

TEST_F(AdSandboxTest, EveryNetworkFillsUntilScriptedOtherwise) {
    for (const char* network : {"admob", "chartboost", "unityad", "applovin", "adcolony", "vungle"}) {
        SCOPED_TRACE(network);
        EXPECT_TRUE(AdSandbox::IsKnownNetwork(network));
        EXPECT_TRUE(AdSandbox::Fills(network));
    }
    // Network names match in any letter case, so a change made under one spelling holds for the
    // others.
    EXPECT_TRUE(AdSandbox::SetFill("UnityAd", false));
    EXPECT_FALSE(AdSandbox::Fills("unityad"));
    EXPECT_FALSE(AdSandbox::Fills("UNITYAD"));
    EXPECT_TRUE(AdSandbox::Fills("admob"));
    EXPECT_TRUE(AdSandbox::SetFill("unityad", true));
    EXPECT_TRUE(AdSandbox::Fills("UnityAd"));

    // Reset also undoes what was set through the API.
    AdSandbox::SetFill("vungle", false);
    AdSandbox::Reset();
    EXPECT_TRUE(AdSandbox::Fills("vungle"));
}

TEST_F(AdSandboxTest, UnknownNetworksAreRefusedAndLogged) {
    log.Clear();
    EXPECT_FALSE(AdSandbox::SetFill("facebook", false));
    // A near miss is not a match: "unityads" is unknown, and an unknown network does not fill.
    // Each of the three calls logs one error, queries included.
    EXPECT_FALSE(AdSandbox::Fills("unityads"));
    EXPECT_FALSE(AdSandbox::SetFill("", true));
    ASSERT_EQ(log.CountErrors(), 3);
    EXPECT_EQ(
        log.Lines()[0].text,
        "AdSandbox: unknown ad network \"facebook\" (known: admob, chartboost, unityad, applovin, adcolony, "
        "vungle)");
    for (const char* network : {"admob", "chartboost", "unityad", "applovin", "adcolony", "vungle"})
        EXPECT_TRUE(AdSandbox::Fills(network));
}

TEST_F(AdSandboxTest, DefaultsFillQuicklyAndVideosFinish) {
    for (const std::string& network : AdSandbox::Networks()) {
        SCOPED_TRACE(network);
        EXPECT_EQ(AdSandbox::Config(network), NetworkSandbox{});
    }
    // The loop compares with NetworkSandbox{} itself and would follow a changed default, so the
    // actual numbers are pinned here.
    EXPECT_EQ(NetworkSandbox{}.loadDelaySeconds, 1.0);
    EXPECT_EQ(NetworkSandbox{}.showSeconds, 3.0);
    EXPECT_EQ(NetworkSandbox{}.videoOutcome, ShowResult::Finished);
    EXPECT_EQ(AdSandbox::FilePath(), dir_ / "ad_sandbox.json");
}

TEST_F(AdSandboxTest, SettersRefuseTimesOutOfRangeAndChangeNothing) {
    // These differ from the defaults, so a refused call that fell back to them would show. 0 is
    // the lowest time allowed.
    ASSERT_TRUE(AdSandbox::SetLoadDelay("admob", 0.25));
    ASSERT_TRUE(AdSandbox::SetShowSeconds("admob", 0.0));
    log.Clear();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN is neither below 0 nor above 3600, so a check that only looks for those two would let it
    // in. 3600.5 lies just past the upper end.
    for (double bad : {-0.5, nan, inf, 3600.5}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(AdSandbox::SetLoadDelay("admob", bad));
        EXPECT_FALSE(AdSandbox::SetShowSeconds("admob", bad));
        NetworkSandbox config;
        // One bad member is enough for Configure to turn down the whole set.
        config.loadDelaySeconds = bad;
        EXPECT_FALSE(AdSandbox::Configure("admob", config));
    }
    // Four bad values times three refused calls, with one error each.
    EXPECT_EQ(log.CountErrors(), 12);
    EXPECT_TRUE(log.Contains("AdSandbox: the load delay of admob must be from 0 to 3600 seconds, not -0.5"));
    EXPECT_EQ(AdSandbox::LoadDelay("admob"), 0.25);
    EXPECT_EQ(AdSandbox::ShowSeconds("admob"), 0.0);
    EXPECT_FALSE(AdSandbox::SetVideoOutcome("facebook", ShowResult::Skipped));
    EXPECT_FALSE(AdSandbox::SetLoadDelay("facebook", 1.0));
}

TEST_F(AdSandboxTest, OnlyAStopInFillingWithdrawsLoadedAds) {
    // Counts are compared with this start, as nothing here promises that they begin at 0.
    const unsigned long start = AdSandbox::EmptyCount("vungle");
    AdSandbox::SetFill("vungle", true);
    EXPECT_EQ(AdSandbox::EmptyCount("vungle"), start);
    AdSandbox::SetFill("vungle", false);
    // The network has already stopped filling, so this second call is no new stop and the count
    // stays at start + 1.
    AdSandbox::SetFill("vungle", false);
    EXPECT_EQ(AdSandbox::EmptyCount("vungle"), start + 1);
    AdSandbox::SetFill("vungle", true);
    AdSandbox::SetLoadDelay("vungle", 2.0);
    EXPECT_EQ(AdSandbox::EmptyCount("vungle"), start + 1);
    EXPECT_EQ(AdSandbox::EmptyCount("admob"), AdSandbox::EmptyCount("admob"));
    // A reset stands for new servers: nothing handed out before it is valid after it.
    const unsigned long admob = AdSandbox::EmptyCount("admob");
    AdSandbox::Reset();
    // The count rises although this network never stopped filling.
    EXPECT_GT(AdSandbox::EmptyCount("admob"), admob);
}

TEST_F(AdSandboxTest, TheDataFolderFileSetsEachNetworkAndTheApiActsOnTop) {
    // Names and outcomes are accepted in any letter case. Each entry gives just some settings; the
    // missing ones keep their defaults, such as 3 seconds of showing for admob.
    WriteSandboxFile(R"({
        "admob":   {"fills": false, "loadDelay": 2.5},
        "UnityAd": {"videoOutcome": "Skipped", "showSeconds": 5},
        "vungle":  {"videoOutcome": "failed", "loadDelay": 0}
    })");
    AdSandbox::Reset();  // read again on next use
    log.Clear();
    EXPECT_FALSE(AdSandbox::Fills("admob"));
    EXPECT_EQ(AdSandbox::LoadDelay("admob"), 2.5);
    EXPECT_EQ(AdSandbox::ShowSeconds("admob"), 3.0);
    EXPECT_TRUE(AdSandbox::Fills("unityad"));
    EXPECT_EQ(AdSandbox::VideoOutcome("unityad"), ShowResult::Skipped);
    EXPECT_EQ(AdSandbox::ShowSeconds("unityad"), 5.0);
    EXPECT_EQ(AdSandbox::VideoOutcome("vungle"), ShowResult::Failed);
    EXPECT_EQ(AdSandbox::LoadDelay("vungle"), 0.0);
    EXPECT_EQ(AdSandbox::Config("applovin"), NetworkSandbox{});
    EXPECT_EQ(log.CountErrors(), 0);
    EXPECT_TRUE(log.Contains("AdSandbox: read " + (dir_ / "ad_sandbox.json").string()));

    // The scenario command and the API change it; an app restart (class resets) keeps both.
    AdSandbox::SetFill("admob", true);
    AdSandbox::SetVideoOutcome("unityad", ShowResult::Finished);
    engine::TypeRegistry::ResetClassState();
    EXPECT_TRUE(AdSandbox::Fills("admob"));
    EXPECT_EQ(AdSandbox::LoadDelay("admob"), 2.5);
    EXPECT_EQ(AdSandbox::VideoOutcome("unityad"), ShowResult::Finished);

    // Another data folder has its own switchboard (here none: the defaults).
    std::filesystem::path other = dir_ / "other";
    std::filesystem::create_directories(other);
    // No Reset is needed here: the new folder is noticed on the next use. The earlier 2.5 second
    // delay and the failed outcome are gone with the old one.
    engine::Application::SetPersistentDataPath(other);
    EXPECT_EQ(AdSandbox::LoadDelay("admob"), 1.0);
    EXPECT_EQ(AdSandbox::VideoOutcome("vungle"), ShowResult::Finished);
}

// A file that cannot be parsed, or is not an object, is dropped as a whole. Otherwise the damage
// stays within one network's entry, and the others are still used.
TEST_F(AdSandboxTest, ABrokenFileIsLoggedAndLosesOnlyWhatIsBroken) {
    struct Case {
        const char* label;
        const char* text;
        const char* error;
        bool restRead;  // the file's good entry (unityad does not fill) still counts
    };
    // The first text stops after 30 characters with its object still open, which is why the error
    // names column 31. Its unityad entry is complete but not used.
    const Case cases[] = {
        {"not JSON", R"({"unityad": {"fills": false}, )",
         "ad_sandbox.json is not valid JSON (at line 1, column 31", false},
        {"empty", "", "ad_sandbox.json is not valid JSON", false},
        {"an array", R"([{"unityad": {"fills": false}}])",
         "is not a JSON object; every network keeps its defaults", false},
        {"entry not an object", R"({"unityad": {"fills": false}, "admob": 3})",
         ": admob: the entry is not an object", true},
        {"fills not a flag", R"({"unityad": {"fills": false}, "admob": {"fills": "no", "loadDelay": 4}})",
         ": admob.fills must be true or false", true},
        {"negative delay", R"({"unityad": {"fills": false}, "admob": {"loadDelay": -1}})",
         ": admob.loadDelay must be a number of seconds from 0 to 3600", true},
        {"delay as text", R"({"unityad": {"fills": false}, "admob": {"showSeconds": "3"}})",
         ": admob.showSeconds must be a number of seconds from 0 to 3600", true},
        {"unknown outcome", R"({"unityad": {"fills": false}, "admob": {"videoOutcome": "paused"}})",
         ": admob.videoOutcome must be \"finished\", \"skipped\" or \"failed\"", true},
        {"unknown setting", R"({"unityad": {"fills": false}, "admob": {"speed": 2}})",
         ": admob.speed is not a setting (fills, loadDelay, videoOutcome, showSeconds)", true},
        {"unknown network", R"({"unityad": {"fills": false}, "facebook": {"fills": false}})",
         "AdSandbox: unknown ad network \"facebook\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteSandboxFile(c.text);
        AdSandbox::Reset();
        // Cleared just before the first question, which is what triggers the read, so the first
        // line logged is the file's error.
        log.Clear();
        // A broken entry keeps its network's defaults, even for the settings it got right.
        EXPECT_EQ(AdSandbox::Config("admob"), NetworkSandbox{});
        // The good entry turns filling off, so unityad fills exactly when that entry was lost.
        EXPECT_EQ(AdSandbox::Fills("unityad"), !c.restRead);
        ASSERT_EQ(log.CountErrors(), 1);
        EXPECT_NE(log.Lines()[0].text.find(c.error), std::string::npos) << log.Lines()[0].text;
        // Read once per folder: asking again logs nothing new.
        AdSandbox::Fills("vungle");
        EXPECT_EQ(log.CountErrors(), 1);
    }
}

// Files no one would write by hand but that must not take the game down or hang it.
TEST_F(AdSandboxTest, AHostileFileIsRefusedAndTheDefaultsStay) {
    struct Case {
        const char* label;
        // Returns nothing, as ASSERT_EQ requires of the function it is used in. A failure inside
        // it leaves just this function, not the whole test.
        std::function<void(const std::filesystem::path&)> make;
        const char* error;
    };
    // The deep nesting would exhaust the stack of a parser that recurses without a limit; here
    // reading ends at 64 levels. A FIFO has no end to read to and, opened for reading, normally
    // waits for a writer, so the game would hang.
    const Case cases[] = {
        {"nested 200000 deep",
         [](const std::filesystem::path& file) {
             std::ofstream(file) << "{\"admob\": " << std::string(200000, '[') << std::string(200000, ']')
                                 << "}";
         },
         "ad_sandbox.json is nested deeper than 64 levels; every network keeps its defaults"},
        {"a FIFO", [](const std::filesystem::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "ad_sandbox.json: not a regular file; every network keeps its defaults"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::filesystem::path file = AdSandbox::FilePath();
        // The earlier case's file has to go first, because mkfifo fails on a path that exists.
        std::filesystem::remove(file);
        c.make(file);
        AdSandbox::Reset();
        log.Clear();
        EXPECT_TRUE(AdSandbox::Fills("admob"));
        EXPECT_EQ(AdSandbox::Config("admob"), NetworkSandbox{});
        ASSERT_EQ(log.CountErrors(), 1);
        EXPECT_NE(log.Lines()[0].text.find(c.error), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(file.string()), std::string::npos) << "names the file";
    }
}

TEST_F(AdSandboxTest, SavedConfigurationReadsBackAndAMissingFileIsAnError) {
    // All four settings differ from their defaults, so one that is lost in saving or loading shows
    // up in the comparison. The times are exact in binary and come back unchanged.
    NetworkSandbox vungle;
    vungle.fills = false;
    vungle.loadDelaySeconds = 0.75;
    vungle.videoOutcome = ShowResult::Skipped;
    vungle.showSeconds = 1.5;
    ASSERT_TRUE(AdSandbox::Configure("Vungle", vungle));
    ASSERT_TRUE(AdSandbox::SaveFile(dir_ / "saved.json"));
    // Empties the switchboard, so the values compared next can only come from the saved file.
    AdSandbox::Reset();
    ASSERT_TRUE(AdSandbox::LoadFile(dir_ / "saved.json"));
    EXPECT_EQ(AdSandbox::Config("vungle"), vungle);
    EXPECT_EQ(AdSandbox::Config("admob"), NetworkSandbox{});

    log.Clear();
    EXPECT_FALSE(AdSandbox::LoadFile(dir_ / "missing.json"));
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains("AdSandbox: cannot read " + (dir_ / "missing.json").string()));
    // A failed load does not keep the previous settings: vungle is back at its defaults.
    EXPECT_EQ(AdSandbox::Config("vungle"), NetworkSandbox{});
}

TEST_F(AdSandboxTest, TheFileScriptsTheSimulatedNetworks) {
    WriteSandboxFile(R"({"admob": {"loadDelay": 0.25},
                         "unityad": {"loadDelay": 0, "videoOutcome": "skipped", "showSeconds": 1}})");
    AdSandbox::Reset();
    engine::adsdk::MobileAds::Initialize();
    engine::adsdk::AdMobInterstitial interstitial("ca-app-pub-3940256099942544/1033173712");
    interstitial.LoadAd();
    engine::adsdk::UnityAds::Initialize("1234567");
    // At 60 frames a second the 0.25 second delay takes 15 frames, so the ad is still missing
    // after 14 and there after one more.
    Frames(14);
    EXPECT_FALSE(interstitial.IsLoaded());
    Frames(1);
    EXPECT_TRUE(interstitial.IsLoaded());

    // Unity's delay is 0, so its video is ready well within those frames.
    ASSERT_TRUE(engine::adsdk::UnityAds::IsReady("rewardedVideo"));
    engine::adsdk::UnityAds::Show("rewardedVideo", engine::adsdk::ShowOptions{[this](ShowResult r) {
                                      journal.Add(engine::FieldCodec<ShowResult>::ToText(r));
                                  }});
    // One second of frames covers the one second show. The outcome was written in lower case in
    // the file but is reported under its proper name.
    Frames(60);
    EXPECT_EQ(journal.Texts(), std::vector<std::string>{"Skipped"});
}

}  // namespace
