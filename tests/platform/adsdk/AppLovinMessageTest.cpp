// AppLovin's notifications are messages to an object found by name.
#include <gtest/gtest.h>

#include "AdSdkTestSupport.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/adsdk/AppLovin.h"
#include "platform/ui/Button.h"

using namespace engine;
using namespace engine::adsdk;
using adsdktest::AppLovinReceiver;

namespace {

// Starts every test with a running SDK. At 60 frames a second a load takes 0.5 s, or 30 frames,
// and a shown ad closes after 1 s, or 60 frames.
class AppLovinMessageTest : public adsdktest::AdSdkTest {
protected:
    void SetUp() override {
        AdSandbox::SetLoadDelay("applovin", 0.5);
        AdSandbox::SetShowSeconds("applovin", 1.0);
        AppLovin::SetSdkKey("sandbox-sdk-key");
        AppLovin::InitializeSdk();
    }
};

// Both receivers sit on the named object and are told in the order they were added, within one
// frame. The one on "Other" has the same method but not the name, so its prefix must not turn up.
TEST_F(AppLovinMessageTest, EveryComponentOfTheNamedReceiverGetsTheEventsInOrder) {
    GameObject* controller = GameObject::Create("AdsController");
    controller->AddComponent<AppLovinReceiver>()->prefix = "first ";
    controller->AddComponent<AppLovinReceiver>()->prefix = "second ";
    GameObject::Create("Other")->AddComponent<AppLovinReceiver>()->prefix = "other ";
    AppLovin::SetUnityAdListener("AdsController");
    EXPECT_EQ(AppLovin::listenerName(), "AdsController");

    AppLovin::PreloadInterstitial();
    AppLovin::PreloadInterstitial();  // already under way: one answer
    Frames(30);
    EXPECT_EQ(journal.Texts(), (std::vector<std::string>{"first LOADEDINTER", "second LOADEDINTER"}));
    EXPECT_EQ(journal.notes()[0].frame, journal.notes()[1].frame);

    journal.Clear();
    AppLovin::ShowInterstitial();
    AppLovin::PreloadInterstitial();  // the controller preloads the next one at once
    EXPECT_FALSE(AppLovin::HasPreloadedInterstitial());
    // Sixty frames cover the whole show and the load running under it: the display is reported
    // first, the load after 30 frames, and the hiding at the end. That is why LOADEDINTER stands
    // between the other two.
    Frames(60);
    EXPECT_EQ(journal.Texts(),
              (std::vector<std::string>{"first DISPLAYEDINTER", "second DISPLAYEDINTER", "first LOADEDINTER",
                                        "second LOADEDINTER", "first HIDDENINTER", "second HIDDENINTER"}));
    EXPECT_TRUE(AppLovin::HasPreloadedInterstitial());
}

TEST_F(AppLovinMessageTest, AMissingOrInactiveReceiverLosesTheMessageWithAWarning) {
    AppLovin::SetUnityAdListener("AdsController");
    AppLovin::PreloadInterstitial();
    Frames(30);
    EXPECT_TRUE(log.Contains("AppLovin: no active object \"AdsController\" to receive LOADEDINTER"));

    GameObject* controller = GameObject::Create("AdsController");
    controller->AddComponent<AppLovinReceiver>();
    controller->SetActive(false);
    log.Clear();
    AppLovin::ShowInterstitial();
    // The display is reported in this frame, while the receiver is inactive. The message is
    // dropped and not kept for later, so after reactivation the journal gets HIDDENINTER alone.
    Frames(1);
    EXPECT_TRUE(log.Contains("AppLovin: no active object \"AdsController\" to receive DISPLAYEDINTER"));
    controller->SetActive(true);
    Frames(60);
    EXPECT_EQ(journal.Texts(), std::vector<std::string>{"HIDDENINTER"});

    // No receiver named: the events go nowhere, quietly.
    AppLovin::SetUnityAdListener("");
    log.Clear();
    AppLovin::PreloadInterstitial();
    Frames(30);
    EXPECT_EQ(log.Lines().size(), 0u);
    // The one note left is the HIDDENINTER from above; the last load added none.
    EXPECT_EQ(journal.notes().size(), 1u);
}

TEST_F(AppLovinMessageTest, WithoutAnInterstitialAShowIsRefusedAndReportedAsFailed) {
    GameObject::Create("AdsController")->AddComponent<AppLovinReceiver>();
    AppLovin::SetUnityAdListener("AdsController");
    AdSandbox::SetFill("applovin", false);
    AppLovin::PreloadInterstitial();
    Frames(30);
    EXPECT_EQ(journal.Texts(), std::vector<std::string>{"LOADINTERFAILED"});
    EXPECT_FALSE(AppLovin::HasPreloadedInterstitial());
    AppLovin::ShowInterstitial();
    Frames(1);
    // A refused show sends the same event as a failed load, so the name appears twice: once for
    // the preload, once for the show.
    EXPECT_EQ(journal.Texts(), (std::vector<std::string>{"LOADINTERFAILED", "LOADINTERFAILED"}));
    EXPECT_EQ(Find("AppLovinInterstitialAd"), nullptr);
}

TEST_F(AppLovinMessageTest, TheSdkNeedsAKeyBeforeItStarts) {
    // SetUp has already set a key and started the SDK; this reset takes both back, so the next
    // call really runs without a key.
    TypeRegistry::ResetClassState();
    AppLovin::InitializeSdk();
    EXPECT_FALSE(AppLovin::IsInitialized());
    EXPECT_TRUE(log.Contains("AppLovin: InitializeSdk without an SDK key; AppLovin stays off"));
    log.Clear();
    AppLovin::ShowAd(AppLovin::AD_POSITION_LEFT, AppLovin::AD_POSITION_TOP);
    EXPECT_TRUE(log.Contains("AppLovin: ShowAd before InitializeSdk; no banner is shown"));
    // Two seconds, well past the load delay, so a banner that was merely late would be seen.
    Frames(120);
    EXPECT_FALSE(AppLovin::IsBannerVisible());
}

}  // namespace
