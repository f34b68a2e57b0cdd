/*
 * Checks a clock whose state is static and therefore shared between tests: it either follows the
 * local system time or runs from an override. Set starts an override at a given time, Advance
 * starts one from the current time if there is none, and ClearOverride returns to the system. Most
 * tests fix a start time, feed Tick or Advance and compare Now to the whole second. The fixture
 * resets the clock on both sides of a test so that no override leaks into the next.
 */
#include "platform/services/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <limits>

#include "platform/services/Log.h"

namespace engine {
namespace {

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::ResetForTests(); }
    void TearDown() override { Clock::ResetForTests(); }

    // Builds the expected time without going through Clock. The tm fields count years from 1900
    // and months from 0, hence the offsets, and tm_sec may be 60 in a leap second, which DateTime
    // does not accept, hence the cap at 59.
    static DateTime LocalNow() {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        return DateTime::FromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                                   std::min(tm.tm_sec, 59));
    }
};

TEST_F(ClockTest, FollowsTheLocalSystemTimeByDefault) {
    EXPECT_FALSE(Clock::IsOverridden());
    // A generous slack: this checks the conversion (time zone, field order), not timing.
    EXPECT_LE(std::abs(Clock::Now().SecondsSince(LocalNow())), 5);
    // An hour of ticks would show at once against the slack of 5 seconds.
    Clock::Tick(3600);
    EXPECT_FALSE(Clock::IsOverridden());
    EXPECT_LE(std::abs(Clock::Now().SecondsSince(LocalNow())), 5) << "ticks leave the system clock alone";
}

TEST_F(ClockTest, OverrideAdvancesWithFrameTime) {
    const DateTime start = DateTime::FromCivil(2026, 3, 7, 23, 59, 58);
    Clock::Set(start);
    EXPECT_TRUE(Clock::IsOverridden());
    EXPECT_EQ(start, Clock::Now());
    // 1/60 has no exact binary form, so sixty additions may land a hair off 1. The clock must
    // still count the full second.
    for (int i = 0; i < 60; ++i) Clock::Tick(1.0 / 60.0);
    EXPECT_EQ(start.AddSeconds(1), Clock::Now()) << "sixty frames of 1/60 s make a second";
    for (int i = 0; i < 59; ++i) Clock::Tick(1.0 / 60.0);
    EXPECT_EQ(start.AddSeconds(1), Clock::Now()) << "not yet the next second";
    Clock::Tick(1.0 / 60.0);
    EXPECT_EQ("03/08/2026 00:00:00", Clock::Now().ToString());
}

TEST_F(ClockTest, FractionsAreKeptBetweenTicks) {
    const DateTime start = DateTime::FromCivil(2026, 1, 1);
    Clock::Set(start);
    // 0.4 + 0.4 = 0.8 is no whole second yet. The third tick makes 1.2, which moves the clock by
    // one second and carries 0.2.
    Clock::Tick(0.4);
    Clock::Tick(0.4);
    EXPECT_EQ(start, Clock::Now());
    Clock::Tick(0.4);
    EXPECT_EQ(start.AddSeconds(1), Clock::Now());
    Clock::Advance(0.8);  // 1.2 + 0.8
    EXPECT_EQ(start.AddSeconds(2), Clock::Now());
    Clock::Set(start);
    Clock::Tick(0.7);
    Clock::Tick(0.7);
    EXPECT_EQ(start.AddSeconds(1), Clock::Now()) << "Set drops the old fraction";
}

TEST_F(ClockTest, AdvanceJumpsBothWays) {
    const DateTime start = DateTime::FromCivil(2026, 3, 7, 9, 0, 0);
    Clock::Set(start);
    Clock::Advance(5 * 3600);
    EXPECT_EQ("03/07/2026 14:00:00", Clock::Now().ToString());
    Clock::Advance(-24 * 3600);
    EXPECT_EQ("03/06/2026 14:00:00", Clock::Now().ToString());
    // Half a second before 14:00:00 is 13:59:59.5, which reads as 13:59:59: a backward step rounds
    // down and keeps a positive half second, so the next tick of 0.5 completes 14:00:00.
    Clock::Advance(-0.5);
    EXPECT_EQ("03/06/2026 13:59:59", Clock::Now().ToString());
    Clock::Tick(0.5);
    EXPECT_EQ("03/06/2026 14:00:00", Clock::Now().ToString());
}

TEST_F(ClockTest, AdvanceOnTheSystemClockStartsAnOverride) {
    const DateTime before = LocalNow();
    Clock::Advance(48 * 3600);
    EXPECT_TRUE(Clock::IsOverridden());
    EXPECT_NEAR(48.0, Clock::Now().TotalHoursSince(before), 5.0 / 3600);
    Clock::ClearOverride();
    EXPECT_FALSE(Clock::IsOverridden());
    EXPECT_LE(std::abs(Clock::Now().SecondsSince(LocalNow())), 5);
}

TEST_F(ClockTest, BadAmountsChangeNothing) {
    const DateTime start = DateTime::FromCivil(2026, 3, 7);
    Clock::Set(start);
    LogCapture log;
    Clock::Tick(-1.0);
    Clock::Tick(std::numeric_limits<double>::quiet_NaN());
    Clock::Tick(std::numeric_limits<double>::infinity());
    Clock::Advance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(start, Clock::Now());
    EXPECT_EQ(1, log.CountErrors()) << "Advance reports; Tick silently skips bad frame times";
    // Finite amounts beyond the calendar stop at its ends, while the NaN above is refused.
    Clock::Advance(1e300);
    EXPECT_EQ(DateTime::MaxValue(), Clock::Now());
    Clock::Advance(-1e300);
    EXPECT_EQ(DateTime::MinValue(), Clock::Now());
}

}  // namespace
}  // namespace engine
