// How the videos of Unity Ads and Vungle end, as the rewarded video and the Vungle adapter see it.
#include <gtest/gtest.h>

#include <functional>

#include "AdSdkTestSupport.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/adsdk/UnityAds.h"
#include "platform/adsdk/Vungle.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"

using namespace engine;
using namespace engine::adsdk;

namespace {

// Fixture whose listeners turn each ad answer into a line of text in `journal`, so a test can
// check which answers came, how many and in what order. A frame is a sixtieth of a second: the 4
// second videos set up here last 240 frames.
class VideoOutcomeTest : public adsdktest::AdSdkTest {
protected:
    // The delay and length are set before Initialize, so one frame is enough for the first load. A
    // failed ASSERT_TRUE leaves only this helper; the calling test still runs on.
    void StartUnity() {
        AdSandbox::SetLoadDelay("unityad", 0.0);
        AdSandbox::SetShowSeconds("unityad", 4.0);
        UnityAds::Initialize("1234567", true);
        Frames(1);
        ASSERT_TRUE(UnityAds::IsReady(UnityAds::kRewardedVideoPlacement));
    }
    // Adds nothing by itself: the note appears when the callback runs, which the tests below
    // expect a frame after Show at the earliest.
    void ShowRewarded() {
        UnityAds::Show(UnityAds::kRewardedVideoPlacement,
                       ShowOptions{[this](ShowResult r) { journal.Add(FieldCodec<ShowResult>::ToText(r)); }});
    }
    // Listeners go in before Init so that no event is missed. Each call adds them anew, so a test
    // calling this in a loop needs StartOver in between; otherwise one video would leave two start
    // notes.
    void StartVungle() {
        AdSandbox::SetLoadDelay("vungle", 0.0);
        AdSandbox::SetShowSeconds("vungle", 4.0);
        Vungle::OnAdStartedEvent.AddListener([this](const std::string& p) { journal.Add("start " + p); });
        Vungle::OnAdFinishedEvent.AddListener([this](const std::string& p, AdFinishedEventArgs a) {
            journal.Add("finish " + p + (a.IsCompletedView ? " completed" : " not completed"));
            watched = a.TimeWatched;
        });
        Vungle::Init("vungle-app-id", {"REWARDED-1"});
        Frames(1);
        ASSERT_TRUE(Vungle::IsAdvertAvailable("REWARDED-1"));
    }
    // Negative until a finish event arrives, so a video that never reported cannot pass for one
    // watched for 0 seconds.
    double watched = -1.0;
};

TEST_F(VideoOutcomeTest, TheSandboxDecidesHowAVideoLeftToPlayEnds) {
    struct Case {
        ShowResult outcome;
        bool overlay;
        const char* unity;
        const char* vungle;
        // 4 s at 60 frames each make 240; a failed video never opens its overlay and answers on
        // the next frame.
        int frames;  // until the answer
    };
    const Case cases[] = {
        {ShowResult::Finished, true, "Finished", "finish REWARDED-1 completed", 240},
        {ShowResult::Skipped, true, "Skipped", "finish REWARDED-1 not completed", 240},
        {ShowResult::Failed, false, "Failed", "finish REWARDED-1 not completed", 1},
    };
    // Every outcome runs through Unity Ads and then Vungle, with a StartOver before each so that
    // the journal holds the notes of one video only.
    for (const Case& c : cases) {
        SCOPED_TRACE(FieldCodec<ShowResult>::ToText(c.outcome));
        StartOver();
        AdSandbox::SetVideoOutcome("unityad", c.outcome);
        StartUnity();
        ShowRewarded();
        EXPECT_EQ(Find("UnityAdsVideoAd") != nullptr, c.overlay);
        if (c.overlay) {
            EXPECT_EQ(CaptionOf("UnityAdsVideoAd"), "Unity Ads Rewarded Video");
            EXPECT_TRUE(UnityAds::isShowing());
        }
        // Stops one frame short of the answer: 239 frames and then 1 for a video that plays, 0 and
        // then 1 for a failed one. The latter also shows that the callback does not run inside
        // Show.
        Frames(c.frames - 1);
        EXPECT_TRUE(journal.notes().empty());
        Frames(1);
        EXPECT_EQ(journal.Texts(), std::vector<std::string>{c.unity});
        EXPECT_FALSE(UnityAds::isShowing());
        // Another full video length passes to prove that no second answer follows the first.
        Frames(240);
        EXPECT_EQ(journal.notes().size(), 1u);
        // The placement loads its next video once this one is over.
        EXPECT_TRUE(UnityAds::IsReady("rewardedVideo"));

        StartOver();
        AdSandbox::SetVideoOutcome("vungle", c.outcome);
        StartVungle();
        Vungle::PlayAd("REWARDED-1");
        EXPECT_EQ(Find("VungleVideoAd") != nullptr, c.overlay);
        Frames(c.frames);
        // Only the last note is compared, because a video that plays has left its start note
        // before it.
        EXPECT_EQ(journal.Texts().back(), c.vungle);
        // A failed video raises the finish event without a start event, so listeners must not
        // count on the two coming in pairs.
        EXPECT_EQ(journal.Count("start REWARDED-1"), c.overlay ? 1 : 0);
        if (c.overlay) {
            // The skipped outcome also reports all 4 seconds: here the sandbox changes the verdict
            // at the end, not the playing time.
            EXPECT_NEAR(watched, 4.0, 1e-3);
        }
    }
}

// No outcome is set here. A video left alone then ends as Finished, as the next test shows, so the
// Skipped below can come only from closing it.
TEST_F(VideoOutcomeTest, ClosingAVideoEarlySkipsItWhateverTheSandboxSays) {
    StartUnity();
    ShowRewarded();
    Frames(60);
    ASSERT_TRUE(Find("UnityAdsVideoAd/Close")->GetComponent<Button>()->Press());
    // The press closes the video, and the answer is looked for one frame later, as with the other
    // results.
    Frames(1);
    EXPECT_EQ(journal.Texts(), std::vector<std::string>{"Skipped"});

    StartOver();
    StartVungle();
    Vungle::PlayAd("REWARDED-1");
    // 90 frames are 1.5 s, which leaves 4.0 - 1.5 = 2.5 s on the overlay; the finish event must
    // then report the 1.5 s really watched, not the full length.
    Frames(90);
    auto* overlay = FindObjectOfType<AdOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->video);
    EXPECT_NEAR(overlay->SecondsLeft(), 2.5f, 1e-3f);
    ASSERT_TRUE(CallMethod(*overlay, "Close").ok);  // as a content binding would
    Frames(1);
    EXPECT_EQ(journal.Texts().back(), "finish REWARDED-1 not completed");
    EXPECT_NEAR(watched, 1.5, 1e-3);
}

