// The game's own calendar and clock (`galacticTime`), independent of the computer's: one game second passes
// each time more than `galactic_speed` milliseconds have gone by since the last step, at most one per call.
// The day counts on past the end of its month; month and year change only when a date is set (a new or loaded
// game). The HUD, news, missions, buoys, photographs and save games show its texts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class galacticTime1 {
public:
    galacticTime1();

    // Sets the day and year, and the month whose three-letter name equals `monthName` in upper case (an
    // unknown name keeps the month).
    void setLongDate(int32_t day, std::string_view monthName, int32_t year);
    void setDate(int32_t day, int32_t month, int32_t year);
    void setTime(int32_t hour, int32_t minute, int32_t second);
    static int32_t diffTime(int32_t a, int32_t b);
    // A duration as text: "00:ss MIN" under a minute, "m MIN" under an hour, "1 HR", "h HRS", and beyond 24
    // hours the day count with " DAY+" or " DAYS+".
    static std::string getTimeFromSeconds(int32_t seconds);
    // The seconds since midnight of a clock text "hh:mm" or "hh:mm:ss" (missing or bad fields count as 0).
    static int32_t getTimeInSeconds(std::string_view clockText);
    // One game second when more than galactic_speed ms have passed since the last step.
    void updateGalacticTime();
    // "6 MAY 2960": the day without leading zeros, the month name, the year.
    std::string GetDate() const;
    // "12:45", or with `withSeconds` "12:45:05".
    std::string getTime(int32_t withSeconds) const;

    int32_t galactic_day = 0, galactic_month = 0, galactic_year = 0;
    int32_t galactic_second = 0, galactic_minute = 0, galactic_hour = 0;
    int32_t galactic_keeper = 0;  // clock of the last step
    int32_t galactic_speed = 10;  // ms per game second
};

// The calendar of the game, created at start-up.
inline std::shared_ptr<galacticTime1> galacticTime = std::make_shared<galacticTime1>();

}  // namespace game
