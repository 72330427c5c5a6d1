// The global random generator: seeding rules, the exact sequence, and Rand/Rnd with either order of bounds.
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::Rand;
using platform::Rnd;

// Checks the global generator by comparing its state and its draws with known numbers. That state
// is shared by the whole process, so the fixture saves it, starts each test from the initial state
// and puts the saved value back afterwards. Tests that need another start call seedRandom
// themselves.
class RandomTest : public testing::Test {
protected:
    void SetUp() override { saved_ = platform::randomState(); platform::setRandomState(platform::kInitialRandomState); }
    void TearDown() override { platform::setRandomState(saved_); }
    int32_t saved_ = 0;
};

TEST_F(RandomTest, SeedingMapsDegenerateSeedsToInitialState) {
    // With the sign bit dropped these become 0 or 0x7FFFFFFF, the modulus. Multiplying modulo
    // 2^31-1 would leave either one stuck at zero, so both fall back to 0x1234.
    for (int32_t seed : {0, 0x7FFFFFFF, -1, INT32_MIN}) {
        platform::seedRandom(seed);
        EXPECT_EQ(platform::randomState(), 0x1234) << seed;
    }
    platform::seedRandom(1352781101);
    EXPECT_EQ(platform::randomState(), 1352781101);
    platform::seedRandom(-2);  // sign bit dropped
    EXPECT_EQ(platform::randomState(), 0x7FFFFFFE);
}

TEST_F(RandomTest, FirstDrawsFromInitialState) {
    const double expected[] = {0.418988727, 0.212563117, 0.694284713};
    for (double e : expected) EXPECT_NEAR(platform::randomDraw(), e, 5e-10);
}

TEST_F(RandomTest, EachDrawTakesTwoSteps) {
    // After one draw the state equals two Park-Miller steps from 0x1234: 0x1234*48271 mod (2^31-1), twice.
    platform::randomDraw();
    // 64 bits are needed: the first step gives 4660 * 48271 = 224942860, and the second product is
    // far beyond 32 bits.
    int64_t s = 0x1234;
    for (int i = 0; i < 2; ++i) s = (s * 48271) % 0x7FFFFFFF;
    EXPECT_EQ(platform::randomState(), s);
}

TEST_F(RandomTest, RandAndRndWithEitherOrderOfBounds) {
    struct Case { int32_t a, b, lo, hi; };
    const Case cases[] = {{0, -1, -1, 0}, {1, 6, 1, 6}, {6, 1, 1, 6}, {5, 5, 5, 5}, {-10, 10, -10, 10},
                          {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}};
    for (const Case& c : cases) {
        bool sawLo = false, sawHi = false;
        for (int i = 0; i < 2000; ++i) {
            const int32_t v = Rand(c.a, c.b);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            sawLo |= v == c.lo;
            sawHi |= v == c.hi;
        }
        // The widest case spans 4294967295, which overflows int32_t, hence the 64-bit subtraction.
        // Only spans under 20 must hit both ends, so -10..10, a span of exactly 20, is checked for
        // range alone.
        if (int64_t{c.hi} - c.lo < 20) {
            EXPECT_TRUE(sawLo && sawHi) << c.a << ".." << c.b;
        }
    }
    for (int i = 0; i < 1000; ++i) {
        const double v = Rnd(360.0, 0.0);
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 360.0);
    }
}

TEST_F(RandomTest, PinnedSequencesAfterSeeding) {
    platform::seedRandom(42);
    for (int32_t expected : {4, 28, 617, 516, 169, 45}) EXPECT_EQ(Rand(1, 1000), expected);
    platform::seedRandom(1352781101);  // the galaxy's seed
    for (double expected : {0.908095797, 0.042059699, 0.918346796}) EXPECT_NEAR(Rnd(0, 1), expected, 5e-10);
}

}  // namespace
