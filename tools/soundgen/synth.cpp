// Oscillators, noise, filters and envelopes of the sound generator.
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {
constexpr float kTwoPi = 6.2831853f;
}

size_t samples(float seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

float sine(float phase) { return std::sin(kTwoPi * phase); }
float saw(float phase) { return 2 * (phase - std::floor(phase)) - 1; }
float square(float phase) { return phase - std::floor(phase) < 0.5f ? 1.0f : -1.0f; }
// Runs from -1 at phase 0 through 0 at 0.25 to 1 at 0.5 and back, so unlike sine it does not start
// at zero.
float triangle(float phase) { return 1 - 4 * std::fabs(phase - std::floor(phase) - 0.5f); }

Buffer tone(float seconds, const std::function<float(float)>& freq, float (*shape)(float)) {
    Buffer b(samples(seconds));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        b[i] = shape(static_cast<float>(phase));
        // Accumulating the phase, rather than computing it from the time, keeps the wave
        // continuous while the frequency glides; 441 Hz adds 0.01 cycle per sample.
        phase += freq(static_cast<float>(i) / kRate) / kRate;
        // Wrapping to one cycle keeps the float passed to the shape precise in long tones.
        phase -= std::floor(phase);
    }
    return b;
}

Buffer whiteNoise(float seconds, generator::Rng& rng) {
    Buffer b(samples(seconds));
    for (auto& s : b) s = rng.range(-1, 1);
    return b;
}

Buffer brownNoise(float seconds, generator::Rng& rng) {
    Buffer b(samples(seconds));
    float v = 0;
    for (auto& s : b) {
        // The 0.998 leak pulls the running sum back towards zero, so it cannot drift without
        // limit.
        v = (v + rng.range(-1, 1) * 0.05f) * 0.998f;
        s = v * 3;
    }
    return b;
}

Buffer lowpass(const Buffer& in, const std::function<float(float)>& cutoff) {
    Buffer out(in.size());
    float y = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        float fc = std::max(10.0f, cutoff(static_cast<float>(i) / kRate));
        // The floor of 10 Hz keeps this coefficient between 0 and 1, so y moves towards the input
        // without overshooting; 1000 Hz gives about 0.13.
        float a = 1 - std::exp(-kTwoPi * fc / kRate);
        y += a * (in[i] - y);
        out[i] = y;
    }
    return out;
}

Buffer highpass(const Buffer& in, float cutoff) {
    Buffer low = lowpass(in, [cutoff](float) { return cutoff; });
    Buffer out(in.size());
    for (size_t i = 0; i < in.size(); ++i) out[i] = in[i] - low[i];
    return out;
}

Buffer bandpass(const Buffer& in, const std::function<float(float)>& centre, float q) {
    Buffer out(in.size());
    float low = 0, band = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        // The upper limit, 7350 Hz, holds f at 1 or less, because this feedback loop can become
        // unstable with large coefficients.
        float fc = std::clamp(centre(static_cast<float>(i) / kRate), 20.0f, kRate / 6.0f);
        float f = 2 * std::sin(3.14159265f * fc / kRate);
        float high = in[i] - low - band / q;
        band += f * high;
        // Uses the band value just updated, while the high value above uses both states from the
        // previous sample.
        low += f * band;
        out[i] = band;
    }
    return out;
}

Buffer shaped(const Buffer& in, const std::function<float(float)>& g) {
    Buffer out(in.size());
    for (size_t i = 0; i < in.size(); ++i) out[i] = in[i] * g(static_cast<float>(i) / kRate);
    return out;
}

std::function<float(float)> decay(float attack, float halfLife) {
    return [attack, halfLife](float t) {
        // With an attack of 0 this branch is skipped for t >= 0, which avoids dividing by zero.
        if (t < attack) return t / attack;
        return std::pow(0.5f, (t - attack) / halfLife);
    };
}

void mixInto(Buffer& out, const Buffer& in, float gain, float at) {
    size_t start = samples(at);
    // Only ever grows the buffer; a gap before the start is filled with silence.
    if (out.size() < start + in.size()) out.resize(start + in.size(), 0.0f);
    for (size_t i = 0; i < in.size(); ++i) out[start + i] += in[i] * gain;
}

namespace {

Buffer normalised(Buffer in, float peak) {
    float m = 0;
    for (float s : in) m = std::max(m, std::fabs(s));
    // A silent or empty buffer has no peak to divide by and stays as it is.
    if (m > 0)
        for (auto& s : in) s *= peak / m;
    return in;
}

}  // namespace

Buffer finished(Buffer in, float peak) {
    in = normalised(std::move(in), peak);
    size_t fade = std::min(in.size(), samples(0.005f));
    // Walks backwards from the last sample, which becomes exactly 0; buffers shorter than the fade
    // are faded whole.
    for (size_t i = 0; i < fade; ++i) in[in.size() - 1 - i] *= static_cast<float>(i) / fade;
    return in;
}

Buffer looped(const Buffer& in, float seconds, float peak) {
    size_t n = samples(seconds);
    size_t fade = std::min(in.size() - n, n / 2);
    Buffer out(in.begin(), in.begin() + static_cast<long>(n));
    for (size_t i = 0; i < fade; ++i) {
        float t = static_cast<float>(i) / fade;
        // The first output sample is in[n], the natural successor of the loop's last sample in[n -
        // 1], so the wrap continues the source. With 5 s of input and a 4 s loop, the blend lasts
        // 1 s.
        out[i] = out[i] * t + in[n + i] * (1 - t);
    }
    // Scaled after the blend, which can change the peak; the end fade of finished() would leave a
    // dip at every repeat.
    return normalised(std::move(out), peak);
}

}  // namespace soundgen