TEST_F(VideoOutcomeTest, UnityAdsAnswersEveryShowExactlyOnce) {
    StartUnity();
    // Unknown placement, then a second show while the first is on screen: each fails alone.
    UnityAds::Show("bonusVideo", ShowOptions{[this](ShowResult r) {
                       journal.Add("bonus " + FieldCodec<ShowResult>::ToText(r));
                   }});
    ShowRewarded();
    EXPECT_FALSE(UnityAds::IsReady());  // one video at a time
    // The empty id means the default placement, the one already on screen, so this show is turned
    // down because a video is running and not for its name.
    UnityAds::Show("", ShowOptions{[this](ShowResult r) {
                       journal.Add("second " + FieldCodec<ShowResult>::ToText(r));
                   }});
    // Both refusals are already decided, yet their callbacks wait for the next frame and then run
    // in the order of the Show calls.
    EXPECT_TRUE(journal.notes().empty());
    Frames(1);
    EXPECT_EQ(journal.Texts(), (std::vector<std::string>{"bonus Failed", "second Failed"}));
    EXPECT_TRUE(log.Contains("UnityAds: there is no placement \"bonusVideo\"; nothing is shown"));
    // The refused shows must not disturb the running one, which still plays out and gives its own
    // single answer.
    Frames(240);
    EXPECT_EQ(journal.Texts(), (std::vector<std::string>{"bonus Failed", "second Failed", "Finished"}));

    // Nothing ready: a warning and a Failed result.
    StartOver();
    // Without fill no load succeeds, so the placement is still not ready after a whole second.
    AdSandbox::SetFill("unityad", false);
    UnityAds::Initialize("1234567");
    Frames(60);
    EXPECT_FALSE(UnityAds::IsReady("rewardedVideo"));
    ShowRewarded();
    Frames(1);
    EXPECT_EQ(journal.Texts(), std::vector<std::string>{"Failed"});
    EXPECT_TRUE(log.Contains("UnityAds: the placement \"rewardedVideo\" is not ready; nothing is shown"));
    EXPECT_EQ(FindObjectOfType<AdOverlay>(), nullptr);
}

