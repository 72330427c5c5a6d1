// A small synthesiser for the generated sound effects: mono sample buffers with oscillators, noise,
// envelopes, simple filters, mixing and seamless loops.
#pragma once

#include <functional>
#include <vector>

#include "../generator_rng.h"

namespace soundgen {

constexpr int kRate = 44100;

using Buffer = std::vector<float>;

// Samples for a duration in seconds.
size_t samples(float seconds);

// Oscillators with a frequency that may change over time: they integrate the phase sample by sample.
Buffer tone(float seconds, const std::function<float(float)>& freq, float (*shape)(float));
float sine(float phase);      // phase in cycles
float saw(float phase);
float square(float phase);
float triangle(float phase);

Buffer whiteNoise(float seconds, generator::Rng& rng);
Buffer brownNoise(float seconds, generator::Rng& rng);

// One-pole filters with a cutoff that may change over time (Hz).
Buffer lowpass(const Buffer& in, const std::function<float(float)>& cutoff);
Buffer highpass(const Buffer& in, float cutoff);
// Two-pole resonant band-pass (state-variable filter).
Buffer bandpass(const Buffer& in, const std::function<float(float)>& centre, float q);

// Multiplies sample by sample by g(t).
Buffer shaped(const Buffer& in, const std::function<float(float)>& g);
// Exponential decay envelope with a short attack.
std::function<float(float)> decay(float attack, float halfLife);
// Adds `in` times `gain` into `out` starting at `at` seconds, growing `out` as needed.
void mixInto(Buffer& out, const Buffer& in, float gain, float at = 0);
// Scales to a peak of `peak` and fades the last few milliseconds to silence.
Buffer finished(Buffer in, float peak);
// Makes a loop of `seconds`: the material past the loop length is cross-faded into its start so that the
// end joins the beginning without a click. `in` must be longer than `seconds`.
Buffer looped(const Buffer& in, float seconds, float peak);

}  // namespace soundgen
