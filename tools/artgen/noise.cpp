// Lattice value noise used by every painter.
#include "noise.h"

#include <cmath>

namespace artgen {

namespace {

// Coordinates are cast to unsigned so negative ones wrap in a defined way. The rotations and
// differing multipliers make the order of x, y and z matter, so (1, 2) and (2, 1) are mixed
// differently.
uint32_t hash(int32_t x, int32_t y, int32_t z, uint32_t seed) {
    uint32_t h = seed * 0x27D4EB2Du;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h = (h << 17) | (h >> 15);
    h ^= static_cast<uint32_t>(z) * 0x165667B1u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Dropping 8 bits leaves 24, which a float holds exactly; the largest value, 16777215, gives
// exactly 1.
float lattice(int32_t x, int32_t y, int32_t z, uint32_t seed) { return (hash(x, y, z, seed) >> 8) / 16777215.0f; }

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends, so neighbouring cells join
// without a crease.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// The remainder keeps the sign of v, so it is shifted up: -1 with period 4 becomes 3.
int wrap(int v, int period) {
    if (period <= 0) return v;
    int m = v % period;
    return m < 0 ? m + period : m;
}

}  // namespace

float valueNoise2(float x, float y, uint32_t seed, int period) {
    // A plain cast would round -0.3 to 0 and give a negative fraction; floor gives cell -1 and
    // fraction 0.7.
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = fade(x - ix), fy = fade(y - iy);
    // Both edges are wrapped separately: with period 4, cell 3 blends columns 3 and 0, meeting
    // cell 0 without a seam.
    int x0 = wrap(ix, period), x1 = wrap(ix + 1, period), y0 = wrap(iy, period), y1 = wrap(iy + 1, period);
    float a = lattice(x0, y0, 0, seed), b = lattice(x1, y0, 0, seed);
    float c = lattice(x0, y1, 0, seed), d = lattice(x1, y1, 0, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float valueNoise3(float x, float y, float z, uint32_t seed) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y)), iz = static_cast<int>(std::floor(z));
    float fx = fade(x - ix), fy = fade(y - iy), fz = fade(z - iz);
    float v[2];
    for (int k = 0; k < 2; ++k) {
        float a = lattice(ix, iy, iz + k, seed), b = lattice(ix + 1, iy, iz + k, seed);
        float c = lattice(ix, iy + 1, iz + k, seed), d = lattice(ix + 1, iy + 1, iz + k, seed);
        float ab = a + (b - a) * fx, cd = c + (d - c) * fx;
        v[k] = ab + (cd - ab) * fy;
    }
    return v[0] + (v[1] - v[0]) * fz;
}

float fbm2(float x, float y, uint32_t seed, int octaves, float gain, int period) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // The seed shift gives the octaves different patterns instead of scaled copies of one.
        sum += amp * valueNoise2(x, y, seed + o * 101u, period);
        norm += amp;
        amp *= gain;
        x *= 2, y *= 2;
        // The period grows with the coordinates, so the tile keeps its size in the caller's units.
        if (period) period *= 2;
    }
    // Needs at least one octave, or this is 0/0.
    return sum / norm;
}

float fbm3(float x, float y, float z, uint32_t seed, int octaves, float gain) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * valueNoise3(x, y, z, seed + o * 101u);
        norm += amp;
        amp *= gain;
        x *= 2, y *= 2, z *= 2;
    }
    return sum / norm;
}

}  // namespace artgen
