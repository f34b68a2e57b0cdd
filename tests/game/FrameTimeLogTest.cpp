#include "game/FrameTimeLog.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using zunk::FrameTimeLog;

TEST(FrameTimeLogTest, PrintsTheMedianAndTheSlowestFrameOfEachStretch) {
    std::ostringstream out;
    FrameTimeLog log(60.0, out);
    // A stall in the middle of quick frames: the median stays with the many, the slowest shows it.
    log.Record(1.0, 100.0);
    log.Record(2.0, 120.0);
    log.Record(250.0, 130.0);
    log.Record(3.0, 150.0);
    EXPECT_EQ(out.str(), "");
    log.Record(2.5, 160.0);
    EXPECT_EQ(out.str(), "frame stats: 5 frames, median 2.500 ms, slowest 250.000 ms\n");

    // The next stretch starts afresh: the stall is not carried over.
    out.str("");
    log.Record(4.0, 170.0);
    log.Record(6.0, 221.0);
    EXPECT_EQ(out.str(), "frame stats: 2 frames, median 6.000 ms, slowest 6.000 ms\n");
}

TEST(FrameTimeLogTest, FlushPrintsTheUnfinishedStretchOnce) {
    std::ostringstream out;
    FrameTimeLog log(60.0, out);
    log.Flush();
    EXPECT_EQ(out.str(), "");
    log.Record(7.0, 5.0);
    log.Flush();
    log.Flush();
    EXPECT_EQ(out.str(), "frame stats: 1 frames, median 7.000 ms, slowest 7.000 ms\n");
}

TEST(FrameTimeLogTest, AClockThatStepsBackStartsANewStretch) {
    std::ostringstream out;
    FrameTimeLog log(10.0, out);
    log.Record(1.0, 50.0);
    log.Record(1.0, 5.0);   // earlier than the stretch's start: counted from here
    log.Record(1.0, 14.0);  // 9 s after it, not 36 s before
    EXPECT_EQ(out.str(), "");
    log.Record(1.0, 15.0);
    EXPECT_EQ(out.str(), "frame stats: 4 frames, median 1.000 ms, slowest 1.000 ms\n");
}

}  // namespace
