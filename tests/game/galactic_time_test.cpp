// The galactic calendar and clock: stepping by the millisecond clock, the roll-over at midnight, and its texts.
#include "game/base/galactic_time.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace game {
namespace {

// The expected times follow the clock's running total: at 10 ms nothing happens, at 11 ms one
// second is added, and the second call finds no further time passed. The 600000 ms pause then adds
// a single second, 6 to 7, so missed steps are not caught up.
TEST(GalacticTime, OneSecondPerStepAtMostAndOnlyAfterTheSpeedHasPassed) {
    platform::FakeClock clock;
    galacticTime1 t;
    t.setTime(12, 45, 5);
    clock.advance(10);
    t.updateGalacticTime();
    EXPECT_EQ(t.galactic_second, 5) << "10 ms is not more than the speed";
    clock.advance(1);
    t.updateGalacticTime();
    t.updateGalacticTime();
    EXPECT_EQ(t.galactic_second, 6) << "two calls within 10 ms make one step";
    clock.advance(600000);
    t.updateGalacticTime();
    EXPECT_EQ(t.getTime(1), "12:45:07") << "a long pause is still one step";
}

// The roll-over adds 1 to the day and leaves month and year alone, so 31 May becomes 32 May.
TEST(GalacticTime, MidnightStartsTheNextDayWhateverTheMonth) {
    platform::FakeClock clock;
    galacticTime1 t;
    t.setDate(31, 5, 2960);
    t.setTime(23, 59, 59);
    clock.advance(11);
    t.updateGalacticTime();
    EXPECT_EQ(t.getTime(1), "00:00:00");
    EXPECT_EQ(t.GetDate(), "32 MAY 2960");

    // A day set from outside as the largest there is stays there instead of overflowing.
    t.setDate(INT32_MAX, 5, 2960);
    // The first roll-over left the time at 00:00:00, so it is set again to put midnight one step
    // away.
    t.setTime(23, 59, 59);
    clock.advance(11);
    t.updateGalacticTime();
    EXPECT_EQ(t.getTime(1), "00:00:00");
    EXPECT_EQ(t.galactic_day, INT32_MAX);
}

TEST(GalacticTime, Texts) {
    galacticTime1 t;
    t.setDate(6, 5, 2960);
    t.setTime(9, 5, 0);
    EXPECT_EQ(t.GetDate(), "6 MAY 2960");
    EXPECT_EQ(t.getTime(0), "09:05");
    EXPECT_EQ(t.getTime(1), "09:05:00");
    t.setDate(1, 13, 2961);
    EXPECT_EQ(t.GetDate(), "1  2961") << "a month outside 1 to 12 has no name";

    // A full day of 86400 s still reads in hours; 90000 s is 25 hours and gives 1 DAY+, 180000 s
    // is 50 hours and gives 2 DAYS+.
    const std::pair<int, const char*> durations[] = {{59, "00:59 MIN"}, {60, "01 MIN"},     {3600, "1 HR"},
                                                     {86400, "24 HRS"}, {90000, "1 DAY+"}, {180000, "2 DAYS+"}};
    for (const auto& [seconds, text] : durations) EXPECT_EQ(galacticTime1::getTimeFromSeconds(seconds), text);
    // 12 * 3600 + 45 * 60 + 5 = 45905; a text without seconds counts them as 0.
    EXPECT_EQ(galacticTime1::getTimeInSeconds("12:45:05"), 45905);
    EXPECT_EQ(galacticTime1::getTimeInSeconds("12:45"), 45900);
    EXPECT_EQ(galacticTime1::diffTime(3, 10), 7);
}

TEST(GalacticTime, LongDatesTakeMonthNamesInAnyCase) {
    galacticTime1 t;
    t.setDate(6, 5, 2960);
    t.setLongDate(3, "feb", 2961);
    EXPECT_EQ(t.GetDate(), "3 FEB 2961");
    t.setLongDate(4, "Brumaire", 2962);
    EXPECT_EQ(t.GetDate(), "4 FEB 2962") << "an unknown name keeps the month";
}

}  // namespace
}  // namespace game
