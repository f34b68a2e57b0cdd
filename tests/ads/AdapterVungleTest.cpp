/*
 * Checks the Vungle adapter against the simulated network: how it registers its ids, caches the
 * placement and reports the end of a video. The ids are put into the settings first, Initialize
 * passes them on, and the tests then step frames until an ad is cached before asking for a video.
 * Outcomes are read mainly from log lines, which are matched letter for letter, odd spellings
 * included.
 */
#include <string>

#include "DialogueAdapterFixture.h"
#include "ads/VungleAdHandler.h"
#include "frame/ZUNKSettings.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/Vungle.h"

using engine::GameObject;
using engine::adsdk::AdSandbox;
using engine::adsdk::ShowResult;
using zunk::VungleAdHandler;
using zunk::ZUNKSettings;

namespace {

constexpr const char* kPlacement = "DRIVE-VIDEO-1";

class AdapterVungleTest : public adstest::AdsComponentTest {
protected:
    void SetUp() override {
        AdsComponentTest::SetUp();
        ZUNKSettings::SetVUNGLE_APP_ID_ANDROID("5c0f-vungle-android");
        ZUNKSettings::SetVUNGLE_APP_ID_IOS("5c0f-vungle-ios");
        ZUNKSettings::SetVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID(kPlacement);
        AdSandbox::SetLoadDelay("vungle", 0.5);
        // Together with the load delay, this leaves time in which an ad is not yet cached or a
        // video is still running.
        AdSandbox::SetShowSeconds("vungle", 1.0);
    }
    // The adapter logs a line on every check and the waits poll it repeatedly, so a capture is
    // held around each call.
    bool HasCachedAd() {
        engine::LogCapture quiet;
        return VungleAdHandler::HasCachedAd();
    }
};

TEST_F(AdapterVungleTest, InitialiseRegistersTheAndroidIdsAndCachesThePlacement) {
    engine::LogCapture log;
    VungleAdHandler::Initialize();
    EXPECT_TRUE(log.Contains("Register Vungle Android ID  With 5c0f-vungle-android"));
    EXPECT_TRUE(log.Contains("Register Vungle iOS ID  With 5c0f-vungle-ios"));
    // Both ids are logged, but the SDK is started with the Android one.
    EXPECT_EQ(engine::adsdk::Vungle::appId(), "5c0f-vungle-android");
    EXPECT_FALSE(HasCachedAd());

    ASSERT_TRUE(RunUntil([&] { return HasCachedAd(); }));
    EXPECT_EQ(log.Count("SDK initialized"), 1);
    EXPECT_TRUE(log.Contains(std::string("Ad's playable state has been changed! placementID ") + kPlacement +
                             ". Now: true"));

    // Cleared so that the line expected below can only come from the direct call that follows.
    log.Clear();
    EXPECT_TRUE(VungleAdHandler::HasCachedAd());
    EXPECT_TRUE(
        log.Contains(std::string("Testing Cached Ad With Placement Reference Android ID: ") + kPlacement));
}

TEST_F(AdapterVungleTest, EmptyNetworkNeverHasACachedAd) {
    AdSandbox::SetFill("vungle", false);
    VungleAdHandler::Initialize();
    // Six times the load delay, so a fill would have arrived by now.
    rt->RunFor(3.0);
    EXPECT_FALSE(HasCachedAd());
    engine::LogCapture log;
    // With nothing cached no video appears, yet the finished notification still comes, with both
    // of its flags false.
    VungleAdHandler::ShowVideoAd();
    rt->RunFrames(3);
    EXPECT_EQ(GameObject::Find("VungleVideoAd"), nullptr);
    EXPECT_TRUE(log.Contains(std::string("Ad finixxxshed - placementID ") + kPlacement +
                             ", was call to action clicked:false, is completed view:false"));
}

// How a shown video ends decides what its finished notification says.
TEST_F(AdapterVungleTest, VideoOutcomesReachTheFinishedLog) {
    struct Case {
        ShowResult outcome;
        bool overlay;
        const char* completed;
    };
    // Only a finished video counts as a completed view. A skipped one still opens and logs its
    // start, while a failed one does neither but must still report its end.
    const Case cases[] = {{ShowResult::Finished, true, "true"},
                          {ShowResult::Skipped, true, "false"},
                          {ShowResult::Failed, false, "false"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::FieldCodec<ShowResult>::ToText(c.outcome));
        Restart();
        // The outcome and the ids are set after the restart and before Initialize, so each case
        // runs on its own values.
        AdSandbox::SetVideoOutcome("vungle", c.outcome);
        ZUNKSettings::SetVUNGLE_APP_ID_ANDROID("5c0f-vungle-android");
        ZUNKSettings::SetVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID(kPlacement);
        VungleAdHandler::Initialize();
        ASSERT_TRUE(RunUntil([&] { return HasCachedAd(); }));

        // A new capture for each case keeps the counts below to a single video.
        engine::LogCapture log;
        VungleAdHandler::ShowVideoAd();
        EXPECT_EQ(GameObject::Find("VungleVideoAd") != nullptr, c.overlay);
        const std::string finished = std::string("Ad finixxxshed - placementID ") + kPlacement +
                                     ", was call to action clicked:false, is completed view:" + c.completed;
        ASSERT_TRUE(RunUntil([&] { return log.Contains(finished); }));
        EXPECT_EQ(log.Count("is starting!  Pause your game  animation or sound here."), c.overlay ? 1 : 0);
        EXPECT_EQ(log.Count("Ad finixxxshed"), 1);
    }
}

TEST_F(AdapterVungleTest, SecondInitialiseKeepsOneSubscription) {
    VungleAdHandler::Initialize();
    VungleAdHandler::Initialize();
    ASSERT_TRUE(RunUntil([&] { return HasCachedAd(); }));
    engine::LogCapture log;
    VungleAdHandler::ShowVideoAd();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Ad finixxxshed"); }));
    // The wait ends at the first finished line; the extra frames give a second subscription time
    // to add its own before the count.
    rt->RunFrames(5);
    EXPECT_EQ(log.Count("Ad finixxxshed"), 1);
    EXPECT_EQ(log.Count("is starting!"), 1);
}

TEST_F(AdapterVungleTest, OtherVideoKindsDoNothing) {
    VungleAdHandler::Initialize();
    ASSERT_TRUE(RunUntil([&] { return HasCachedAd(); }));
    // An ad is cached at this point, so the missing overlay is due to these calls and not to an
    // empty network. The ad must also remain cached afterwards.
    VungleAdHandler::ShowVideoAdIncentivized();
    VungleAdHandler::ShowVideoAdCustomized();
    rt->RunFrames(3);
    EXPECT_EQ(GameObject::Find("VungleVideoAd"), nullptr);
    EXPECT_TRUE(HasCachedAd());
}

}  // namespace
