// The millisecond counter, sleep and the date and time texts (see clock.h).
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The fake clock in force, or null while real time is used.
std::atomic<FakeClock*> activeFake{nullptr};

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}

std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

}  // namespace

int32_t millisecs() {
    if (FakeClock* fake = activeFake.load()) return fake->now_;
    // Set by the first call that finds no fake clock, so that call reads about kClockStart.
    static const SteadyClock::time_point start = SteadyClock::now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
    // The sum is taken unsigned so that it wraps instead of overflowing: after 2137483647 ms the
    // counter reads 2147483647, and one millisecond later -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(kClockStart) + static_cast<uint32_t>(elapsed.count()));
}

void sleepMillisecs(int32_t ms) {
    if (FakeClock* fake = activeFake.load()) {
        fake->advance(ms > 0 ? ms : 0);
        return;
    }
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string currentDate() {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::tm t = localNow();
    // tm_mon counts from 0, so it indexes the table directly, and tm_year counts from 1900: 126
    // gives 2026.
    return twoDigits(t.tm_mday) + " " + months[t.tm_mon] + " " + std::to_string(t.tm_year + 1900);
}

std::string currentTime() {
    const std::tm t = localNow();
    return twoDigits(t.tm_hour) + ":" + twoDigits(t.tm_min) + ":" + twoDigits(t.tm_sec);
}

// Keeps the fake clock it displaces, so that nested ones restore each other; they must therefore
// be destroyed in the reverse order of their creation.
FakeClock::FakeClock(int32_t start) : now_(start), previous_(activeFake.exchange(this)) {}

FakeClock::~FakeClock() { activeFake.store(previous_); }

void FakeClock::set(int32_t ms) { now_ = ms; }

void FakeClock::advance(int32_t ms) {
    now_ = static_cast<int32_t>(static_cast<uint32_t>(now_) + static_cast<uint32_t>(ms));
}

}  // namespace platform
