// The millisecond counter, its fake for tests, sleep, and the date and time texts.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <regex>

namespace {

using namespace platform;

TEST(ClockTest, RealCounterStartsHighAndMovesForward) {
    const int32_t first = millisecs();
    EXPECT_GE(first, kClockStart);
    sleepMillisecs(20);
    const int32_t second = millisecs();
    EXPECT_GE(second - first, 20);
    EXPECT_GE(millisecs(), second);
    sleepMillisecs(-5);  // nothing to wait for
}

TEST(ClockTest, FakeClockReplacesTheCounterAndSleep) {
    {
        FakeClock fake(500);
        EXPECT_EQ(millisecs(), 500);
        fake.advance(250);
        EXPECT_EQ(millisecs(), 750);
        sleepMillisecs(1000);  // moves the fake clock at once instead of waiting
        EXPECT_EQ(millisecs(), 1750);
        {
            FakeClock inner(0);
            EXPECT_EQ(millisecs(), 0);
        }
        EXPECT_EQ(millisecs(), 1750);
        fake.set(INT32_MAX);
        fake.advance(1);  // wraps like the game's 32-bit counter
        EXPECT_EQ(millisecs(), INT32_MIN);
    }
    EXPECT_GE(millisecs(), kClockStart);
}

// The C library's date text in the C locale, for comparison.
std::string cDate() {
    const std::time_t now = std::time(nullptr);
    char text[32];
    std::strftime(text, sizeof text, "%d %b %Y", std::localtime(&now));
    return text;
}

TEST(ClockTest, DateAndTimeTexts) {
    const std::string before = cDate();
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // month names stay English whatever the locale
    const std::string date = currentDate();
    const std::string time = currentTime();
    std::setlocale(LC_ALL, saved.c_str());
    const std::string after = cDate();

    EXPECT_TRUE(date == before || date == after) << date << " / " << before;
    EXPECT_TRUE(std::regex_match(date, std::regex(R"((0[1-9]|[12][0-9]|3[01]) [A-Z][a-z]{2} \d{4})"))) << date;
    EXPECT_TRUE(std::regex_match(time, std::regex(R"(([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9])"))) << time;
}

}  // namespace
