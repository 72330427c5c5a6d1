// Deterministic randomness for the art generator: value noise (2D, tileable 2D, 3D)
// with fractal sums. Nothing here depends on the platform's random functions, so every build paints the same.
#pragma once

#include <cstdint>
#include <string>

#include "../generator_rng.h"

namespace artgen {

using generator::Rng;
using generator::seedOf;

// Value noise in [0, 1] on an integer lattice. A non-zero period makes the 2D noise wrap (tileable).
float valueNoise2(float x, float y, uint32_t seed, int period = 0);
float valueNoise3(float x, float y, float z, uint32_t seed);

// Fractal sums normalised to [0, 1]; each octave doubles the frequency (and the period) and scales by `gain`.
float fbm2(float x, float y, uint32_t seed, int octaves, float gain = 0.5f, int period = 0);
float fbm3(float x, float y, float z, uint32_t seed, int octaves, float gain = 0.5f);

}  // namespace artgen
