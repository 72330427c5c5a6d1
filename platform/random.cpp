// The game's global random generator (see random.h).
#include "platform/random.h"

namespace platform {
namespace {

// Advances one shared state and builds every draw from two steps of it, so a call of Rand or Rnd
// moves the sequence on by the same amount whatever its bounds.
constexpr int32_t kModulus = 0x7FFFFFFF;
constexpr int32_t kMultiplier = 48271;
constexpr int32_t kQuotient = kModulus / kMultiplier;   // 44488
constexpr int32_t kRemainder = kModulus % kMultiplier;  // 3399

int32_t state = kInitialRandomState;

// One Park-Miller step by Schrage's method, which never overflows 32 bits.
int32_t step() {
    state = kMultiplier * (state % kQuotient) - kRemainder * (state / kQuotient);
    if (state < 0) state += kModulus;
    return state;
}

}  // namespace

void seedRandom(int32_t seed) {
    state = seed & kModulus;
    if (state == 0 || state == kModulus) state = kInitialRandomState;
}

int32_t randomState() { return state; }

void setRandomState(int32_t s) { state = s; }

double randomDraw() {
    const int32_t s1 = step();
    const int32_t s2 = step();
    // The first step supplies bits 2 to 28; the second, divided by 2^27, stays below 4 and fills
    // the bits beneath, so the sum is below 2^29 and the result below 1.
    return (static_cast<double>(s1 & 0x1FFFFFFC) + static_cast<double>(s2 & 0x1FFFFFF8) / 134217728.0) / 536870912.0;
}

int32_t Rand(int32_t a, int32_t b) {
    const double d = randomDraw();
    const int64_t low = b > a ? a : b;
    // Widened to 64 bits because the span of two 32-bit bounds can exceed 32 bits. Rand(6, 1) has
    // low 1 and span 6, so d = 0.5 gives 1 + 3 = 4.
    const int64_t span = (b > a ? int64_t{b} - a : int64_t{a} - b) + 1;
    return static_cast<int32_t>(low + static_cast<int64_t>(d * static_cast<double>(span)));
}

double Rnd(double a, double b) {
    const double d = randomDraw();
    return b > a ? a + d * (b - a) : b + d * (a - b);
}

}  // namespace platform
