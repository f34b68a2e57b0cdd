/*
 * Checks the list of quality levels, the clamping of a requested level and the delayed change of
 * anti-aliasing. QualitySettings holds its state statically, so the fixture resets it before and
 * after each test. A chosen level takes effect in two parts: current() changes at once, while the
 * applied anti-aliasing may wait for ApplyPendingExpensiveChanges.
 */
#include <gtest/gtest.h>

#include "platform/services/Log.h"
#include "platform/services/QualitySettings.h"

namespace {

using engine::QualitySettings;

class QualitySettingsTest : public ::testing::Test {
protected:
    QualitySettingsTest() { QualitySettings::ResetForTests(); }
    ~QualitySettingsTest() override { QualitySettings::ResetForTests(); }
};

TEST_F(QualitySettingsTest, LevelsRiseFromLowToUltraWithinTheRenderersLimits) {
    const auto& levels = QualitySettings::levels();
    ASSERT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High", "Ultra"}));
    EXPECT_EQ(QualitySettings::current().name, "High");  // before any setting chose one
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& level = levels[i];
        EXPECT_TRUE(level.resolutionScale >= 0.5f && level.resolutionScale <= 1.0f) << level.name;
        EXPECT_TRUE(level.antiAliasing == 0 || level.antiAliasing == 2 || level.antiAliasing == 4)
            << level.name;
        // The first level has no lower neighbour, and i - 1 would wrap round because the index is
        // unsigned.
        if (i == 0) continue;
        EXPECT_GE(level.shadowMapSize, levels[i - 1].shadowMapSize) << level.name;
        EXPECT_GE(level.resolutionScale, levels[i - 1].resolutionScale) << level.name;
    }
    EXPECT_FALSE(levels.front().shadows);
}

TEST_F(QualitySettingsTest, ALevelOutsideTheListIsClampedWithAWarning) {
    struct Case {
        int asked, chosen;
        const char* warning;
    } cases[] = {
        {9, 3, "QualitySettings: level 9 is outside 0..3, using 3 (Ultra)"},
        {-1, 0, "QualitySettings: level -1 is outside 0..3, using 0 (Low)"},
        {1, 1, nullptr},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps one case's warning from counting in the next; a level
        // inside the list must log nothing.
        engine::LogCapture log;
        QualitySettings::SetQualityLevel(c.asked);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.chosen) << c.asked;
        if (c.warning)
            EXPECT_TRUE(log.Contains(c.warning)) << c.asked;
        else
            EXPECT_TRUE(log.Lines().empty()) << c.asked;
    }
}

TEST_F(QualitySettingsTest, AntiAliasingWaitsForTheRebuildUnlessExpensiveChangesApplyAtOnce) {
    // Without a second argument the change applies fully, which gives a known starting point of 0
    // samples.
    QualitySettings::SetQualityLevel(0);  // no MSAA
    QualitySettings::SetQualityLevel(3, false);
    EXPECT_EQ(QualitySettings::current().shadowMapSize, 4096);  // cheap: at once
    EXPECT_EQ(QualitySettings::appliedAntiAliasing(), 0);
    // This request replaces the waiting one for level 3, so applying it later must give 2 samples,
    // not 4.
    QualitySettings::SetQualityLevel(2, false);
    EXPECT_EQ(QualitySettings::appliedAntiAliasing(), 0);
    QualitySettings::ApplyPendingExpensiveChanges();
    EXPECT_EQ(QualitySettings::appliedAntiAliasing(), 2);
    // The one-argument form needs no separate apply call, so 4 samples show immediately.
    QualitySettings::SetQualityLevel(3);
    EXPECT_EQ(QualitySettings::appliedAntiAliasing(), 4);
}

}  // namespace
