// The game's millisecond counter, for seeding the generator from the clock and for staggered timers.
#pragma once

#include <chrono>
#include <cstdint>

namespace game {

inline int32_t milliSecs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace game