TEST_F(VideoOutcomeTest, UnityAdsRefusesAnEmptyGameIdAndKeepsItsFirstOne) {
    UnityAds::Initialize("");
    EXPECT_FALSE(UnityAds::isInitialized());
    EXPECT_TRUE(log.Contains("UnityAds: Initialize needs a game id; Unity Ads stays off"));
    UnityAds::Initialize("1111111");
    // The refused empty id left the SDK uninitialised, so "1111111" counts as the first id and
    // this later one is ignored with a log line.
    UnityAds::Initialize("2222222");
    EXPECT_EQ(UnityAds::gameId(), "1111111");
    EXPECT_TRUE(log.Contains("UnityAds: already initialised with game id 1111111; 2222222 is ignored"));
    // An empty placement id is the default placement.
    AdSandbox::SetLoadDelay("unityad", 0.0);
    // The delay is zeroed only after Initialize here, so the load gets 61 frames, not the single
    // one that is enough in StartUnity.
    Frames(61);
    EXPECT_TRUE(UnityAds::IsReady(""));
}

TEST_F(VideoOutcomeTest, VungleReportsEachChangeOfAPlacementsAvailability) {
    Vungle::AdPlayableEvent.AddListener([this](const std::string& p, bool playable) {
        journal.Add(p + (playable ? " playable" : " not playable"));
    });
    Vungle::OnInitializeEvent.AddListener([this] { journal.Add("initialised"); });
    AdSandbox::SetLoadDelay("vungle", 0.5);
    Vungle::Init("vungle-app-id", {"A"});
    Vungle::LoadAd("B");  // a placement not named at Init is cached from its first load
    EXPECT_FALSE(Vungle::IsAdvertAvailable("C"));
    // 30 frames are the 0.5 s load delay. Asking about "C" above neither loads it nor raises an
    // event, so only A and B appear.
    Frames(30);
    EXPECT_EQ(journal.Texts(), (std::vector<std::string>{"initialised", "A playable", "B playable"}));

    // The server stops filling: both are withdrawn, retried each second, and come back.
    AdSandbox::SetFill("vungle", false);
    Frames(1);
    EXPECT_EQ(journal.Count("A not playable"), 1);
    EXPECT_EQ(journal.Count("B not playable"), 1);
    Frames(120);
    EXPECT_FALSE(Vungle::IsAdvertAvailable("A"));
    AdSandbox::SetFill("vungle", true);
    // The limit of 90 frames covers one second until the next retry (60) and the 0.5 s load (30).
    EXPECT_GT(
        FramesUntil([] { return Vungle::IsAdvertAvailable("A") && Vungle::IsAdvertAvailable("B"); }, 90), 0);
    EXPECT_EQ(journal.Count("A playable"), 2);

    // Playing uses the ad up; the next one is cached after the show.
    AdSandbox::SetShowSeconds("vungle", 1.0);
    Vungle::PlayAd("A");
    Frames(1);
    // The first withdrawal came from the lost fill, the second from playing the ad.
    EXPECT_EQ(journal.Count("A not playable"), 2);
    EXPECT_FALSE(Vungle::IsAdvertAvailable("A"));
    // One of the show's 60 frames has already run; the other 59 end it, and 30 more load the next
    // ad.
    Frames(59 + 30);
    EXPECT_TRUE(Vungle::IsAdvertAvailable("A"));
    EXPECT_EQ(journal.Count("A playable"), 3);
}

}  // namespace
