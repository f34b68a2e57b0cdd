/*
 * Checks the scripted ad fills: a known network fills until SetFill turns it off, whatever the
 * case of its name, and a name outside the known list is refused with an error in the log.
 */
#include <gtest/gtest.h>

#include "platform/adsdk/AdSandbox.h"
#include "platform/services/Log.h"

namespace {

using engine::adsdk::AdSandbox;

class AdSandboxTest : public ::testing::Test {
protected:
    // The script is static, so a fill turned off in one test would still be off in the next
    // without a reset on both sides.
    AdSandboxTest() { AdSandbox::Reset(); }
    ~AdSandboxTest() override { AdSandbox::Reset(); }
};

TEST_F(AdSandboxTest, EveryNetworkFillsUntilScriptedOtherwise) {
    for (const char* network : {"admob", "chartboost", "unityad", "applovin", "adcolony", "vungle"}) {
        SCOPED_TRACE(network);
        EXPECT_TRUE(AdSandbox::IsKnownNetwork(network));
        EXPECT_TRUE(AdSandbox::Fills(network));
    }
    EXPECT_TRUE(AdSandbox::SetFill("UnityAd", false));
    EXPECT_FALSE(AdSandbox::Fills("unityad"));
    EXPECT_FALSE(AdSandbox::Fills("UNITYAD"));
    EXPECT_TRUE(AdSandbox::Fills("admob"));
    EXPECT_TRUE(AdSandbox::SetFill("unityad", true));
    EXPECT_TRUE(AdSandbox::Fills("UnityAd"));

    AdSandbox::SetFill("vungle", false);
    AdSandbox::Reset();
    EXPECT_TRUE(AdSandbox::Fills("vungle"));
}

TEST_F(AdSandboxTest, UnknownNetworksAreRefusedAndLogged) {
    engine::LogCapture log;
    EXPECT_FALSE(AdSandbox::SetFill("facebook", false));
    // One letter more than the known "unityad" is already unknown. Asking logs an error just as
    // setting does, hence three errors for three calls.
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

}  // namespace
