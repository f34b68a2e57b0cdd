#include "platform/core/FrameStats.h"

#include <gtest/gtest.h>

#include "platform/core/Runtime.h"

namespace {

using engine::FrameStats;

TEST(FrameStats, RatesAreRefreshedOncePerSecondOfDrawing) {
    FrameStats stats;
    // 30 drawn frames in a second, two simulated steps each.
    for (int i = 0; i <= 30; ++i) stats.CountDrawnFrame(10.0 + i / 30.0, i == 0 ? 0 : 2);
    EXPECT_NEAR(stats.framesPerSecond, 31.0, 1e-9) << "the frame that closes the second counts in it";
    EXPECT_NEAR(stats.stepsPerSecond, 60.0, 1e-9);
    // Less than a second more: the rates stay as they were.
    stats.CountDrawnFrame(11.5, 1);
    EXPECT_NEAR(stats.framesPerSecond, 31.0, 1e-9);
    // A clock that went back starts counting afresh instead of dividing by a negative span.
    stats.CountDrawnFrame(3.0, 1);
    stats.CountDrawnFrame(4.0, 1);
    EXPECT_NEAR(stats.framesPerSecond, 2.0, 1e-9);
}

TEST(FrameStats, EveryTimedStepRecordsWhereItsTimeWent) {
    FrameStats& stats = FrameStats::Current();
    stats.timed = true;
    stats.stepMs = stats.updateMs = stats.physicsMs = -1.0;
    engine::Runtime runtime;
    runtime.Step();
    stats.timed = false;
    EXPECT_GE(stats.updateMs, 0.0);
    EXPECT_GE(stats.physicsMs, 0.0);
    EXPECT_GE(stats.stepMs, stats.updateMs + stats.physicsMs);
}

TEST(FrameStats, AnUntimedStepLeavesNoStaleTimes) {
    FrameStats& stats = FrameStats::Current();
    ASSERT_FALSE(stats.timed) << "headless runs are untimed";
    stats.stepMs = stats.updateMs = stats.physicsMs = 5.0;
    engine::Runtime runtime;
    runtime.Step();
    EXPECT_EQ(stats.updateMs, 0.0);
    EXPECT_EQ(stats.physicsMs, 0.0);
    EXPECT_EQ(stats.stepMs, 0.0);
}

}  // namespace
