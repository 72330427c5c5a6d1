// Test support for pinning the order of random draws: the game's generator stepped backward, so that a test can
// go back over the draws a call made, whatever it drew around them, and draw them again in the order it expects.
#pragma once

#include <cstdint>

#include "platform/random.h"

namespace game::testing {

// The generator's state `draws` draws (two Park-Miller steps each) before `state`: each step multiplies the state
// by 48271 modulo 2^31 - 1, so a step back multiplies by its inverse there.
inline int32_t randomStateBefore(int32_t state, int draws) {
    constexpr int64_t kModulus = 0x7FFFFFFF, kInverse = 1899818559;  // 48271 * 1899818559 = 1 (mod 2^31 - 1)
    int64_t s = state;
    for (int step = 0; step < 2 * draws; ++step) s = s * kInverse % kModulus;
    return static_cast<int32_t>(s);
}

// True when, within the last `within` draws before the generator's present state, `drawsAgain` (which draws from
// the generator) returns true from some draw on; the generator is left as it was.
template <class DrawsAgain>
bool drewRecently(int within, DrawsAgain drawsAgain) {
    const int32_t now = platform::randomState();
    bool found = false;
    for (int back = 1; back <= within && !found; ++back) {
        platform::setRandomState(randomStateBefore(now, back));
        found = drawsAgain();
    }
    platform::setRandomState(now);
    return found;
}

}  // namespace game::testing
