// Time as the game sees it: one monotonic millisecond counter for every game clock, sleep, and the current date
// and time as the texts the game shows. Tests replace the counter with a fake one that only moves when told.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Milliseconds on a monotonic clock. The counter reads kClockStart on its first use, well above zero, so
// that a time stamp of 0 (the game's "never") always lies far in the past; it wraps after about 24 days.
inline constexpr int32_t kClockStart = 10000000;
int32_t millisecs();

// Waits `ms` milliseconds; with a fake clock installed, moves the fake clock on instead of waiting.
void sleepMillisecs(int32_t ms);

// The computer's local date as "DD Mon YYYY" (English month abbreviation, e.g. "05 Mar 2026") and time as
// "HH:MM:SS" (24 hours), whatever the locale.
std::string currentDate();
std::string currentTime();

// Installs a fake millisecond counter for the lifetime of the object; `millisecs` and `sleepMillisecs` use it.
class FakeClock {
public:
    explicit FakeClock(int32_t start = kClockStart);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void set(int32_t ms);
    void advance(int32_t ms);
    int32_t now() const { return now_; }

private:
    friend int32_t millisecs();
    friend void sleepMillisecs(int32_t ms);
    int32_t now_;
    FakeClock* previous_;
};

}  // namespace platform
