// The galactic calendar and clock.
#include "game/base/galactic_time.h"

#include <array>
#include <cstdint>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/maths.h"
#include "platform/text.h"

namespace game {

namespace {

// Steps a game clock in real time and turns its fields, durations and clock texts into one
// another. The constructor starts galactic_keeper at the current millisecond count, and
// updateGalacticTime compares later readings with it to decide whether a second is due. The
// setters overwrite the fields without range checks, and the text methods read whatever those
// fields hold.
constexpr std::array<std::string_view, 12> kMonthNames = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Pads only 0 to 9, so 5 gives "05"; negative numbers and those from 10 up keep their plain form.
std::string twoDigits(int32_t v) { return (v >= 0 && v < 10 ? "0" : "") + platform::intToText(v); }

}  // namespace

galacticTime1::galacticTime1() : galactic_keeper(platform::millisecs()) {}

void galacticTime1::setLongDate(int32_t day, std::string_view monthName, int32_t year) {
    galactic_day = day;
    galactic_year = year;
    const std::string wanted = platform::upper(monthName);
    for (size_t i = 0; i < kMonthNames.size(); ++i)
        if (kMonthNames[i] == wanted) galactic_month = static_cast<int32_t>(i) + 1;
}

void galacticTime1::setDate(int32_t day, int32_t month, int32_t year) {
    galactic_day = day, galactic_month = month, galactic_year = year;
}

void galacticTime1::setTime(int32_t hour, int32_t minute, int32_t second) {
    galactic_hour = hour, galactic_minute = minute, galactic_second = second;
}

int32_t galacticTime1::diffTime(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::llabs(static_cast<int64_t>(a) - b));
}

std::string galacticTime1::getTimeFromSeconds(int32_t seconds) {
    // Both divisions drop the remainder, so 5400 seconds shows as "1 HR". The day form needs more
    // than 24 whole hours: 86400 seconds still gives "24 HRS", while 90000 gives "1 DAY+".
    const int32_t hours = seconds / 3600, minutes = (seconds / 60) % 60;
    if (hours > 24) return platform::intToText(hours / 24) + (hours / 24 == 1 ? " DAY+" : " DAYS+");
    if (hours == 0) return minutes < 1 ? "00:" + twoDigits(seconds % 60) + " MIN" : twoDigits(minutes) + " MIN";
    if (hours == 1) return "1 HR";
    return platform::intToText(hours) + " HRS";
}

int32_t galacticTime1::getTimeInSeconds(std::string_view clockText) {
    // Fields sit at fixed positions counted from 1, so the hour needs two digits. "12:45:05" gives
    // 43200 + 2700 + 5 = 45905.
    const auto field = [&](int32_t from) { return platform::textToInt(platform::mid(clockText, from, 2)); };
    return field(1) * 3600 + field(4) * 60 + field(7);
}

void galacticTime1::updateGalacticTime() {
    const int32_t now = platform::millisecs();
    if (platform::wrapSub(now, galactic_keeper) <= galactic_speed) return;
    // Restarting from now drops any surplus: at speed 10, a call after 25 ms adds one second and
    // the other 15 ms are lost.
    galactic_keeper = now;
    // Each return ends the carry at the first field that does not roll over; 23:59:59 passes them
    // all and reaches the day.
    if (++galactic_second < 60) return;
    galactic_second = 0;
    if (++galactic_minute < 60) return;
    galactic_minute = 0;
    if (++galactic_hour <= 23) return;
    galactic_hour = 0;
    if (galactic_day < INT32_MAX) ++galactic_day;  // a day set from outside may be the largest there is
}

std::string galacticTime1::GetDate() const {
    // A month outside 1 to 12, such as the initial 0, gives an empty name, which leaves two spaces
    // between day and year.
    const std::string_view month =
        galactic_month >= 1 && galactic_month <= 12 ? kMonthNames[static_cast<size_t>(galactic_month - 1)] : "";
    return platform::intToText(galactic_day) + " " + std::string(month) + " " + platform::intToText(galactic_year);
}

std::string galacticTime1::getTime(int32_t withSeconds) const {
    std::string text = twoDigits(galactic_hour) + ":" + twoDigits(galactic_minute);
    if (withSeconds != 0) text += ":" + twoDigits(galactic_second);
    return text;
}

}  // namespace game
