// The rewarded video: coins for a video watched to the end, the offer shown only while one is
// ready, and the test scene's button.
#include <string>
#include <vector>

#include "AdInitializerTestFixture.h"
#include "ads/UnityAdsRewardedButton.h"
#include "ads/WatchVideoGetCoins.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/UnityAds.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

using engine::adsdk::AdSandbox;
using engine::adsdk::ShowResult;
using engine::adsdk::UnityAds;
using zunk::AdInitializer;

// The tests share one path: start Unity Ads, ask AdInitializer for a video, run frames with
// PlayOut, then read the balance, the log or the callback. Nothing here replaces the controller;
// the sandbox only decides how a shown video ends.
class RewardedVideoTest : public adinit::AdControllerTest {
protected:
    // Unity Ads started, with its placements loaded.
    void StartUnityAds() {
        // Initialising alone does not make a video available, so frames must run before the
        // readiness check. Tests that need a missing video leave this helper out.
        UnityAds::Initialize("1486550");
        RunFor(1.5);
        ASSERT_TRUE(AdInitializer::CanShowUnityAdIncentivized());
    }
    // Reads the stored preference itself, so a test sees what was saved. Tests that set no balance
    // first expect 0.
    static int Coins() { return engine::PlayerPrefs::GetInt("TotalCoins"); }
    static engine::GameObject* VideoOverlay() { return engine::GameObject::Find("UnityAdsVideoAd"); }
    // Long enough for a shown video to end by itself and the placement to load again.
    void PlayOut() { RunFor(5.0); }
};

struct OutcomeCase {
    ShowResult outcome;
    int coins;
    const char* line;
};

TEST_F(RewardedVideoTest, OnlyAFinishedVideoPaysTheCoins) {
    const std::vector<OutcomeCase> cases = {
        {ShowResult::Finished, 1000, "The ad was successfully shown."},
        {ShowResult::Skipped, 0, "The ad was skipped before reaching the end."},
        {ShowResult::Failed, 0, "The ad failed to be shown."},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(engine::FieldCodec<ShowResult>::ToText(c.outcome));
        // The restart comes before the balance and the outcome are set, so both belong to the run
        // that follows and nothing carries over from the previous case.
        Restart();
        // A balance above zero tells adding from overwriting: a finished video must give 50 + 1000
        // = 1050, and the other two outcomes must leave 50.
        engine::PlayerPrefs::SetInt("TotalCoins", 50);
        AdSandbox::SetVideoOutcome("unityad", c.outcome);
        StartUnityAds();
        AdInitializer::ShowUnityAdIncentivizedGetCoins();
        PlayOut();
        EXPECT_EQ(Coins(), 50 + c.coins);
        EXPECT_EQ(CountLines(c.line), 1);
        // A failed show must also be logged as an error, so the matching line is looked up again
        // for its level.
        if (c.outcome == ShowResult::Failed) {
            for (const auto& line : log->Lines())
                if (line.text == c.line) {
                    EXPECT_EQ(line.level, engine::LogLevel::Error);
                }
        }
    }
}

// The readiness check in the second round also proves that the placement loaded again after the
// first video. Two rewards of 1000 from an empty balance make 2000.
TEST_F(RewardedVideoTest, FinishingTwicePaysTwice) {
    StartUnityAds();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(AdInitializer::CanShowUnityAdIncentivized());
        AdInitializer::ShowUnityAdIncentivizedGetCoins();
        PlayOut();
    }
    EXPECT_EQ(Coins(), 2000);
}

TEST_F(RewardedVideoTest, ClosingTheVideoEarlyPaysNothing) {
    StartUnityAds();
    AdInitializer::ShowUnityAdIncentivizedGetCoins();
    // The overlay is looked up one frame after the request, while the video is still running; a
    // longer run would let it finish and pay.
    rt->Step();
    engine::GameObject* overlay = VideoOverlay();
    ASSERT_NE(overlay, nullptr);
    // No outcome was set in the sandbox here, so the skipped result comes from this early close
    // alone.
    overlay->GetComponent<engine::adsdk::AdOverlay>()->Close();
    PlayOut();
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(CountLines("The ad was skipped before reaching the end."), 1);
}

// Unity Ads is deliberately not started, and all three ways of asking for a video are tried.
TEST_F(RewardedVideoTest, WithoutAReadyVideoNothingIsShownAndTheCallbackHearsFalseAtOnce) {
    std::vector<bool> heard;
    AdInitializer::ShowUnityAdIncentivized([&](bool watched) { heard.push_back(watched); });
    EXPECT_EQ(heard, std::vector<bool>{false}) << "reported at once, before any frame";

    AdInitializer::ShowUnityAdIncentivizedGetCoins();
    AdInitializer::ShowUnityAdIncentivized();
    PlayOut();
    // Still a single entry after five seconds of frames: the immediate false is not followed by a
    // second report.
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_EQ(VideoOverlay(), nullptr);
    EXPECT_EQ(Coins(), 0);
    // The success line and the skip line both begin with these words, so these two counts cover
    // all three outcome lines.
    EXPECT_EQ(Count("The ad was"), 0);
    EXPECT_EQ(Count("The ad failed"), 0);
}

