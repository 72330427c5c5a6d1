// Deterministic randomness for the art generator: a seeded generator and value noise (2D, tileable 2D, 3D)
// with fractal sums. Nothing here depends on the platform's random functions, so every build paints the same.
#pragma once

#include <cstdint>
#include <string>

namespace artgen {

class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next();
    float uniform();                      // [0, 1)
    float range(float lo, float hi);      // [lo, hi)
    int below(int n);                     // 0 .. n-1

private:
    uint64_t s_;
};

// Value noise in [0, 1] on an integer lattice. A non-zero period makes the 2D noise wrap (tileable).
float valueNoise2(float x, float y, uint32_t seed, int period = 0);
float valueNoise3(float x, float y, float z, uint32_t seed);

// Fractal sums normalised to [0, 1]; each octave doubles the frequency (and the period) and scales by `gain`.
float fbm2(float x, float y, uint32_t seed, int octaves, float gain = 0.5f, int period = 0);
float fbm3(float x, float y, float z, uint32_t seed, int octaves, float gain = 0.5f);

// A small stable hash of a text (FNV-1a), used to give every picture its own seed.
uint32_t seedOf(const std::string& text);

}  // namespace artgen
