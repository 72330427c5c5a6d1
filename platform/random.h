// The game's one global random generator: a Park-Miller minimal-standard generator (multiplier 48271) whose draws
// take two steps each. Seeded content depends on the exact sequence, so the arithmetic here is the contract.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int32_t kInitialRandomState = 0x1234;

// Seeds the generator: the state becomes seed AND 0x7FFFFFFF, where 0 and 0x7FFFFFFF become the initial state.
void seedRandom(int32_t seed);

// The raw state, so that tests (and code that must not disturb a sequence) can save and restore it.
int32_t randomState();
void setRandomState(int32_t state);

// Keeps the generator's sequence across a scope that seeds it for content of its own: on leaving, the state is
// what it was on entry, so the draws that follow go on as if the scope had drawn nothing.
class RandomSequenceKept {
public:
    RandomSequenceKept() : state_(randomState()) {}
    ~RandomSequenceKept() { setRandomState(state_); }
    RandomSequenceKept(const RandomSequenceKept&) = delete;
    RandomSequenceKept& operator=(const RandomSequenceKept&) = delete;

private:
    int32_t state_;
};

// One draw in [0, 1), made of two generator steps.
double randomDraw();

// A whole number between a and b inclusive; the bounds may come in either order.
int32_t Rand(int32_t a, int32_t b = 1);

// A real number between a and b (b excluded); the bounds may come in either order.
double Rnd(double a = 1.0, double b = 0.0);

}  // namespace platform