TEST_F(RewardedVideoTest, CallbackHearsExactlyOneOutcomeWhenTheVideoEnds) {
    const std::vector<std::pair<ShowResult, bool>> cases = {
        {ShowResult::Finished, true}, {ShowResult::Skipped, false}, {ShowResult::Failed, false}};
    for (const auto& [outcome, watched] : cases) {
        SCOPED_TRACE(engine::FieldCodec<ShowResult>::ToText(outcome));
        Restart();
        AdSandbox::SetVideoOutcome("unityad", outcome);
        StartUnityAds();
        // The callback holds a reference to this vector, so PlayOut has to run within the same
        // loop pass, before the vector is destroyed.
        std::vector<bool> heard;
        AdInitializer::ShowUnityAdIncentivized([&](bool w) { heard.push_back(w); });
        EXPECT_TRUE(heard.empty()) << "nothing before the video ends";
        PlayOut();
        EXPECT_EQ(heard, std::vector<bool>{watched});
        EXPECT_EQ(Coins(), 0) << "the callback variant pays nothing itself";
    }
}

TEST_F(RewardedVideoTest, PlainVariantLogsTheOutcomeAndPaysNothing) {
    StartUnityAds();
    AdInitializer::ShowUnityAdIncentivized();
    PlayOut();
    EXPECT_EQ(CountLines("The ad was successfully shown."), 1);
    EXPECT_EQ(Coins(), 0);
}

// Pays the reward directly, without a video. 2147483000 + 1000 would pass the largest 32-bit int
// by 353, so the balance must stop at 2147483647; from 7 the full 1000 is added.
TEST_F(RewardedVideoTest, RewardNeverOverflowsTheBalance) {
    engine::PlayerPrefs::SetInt("TotalCoins", 2147483000);
    AdInitializer::PurchaseCoinsVideoPlay();
    EXPECT_EQ(Coins(), 2147483647);
    engine::PlayerPrefs::SetInt("TotalCoins", 7);
    AdInitializer::PurchaseCoinsVideoPlay();
    EXPECT_EQ(Coins(), 1007);
}

TEST_F(RewardedVideoTest, OfferIsShownExactlyWhileAVideoIsReady) {
    engine::GameObject* offer = engine::GameObject::Create("WatchVideoOffer");
    auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<zunk::WatchVideoGetCoins>();
    // Assigned before the first frame, so the watcher has its offer object from its first update
    // on.
    watcher->UI = offer;
    rt->Step();
    EXPECT_FALSE(offer->activeSelf());
    EXPECT_FALSE(watcher->CanShow);

    // Pressed anyway while nothing is ready: nothing happens.
    watcher->WatchVideoAndGetCoins();
    PlayOut();
    EXPECT_EQ(VideoOverlay(), nullptr);
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(offer->activeSelf());

    StartUnityAds();
    EXPECT_TRUE(offer->activeSelf());
    EXPECT_TRUE(watcher->CanShow);

    watcher->WatchVideoAndGetCoins();
    // A single frame is enough for the offer to vanish, and the video is still playing at that
    // point.
    rt->Step();
    EXPECT_FALSE(offer->activeSelf()) << "the video on screen is no longer ready";
    PlayOut();
    EXPECT_EQ(Coins(), 1000);
    EXPECT_TRUE(offer->activeSelf()) << "the next video has loaded";
}

// UI stays unset. StartUnityAds has confirmed that a video is ready, so CanShow staying false
// comes from the absent offer object.
TEST_F(RewardedVideoTest, OfferWithoutAnObjectChecksNothing) {
    auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<zunk::WatchVideoGetCoins>();
    StartUnityAds();
    EXPECT_FALSE(watcher->CanShow);
}

// The button only logs that the user earned something: rewardQty is 250, yet the balance stays 0
// even after a finished video.
TEST_F(RewardedVideoTest, TestSceneButtonLabelsAndReportsTheWatchedVideo) {
    const std::vector<std::pair<ShowResult, int>> cases = {{ShowResult::Finished, 1},
                                                           {ShowResult::Skipped, 0}};
    for (const auto& [outcome, incentivized] : cases) {
        SCOPED_TRACE(engine::FieldCodec<ShowResult>::ToText(outcome));
        Restart();
        AdSandbox::SetVideoOutcome("unityad", outcome);
        auto* button =
            engine::GameObject::Create("TestButtons")->AddComponent<zunk::UnityAdsRewardedButton>();
        EXPECT_EQ(button->rewardQty, 250);
        // The test creates only the component; the button and label objects are looked up by path
        // after its first frame.
        rt->Step();
        engine::GameObject* pressable = engine::GameObject::Find("UnityAdsRewardedButton/Button");
        ASSERT_NE(pressable, nullptr);
        auto* label =
            engine::GameObject::Find("UnityAdsRewardedButton/Button/Label")->GetComponent<engine::Text>();
        EXPECT_EQ(label->text, "Waiting...");

        StartUnityAds();
        // The label pointer from before the start is read again, so the text must change on the
        // same object.
        EXPECT_EQ(label->text, "Show Ad");
        ASSERT_TRUE(pressable->GetComponent<engine::Button>()->Press());
        PlayOut();
        EXPECT_EQ(CountLines("Incentivize User"), incentivized);
        EXPECT_EQ(Coins(), 0);
    }
}

}  // namespace
