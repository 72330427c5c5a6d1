// Frame pacing of a window: deadlines a fixed period apart.
#include <gtest/gtest.h>

#include "platform/frame_pacer.h"

using platform::FramePacer;

TEST(FramePacer, HoldsFramesToDeadlinesAPeriodApart) {
    FramePacer pacer(16.0);
    EXPECT_EQ(pacer.waitBeforePresent(1000), 0);   // first frame: at once; next deadline 1016
    EXPECT_EQ(pacer.waitBeforePresent(1005), 11);  // early: wait to 1016
    EXPECT_EQ(pacer.waitBeforePresent(1030), 2);   // to 1032
    EXPECT_EQ(pacer.waitBeforePresent(1040), 8);   // to 1048
    EXPECT_EQ(pacer.waitBeforePresent(1070), 0);   // 6 ms past 1064: no wait, and the next deadline is 1080
    EXPECT_EQ(pacer.waitBeforePresent(1075), 5);
}

TEST(FramePacer, ALongStallStartsTheDeadlinesAfresh) {
    FramePacer pacer(16.0);
    pacer.waitBeforePresent(0);
    pacer.waitBeforePresent(1);    // deadline 16, next 32
    EXPECT_EQ(pacer.waitBeforePresent(500), 0);  // far behind: no burst of catch-up frames
    EXPECT_EQ(pacer.waitBeforePresent(501), 15);  // the next frame waits a full period from the stall
}
