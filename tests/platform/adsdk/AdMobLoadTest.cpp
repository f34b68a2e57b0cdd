// The load both AdMob handles share: refusals, the answer of the fill roll, replaced loads.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "AdSdkTestSupport.h"
#include "platform/adsdk/AdMobBanner.h"
#include "platform/adsdk/AdMobInterstitial.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/adsdk/MobileAds.h"

using namespace engine::adsdk;
using adsdktest::Journal;

namespace {

// One AdMob handle, made for an ad unit, with its notifications going to a journal.
struct Handle {
    // Names the trace and also picks the wording of the warning for a load before Initialize.
    const char* label;
    const char* unitWarning;  // the warning of a load without an ad unit id
    // The handle is stored in the fixture, and the returned function must not be called once that
    // member is reset.
    std::function<std::function<void()>(const std::string& unit, Journal& j)> make;  // returns LoadAd
};

// Hooks both notifications to the journal and leaves the caller's keep as the sole owner. The
// returned function holds a raw pointer, so resetting keep really destroys the handle. The journal
// is captured by reference and must outlive it.
template <class Ad>
std::function<void()> Make(std::shared_ptr<Ad>& keep, std::shared_ptr<Ad> ad, Journal& j) {
    ad->OnAdLoaded.AddListener([&j] { j.Add("loaded"); });
    ad->OnAdFailedToLoad.AddListener([&j](const std::string& why) { j.Add("failed:" + why); });
    keep = ad;
    return [ad = ad.get()] { ad->LoadAd(); };
}

class AdMobLoadTest : public adsdktest::AdSdkTest {
protected:
    std::shared_ptr<AdMobInterstitial> interstitial;
    std::shared_ptr<AdMobBanner> banner;

    // Puts both ad kinds behind one form, so each test runs the same steps on either. The
    // functions capture this and are valid only while the fixture lives.
    std::vector<Handle> Handles() {
        return {
            {"interstitial", "AdMob: LoadAd for an interstitial without an ad unit id",
             [this](const std::string& unit, Journal& j) {
                 return Make(interstitial, std::make_shared<AdMobInterstitial>(unit), j);
             }},
            {"banner", "AdMob: LoadAd for a banner without an ad unit id",
             [this](const std::string& unit, Journal& j) {
                 return Make(banner,
                             std::make_shared<AdMobBanner>(unit, AdSize::SmartBanner, AdPosition::Top), j);
             }},
        };
    }
};

}  // namespace

TEST_F(AdMobLoadTest, ARefusedLoadWarnsNowAndReportsItsReasonInALaterFrame) {
    for (const Handle& h : Handles()) {
        struct Case {
            const char* label;
            bool initialised;
            const char* unit;
            std::string warning;
            const char* answer;
        };
        const Case cases[] = {
            {"before MobileAds.Initialize", false, "unit-1",
             std::string("AdMob: LoadAd for ") + (std::string(h.label) == "banner" ? "the banner " : "") +
                 "unit-1 before MobileAds.Initialize",
             "failed:MobileAds is not initialized"},
            {"without an ad unit id", true, "", h.unitWarning, "failed:Invalid ad unit id"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(h.label) + " " + c.label);
            // Cases must not inherit state: the banner's first case needs MobileAds uninitialised,
            // right after a case that initialised it.
            StartOver();
            if (c.initialised) MobileAds::Initialize();
            // Even with no delay the answer must not arrive inside LoadAd, which the empty journal
            // after the call shows.
            AdSandbox::SetLoadDelay("admob", 0.0);
            std::function<void()> load = h.make(c.unit, journal);
            log.Clear();
            load();
            EXPECT_TRUE(log.Contains(c.warning)) << c.warning;
            EXPECT_TRUE(journal.notes().empty());
            Frames(30);
            EXPECT_EQ(journal.Texts(), std::vector<std::string>{c.answer});
        }
    }
}

TEST_F(AdMobLoadTest, ALoadUnderWayIsReplacedAndADroppedHandleHearsNothing) {
    for (const Handle& h : Handles()) {
        SCOPED_TRACE(h.label);
        StartOver();
        MobileAds::Initialize();
        AdSandbox::SetLoadDelay("admob", 0.5);
        std::function<void()> load = h.make("unit-1", journal);
        load();
        Frames(20);
        load();  // the first answer would have come 10 frames from now
        // Half a second is 30 frames. At frame 45 the first load's time, frame 30, has passed in
        // silence, and the second load is due at frame 50. Frame 55 then finds exactly one answer.
        Frames(25);
        EXPECT_TRUE(journal.notes().empty());
        Frames(10);
        EXPECT_EQ(journal.Texts(), std::vector<std::string>{"loaded"});

        journal.Clear();
        load();
        // Drops the handle while its third load is under way. The 60 frames are twice the delay,
        // so an answer would have shown by then.
        interstitial.reset();
        banner.reset();
        Frames(60);
        EXPECT_TRUE(journal.notes().empty());
    }
}
