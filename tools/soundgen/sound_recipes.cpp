// One recipe per generated sound: short effects (tones, noise, sweeps, enveloped bursts) and the loops the
// game plays on its looping channels (their ends join their starts).
#include "sound_recipes.h"

#include <cmath>
#include <string>

namespace soundgen {

namespace {

using generator::Rng;

// Wraps a fixed value as a function of time, for the helpers that take a curve. The value is held
// by copy, so the result outlives this call.
auto constant(float v) {
    return [v](float) { return v; };
}

// A hit on the hull: a low thump dropping in pitch under a burst of filtered noise.
Buffer impact(Rng& rng, float pitch, float bright) {
    // The pitch falls in a straight line for a quarter second, then holds: for 70 it goes from 112
    // Hz to 56 Hz.
    Buffer out = shaped(tone(0.7f, [pitch](float t) { return pitch * (1.6f - 0.8f * std::min(t * 4, 1.0f)); }, sine),
                        decay(0.002f, 0.09f));
    // The cutoff above the 200 Hz floor halves every 0.08 s: for a brightness of 4000 it is 4200
    // Hz at the start, 2200 at 0.08 s and 1200 at 0.16 s.
    Buffer crack = lowpass(whiteNoise(0.7f, rng), [bright](float t) { return bright * std::pow(0.5f, t / 0.08f) + 200; });
    mixInto(out, shaped(crack, decay(0.001f, 0.06f)), 0.9f);
    Buffer debris = bandpass(whiteNoise(0.5f, rng), constant(2500), 4);
    // The envelope draws from rng at each call: about one call in 500 gives full level, the others
    // 0.3, which leaves sparse crackles. The capture is by reference so that the draws advance the
    // caller's sequence.
    mixInto(out, shaped(debris, [&rng](float t) { return (rng.uniform() < 0.002f ? 1.0f : 0.3f) * std::pow(0.5f, t / 0.08f); }), 0.3f,
            0.03f);
    return finished(out, 0.9f);
}

// A whistle gliding down from 2600 Hz to 1040 Hz at half a second, with a fast 3 percent wobble,
// under a very short noise tick that marks the hit.
Buffer ricochet(Rng& rng) {
    Buffer out = shaped(tone(0.55f, [](float t) { return 2600 * std::pow(0.4f, t / 0.5f) * (1 + 0.03f * std::sin(t * 160)); }, sine),
                        decay(0.002f, 0.12f));
    mixInto(out, shaped(highpass(whiteNoise(0.05f, rng), 3000), decay(0.0005f, 0.01f)), 0.8f);
    return finished(out, 0.8f);
}

// Short electronic blips in a pattern: note frequencies with their start times.
Buffer blips(const std::vector<std::pair<float, float>>& notes, float length, float each, float (*shape)(float)) {
    Buffer out;
    for (const auto& [freq, at] : notes) {
        // Lambdas cannot capture a structured binding before C++20, hence the plain copy.
        float f = freq;
        // The fade follows the note's length: a note of 0.12 s gets a decay value of 0.03.
        mixInto(out, shaped(tone(each, [f](float) { return f; }, shape), decay(0.003f, each / 4)), 0.6f, at);
    }
    // Sets the exact length, padding with silence or cutting what runs past it. In notify.ogg the
    // last note ends at 0.41 s and the rest up to 0.5 s is silent.
    out.resize(samples(length), 0.0f);
    return finished(lowpass(out, constant(6000)), 0.7f);
}

// Radio static with a squelch at both ends.
Buffer radioBurst(Rng& rng, float seconds, float centre) {
    // The band's centre swings 30 percent either way about six times a second: 1260 to 2340 Hz
    // around 1800.
    Buffer noise = bandpass(whiteNoise(seconds, rng), [centre](float t) { return centre * (1 + 0.3f * std::sin(t * 40)); }, 2);
    Buffer out = shaped(noise, [seconds, &rng](float t) {
        // Opens over the first 20 ms and closes over the last 50 ms; a burst of 0.3 s is fully
        // open from 0.02 to 0.25 s.
        float gate = t < 0.02f ? t / 0.02f : (t > seconds - 0.05f ? (seconds - t) / 0.05f : 1);
        // About one draw in a hundred dips the level to 0.6, which roughens the static.
        return gate * (0.6f + 0.4f * (rng.uniform() < 0.01f ? 0 : 1));
    });
    mixInto(out, shaped(tone(0.04f, constant(1800), square), decay(0.001f, 0.01f)), 0.3f);
    return finished(out, 0.7f);
}

// A pseudo voice talking over a radio: a buzz shaped by moving formants, in syllables, with static.
Buffer chatter(Rng& rng, float seconds, float pitch) {
    // Half a second more than the loop needs. The calls of looped in this file all hand over more
    // sound than the length they ask for, so keep a surplus when changing either number.
    float total = seconds + 0.5f;
    // The syllable timing has its own generator, seeded by one draw, so the number of syllables
    // does not shift the caller's later draws.
    Rng syll(rng.next());
    std::vector<float> gates;
    float t = 0;
    while (t < total) {
        // Start times rise and the first is 0, so the list is not empty and the envelope below can
        // index it from the start.
        gates.push_back(t);
        t += syll.range(0.08f, 0.3f);
        // An occasional longer gap. It stretches the syllable before it, since the envelope spans
        // the whole time to the next start.
        if (syll.uniform() < 0.15f) t += syll.range(0.3f, 0.8f);
    }
    Buffer buzz = tone(total, [pitch](float t) { return pitch * (1 + 0.08f * std::sin(t * 3.1f) + 0.05f * std::sin(t * 7.7f)); }, saw);
    // Two bands cut from the same buzz, moving over 200 to 800 Hz and 800 to 2200 Hz at unrelated
    // speeds, so the vowel colour keeps changing.
    Buffer f1 = bandpass(buzz, [](float t) { return 500 + 300 * std::sin(t * 11.0f); }, 5);
    Buffer f2 = bandpass(buzz, [](float t) { return 1500 + 700 * std::sin(t * 7.3f + 1); }, 6);
    Buffer voice(f1.size());
    // Indexes both bands by the length of the first, so the filters must return equal lengths for
    // the same input.
    for (size_t i = 0; i < voice.size(); ++i) voice[i] = f1[i] + 0.6f * f2[i];
    // Each syllable swells and fades over the time until the next one; every fourth is a pause.
    size_t g = 0;
    // The index g lives outside the lambda and moves only forward, so this envelope works only if
    // it is called with rising times.
    voice = shaped(voice, [&gates, &g, total](float t) {
        while (g + 1 < gates.size() && gates[g + 1] <= t) ++g;
        float end = g + 1 < gates.size() ? gates[g + 1] : total;
        // Position within the syllable, 0 to 1: between starts at 1.0 and 1.2 s, the time 1.1
        // gives 0.5, the loudest point. The lower bound keeps a tiny gap from dividing by zero.
        float local = (t - gates[g]) / std::max(0.01f, end - gates[g]);
        // The clamp keeps the square root from a negative sine, which would give NaN.
        return std::sqrt(std::max(0.0f, std::sin(local * 3.14159f))) * ((g % 4 == 3) ? 0.0f : 1.0f);
    });
    voice = bandpass(voice, constant(1400), 0.9f);
    // A radio's hard limiting keeps the voice loud against the static.
    voice = finished(voice, 3.0f);
    // Squeezes samples into -1 to 1: 0.3 stays near 0.29 while 3 flattens to about 0.995. The
    // static is mixed in afterwards and so escapes the limiting.
    for (auto& v : voice) v = std::tanh(v);
    mixInto(voice, bandpass(whiteNoise(total, rng), constant(2500), 1), 0.1f);
    return looped(voice, seconds, 0.5f);
}

// A layered drone: detuned saws under a slowly moving filter, with airy noise.
Buffer drone(Rng& rng, float seconds, float base, std::vector<float> ratios, float sweep, float air) {
    Buffer out(samples(seconds), 0.0f);
    for (float r : ratios) {
        // One draw per voice shifts it by up to 0.4 Hz, so voices with near-equal ratios drift
        // against each other. With base 55, the ratios 1 and 1.005 lie at 55 and 55.275 Hz before
        // the shift.
        float f = base * r, detune = rng.range(-0.4f, 0.4f);
        mixInto(out, tone(seconds, [f, detune](float) { return f + detune; }, saw), 0.25f);
    }
    // The cosine makes one full turn over the sound, so the cutoff starts and ends at 300 Hz. A
    // sweep of 900 peaks at 1200 Hz halfway.
    out = lowpass(out, [sweep, seconds](float t) { return 300 + sweep * (0.5f - 0.5f * std::cos(t / seconds * 6.2831853f)); });
    mixInto(out, bandpass(whiteNoise(seconds, rng), constant(900), 0.8f), air);
    // Returned without a final pass; the recipes that use it apply looped or finished themselves.
    return out;
}

// Three layers: a dark brown-noise roar, a band of hiss around 2200 Hz and a faint 55 Hz saw,
// which completes 110 whole cycles in the two-second loop.
Buffer afterburner(Rng& rng) {
    Buffer roar = lowpass(brownNoise(2.4f, rng), constant(700));
    mixInto(roar, bandpass(whiteNoise(2.4f, rng), constant(2200), 0.7f), 0.25f);
    mixInto(roar, tone(2.4f, constant(55), saw), 0.08f);
    return looped(roar, 2.0f, 0.7f);
}

Buffer warpBuildup(Rng& rng) {
    const float len = 3.0f;
    // Rises with the square of time, slowly and then steeply: 90 Hz at the start, 365 Hz halfway,
    // 1190 Hz at the end.
    Buffer whine = tone(len, [len](float t) { return 90 + 1100 * std::pow(t / len, 2.0f); }, saw);
    whine = lowpass(whine, [len](float t) { return 400 + 4000 * t / len; });
    // The level grows from zero while a tremolo speeds up, because its rate itself grows with
    // time. There is no fade-out, so the sound stops near its loudest.
    whine = shaped(whine, [len](float t) { return (t / len) * (0.75f + 0.25f * std::sin(t * (10 + 30 * t / len))); });
    mixInto(whine, shaped(lowpass(whiteNoise(len, rng), [len](float t) { return 500 + 3000 * t / len; }),
                          [len](float t) { return 0.4f * t / len; }),
            1);
    return finished(whine, 0.8f);
}

// A thump sinking from 80 Hz to 24 Hz after one second, with noise whose cutoff closes from 6200
// Hz to 1400 Hz over the same time.
Buffer warpGo(Rng& rng) {
    Buffer boom = shaped(tone(1.6f, [](float t) { return 80 * std::pow(0.3f, t); }, sine), decay(0.005f, 0.35f));
    Buffer whoosh = shaped(lowpass(whiteNoise(1.6f, rng), [](float t) { return 6000 * std::pow(0.2f, t) + 200; }), decay(0.01f, 0.3f));
    mixInto(boom, whoosh, 0.8f);
    return finished(boom, 0.95f);
}

// Serves both the station and the turbine sound. The main program seeds the generator from the
// path, so the two files get different noise. The fixed tones complete whole cycles in the 4 s
// loop, 602 for the 150.5 Hz one; keep that when retuning.
Buffer stationHum(Rng& rng) {
    Buffer hum = tone(4.6f, constant(50), sine);
    mixInto(hum, tone(4.6f, constant(100), sine), 0.5f);
    mixInto(hum, tone(4.6f, constant(150.5f), triangle), 0.15f);
    mixInto(hum, lowpass(whiteNoise(4.6f, rng), constant(500)), 0.6f);
    Buffer vent = bandpass(whiteNoise(4.6f, rng), [](float t) { return 700 + 150 * std::sin(t * 1.3f); }, 1.5f);
    mixInto(hum, vent, 0.2f);
    return looped(hum, 4.0f, 0.55f);
}

Buffer thunder(Rng& rng) {
    const float len = 3.5f;
    Buffer rumble = lowpass(brownNoise(len, rng), [](float t) { return 900 * std::pow(0.5f, t) + 80; });
    // A separate generator, so the number of claps can change at the cost of a single draw from
    // the caller's.
    Rng bursts(rng.next());
    std::vector<float> peaks;
    for (int k = 0; k < 6; ++k) peaks.push_back(bursts.range(0, 2.0f));
    rumble = shaped(rumble, [peaks](float t) {
        float g = 0.2f;
        // Each clap already begun adds 1, halving every quarter second: one at 1.0 s still adds
        // 0.5 at 1.25 s. Claps close together pile up.
        for (float p : peaks)
            if (t >= p) g += std::pow(0.5f, (t - p) / 0.25f);
        // A 50 ms ramp avoids a click at the start, and the fade reaches zero at 3.5 s. That
        // number must follow len.
        return g * std::min(1.0f, t / 0.05f) * std::max(0.0f, 1 - t / 3.5f);
    });
    return finished(rumble, 0.95f);
}

// Draws nothing; the parameter is there to fit the recipe type. The pitch bounces up from 300 Hz
// about nine times a second, and the height of the bounce halves every 0.3 s.
Buffer ecm(Rng&) {
    Buffer zap = tone(0.9f, [](float t) { return 300 + 1800 * std::fabs(std::sin(t * 28)) * std::pow(0.5f, t / 0.3f); }, square);
    zap = lowpass(shaped(zap, decay(0.003f, 0.2f)), constant(5000));
    return finished(zap, 0.7f);
}

// Hiss with a low clunk on its first instant, mixed in above the hiss's own gain.
Buffer jettison(Rng& rng) {
    Buffer hiss = shaped(highpass(whiteNoise(0.8f, rng), 1500), decay(0.005f, 0.15f));
    Buffer clunk = shaped(tone(0.3f, [](float t) { return 140 - 60 * t; }, triangle), decay(0.001f, 0.05f));
    mixInto(hiss, clunk, 1.2f);
    return finished(hiss, 0.8f);
}

Buffer distressSend(Rng&) {
    // Three short, three long, three short.
    std::vector<std::pair<float, float>> notes;
    // Start times include the gap: a short note takes 0.13 s, 0.07 sounding, and a long one 0.28
    // s, 0.2 sounding. The starts run 0, 0.13, 0.26, 0.39, 0.67 and so on to 1.49.
    float t = 0;
    for (int k = 0; k < 9; ++k) {
        bool longNote = k >= 3 && k < 6;
        notes.push_back({1000, t});
        t += longNote ? 0.28f : 0.13f;
    }
    Buffer out;
    for (size_t k = 0; k < notes.size(); ++k) {
        // Must pick the same notes as the test in the loop above, or lengths and start times no
        // longer match.
        bool longNote = k >= 3 && k < 6;
        float len = longNote ? 0.2f : 0.07f;
        // Ramps of 5 ms at both ends keep the keyed tone from clicking.
        mixInto(out, shaped(tone(len, constant(1000), sine), [len](float t) { return std::min({1.0f, t / 0.005f, (len - t) / 0.005f}); }),
                0.6f, notes[k].second);
    }
    out.resize(out.size() + samples(0.1f), 0.0f);
    return finished(out, 0.7f);
}

Buffer distressReceived(Rng& rng) {
    // Switches between 880 and 660 Hz every 0.15 s, four pairs in all, while fading to zero
    // exactly at 1.2 s.
    Buffer out = shaped(tone(1.2f, [](float t) { return std::fmod(t, 0.3f) < 0.15f ? 880.0f : 660.0f; }, triangle),
                        [](float t) { return std::max(0.0f, 1 - t / 1.2f); });
    out = bandpass(out, constant(1000), 0.8f);
    mixInto(out, bandpass(whiteNoise(1.2f, rng), constant(2000), 1), 0.1f);
    return finished(out, 0.7f);
}

// A ping with a quieter tone an octave above that dies sooner, so the sound starts bright and ends
// pure. The buffer is 1.5 s long and the tones 0.6 s, which leaves silence after them.
Buffer beacon(Rng&) {
    Buffer out(samples(1.5f), 0.0f);
    mixInto(out, shaped(tone(0.6f, constant(1480), sine), decay(0.002f, 0.09f)), 0.7f);
    mixInto(out, shaped(tone(0.6f, constant(2960), sine), decay(0.002f, 0.05f)), 0.2f);
    out.resize(samples(1.5f));
    return finished(out, 0.6f);
}

Buffer warning(Rng&) {
    Buffer out = tone(1.0f, [](float t) { return t < 0.5f ? 720.0f : 540.0f; }, square);
    out = lowpass(out, constant(2500));
    // The level drops to zero around the half-second mark, which hides the jump from 720 to 540
    // Hz.
    out = shaped(out, [](float t) {
        float local = std::fmod(t, 0.5f);
        return std::min({1.0f, local / 0.01f, (0.5f - local) / 0.01f});
    });
    return finished(out, 0.55f);
}

Buffer tractorBeam(Rng& rng) {
    // Pitch and filter swing twice a second and the level four times, so in the 2 s loop they make
    // 4 and 8 whole turns and meet themselves at the seam.
    Buffer hum = tone(2.5f, [](float t) { return 110 + 6 * std::sin(t * 6.2831853f * 2); }, saw);
    hum = lowpass(hum, [](float t) { return 800 + 500 * std::sin(t * 6.2831853f * 2); });
    hum = shaped(hum, [](float t) { return 0.7f + 0.3f * std::sin(t * 6.2831853f * 4); });
    mixInto(hum, bandpass(whiteNoise(2.5f, rng), constant(3000), 3), 0.15f);
    return looped(hum, 2.0f, 0.6f);
}

Buffer wind(Rng& rng) {
    Buffer w = bandpass(whiteNoise(6.6f, rng), [](float t) { return 500 + 350 * std::sin(t * 1.1f) + 200 * std::sin(t * 2.9f); }, 2.5f);
    // Gusts: the level wanders between 0.2 and 1. The brown noise is added afterwards, so a steady
    // low bed remains in the lulls.
    w = shaped(w, [](float t) { return 0.6f + 0.4f * std::sin(t * 0.9f + 1); });
    mixInto(w, lowpass(brownNoise(6.6f, rng), constant(300)), 0.4f);
    return looped(w, 6.0f, 0.6f);
}

Buffer click(Rng& rng, float pitch) {
    Buffer out = shaped(tone(0.06f, constant(pitch), square), decay(0.0005f, 0.008f));
    mixInto(out, shaped(highpass(whiteNoise(0.02f, rng), 4000), decay(0.0002f, 0.003f)), 0.5f);
    return finished(lowpass(out, constant(7000)), 0.5f);
}

Buffer shutter(Rng& rng) {
    Buffer out;
    // Two separate noise bursts of 80 ms, 90 ms apart, so the first is over before the second
    // begins.
    for (float at : {0.0f, 0.09f}) mixInto(out, shaped(bandpass(whiteNoise(0.08f, rng), constant(3500), 2), decay(0.0005f, 0.012f)), 1, at);
    return finished(out, 0.7f);
}

}  // namespace

// The keys must equal the manifest's paths: the main program looks recipes up by path and reports
// a listed sound without one as a failure. The path also seeds the generator, so renaming a sound
// changes its random draws. A key assigned twice keeps the later recipe without notice.
std::map<std::string, Recipe> soundRecipes() {
    std::map<std::string, Recipe> r;
    const std::string s = "data/sounds/";
    r[s + "damage/impact1.ogg"] = [](Rng& g) { return impact(g, 70, 4000); };
    r[s + "damage/impact2.ogg"] = [](Rng& g) { return impact(g, 55, 2500); };
    r[s + "damage/impact3.ogg"] = [](Rng& g) { return impact(g, 90, 6000); };
    r[s + "damage/rico.ogg"] = ricochet;
    r[s + "listing.ogg"] = [](Rng&) {
        return blips({{1320, 0}, {1760, 0.09f}, {1320, 0.18f}, {1980, 0.27f}, {2640, 0.36f}}, 0.7f, 0.12f, triangle);
    };
    r[s + "notify.ogg"] = [](Rng&) { return blips({{880, 0}, {1320, 0.11f}}, 0.5f, 0.3f, sine); };
    r[s + "intercom/burst1.ogg"] = [](Rng& g) { return radioBurst(g, 0.3f, 1800); };
    r[s + "intercom/burst2.ogg"] = [](Rng& g) { return radioBurst(g, 0.45f, 1400); };
    r[s + "intercom/burst3.ogg"] = [](Rng& g) { return radioBurst(g, 0.25f, 2200); };
    r[s + "afterburner.ogg"] = afterburner;
    r[s + "warp/buildup.ogg"] = warpBuildup;
    r[s + "warp/go.ogg"] = warpGo;
    r[s + "warp/inprogress.ogg"] = [](Rng& g) { return looped(drone(g, 3.6f, 55, {1, 1.005f, 2, 3.01f}, 900, 0.15f), 3.0f, 0.6f); };
    r[s + "warp/inprogress_over.ogg"] = [](Rng& g) { return looped(drone(g, 3.6f, 82.4f, {1, 1.5f, 2.002f, 3}, 1500, 0.25f), 3.0f, 0.6f); };
    r[s + "station/station.ogg"] = stationHum;
    // The station interior: the docking clamps on arrival, the turbine rumble, the bar's chatter by crowd size and
    // the chime of a public announcement.
    for (int i = 1; i <= 4; ++i)
        r[s + "station/loaded" + std::to_string(i) + ".ogg"] = [i](Rng& g) {
            // Captured by value, since the recipe runs after the loop has ended. The pitch climbs
            // from 340 Hz for the first to 610 Hz for the fourth.
            Buffer out = click(g, 250.0f + 90 * i);
            mixInto(out, shaped(highpass(whiteNoise(1.2f, g), 1200), decay(0.01f, 0.3f)), 0.45f, 0.08f);
            return finished(out, 0.7f);
        };
    r[s + "station/turbine/rumble1.ogg"] = stationHum;
    r[s + "station/quiet/chatter1.ogg"] = [](Rng& g) { return chatter(g, 6.0f, 80); };
    r[s + "station/medium/chatter1.ogg"] = [](Rng& g) { return chatter(g, 6.0f, 130); };
    r[s + "station/loud/chatter1.ogg"] = [](Rng& g) { return chatter(g, 6.0f, 190); };
    r[s + "station/announce/chime1.ogg"] = [](Rng&) { return blips({{660, 0}, {880, 0.25f}, {1100, 0.5f}}, 0.5f, 0.4f, sine); };
    r[s + "thunderRumble.ogg"] = thunder;
    r[s + "chatter/longchatter.ogg"] = [](Rng& g) { return chatter(g, 6.0f, 120); };
    r[s + "chatter/longchatter2.ogg"] = [](Rng& g) { return chatter(g, 6.0f, 175); };
    r[s + "background.ogg"] = [](Rng& g) { return looped(drone(g, 9.0f, 41.2f, {1, 1.498f, 2.003f}, 250, 0.3f), 8.0f, 0.45f); };
    r[s + "ecm.ogg"] = ecm;
    r[s + "jettison.ogg"] = jettison;
    r[s + "distress_send.ogg"] = distressSend;
    r[s + "distress_rec.ogg"] = distressReceived;
    r[s + "beacon.ogg"] = beacon;
    r[s + "warning.ogg"] = warning;
    r[s + "selectMissile.ogg"] = [](Rng& g) {
        Buffer out = click(g, 600);
        mixInto(out, shaped(tone(0.15f, constant(1400), sine), decay(0.002f, 0.04f)), 0.5f, 0.06f);
        return finished(out, 0.6f);
    };
    r[s + "tractorbeam.ogg"] = tractorBeam;
    r[s + "collect.ogg"] = [](Rng&) { return blips({{660, 0}, {880, 0.06f}, {1320, 0.12f}}, 0.45f, 0.15f, sine); };
    // The drones are not looped: they fade in over 2 s and out over the last 3 s. The number in
    // the fade repeats the drone's length, so change both together.
    r[s + "system drones/drone1.ogg"] = [](Rng& g) { return finished(shaped(drone(g, 9, 36.7f, {1, 1.5f, 2.25f}, 500, 0.2f), [](float t) { return std::min({1.0f, t / 2, (9 - t) / 3}); }), 0.5f); };
    r[s + "system drones/drone2.ogg"] = [](Rng& g) { return finished(shaped(drone(g, 10, 49, {1, 1.189f, 1.498f, 2}, 700, 0.25f), [](float t) { return std::min({1.0f, t / 2, (10 - t) / 3}); }), 0.5f); };
    r[s + "system drones/drone3.ogg"] = [](Rng& g) { return finished(shaped(drone(g, 8, 27.5f, {1, 2, 2.996f, 4.01f}, 350, 0.35f), [](float t) { return std::min({1.0f, t / 2, (8 - t) / 3}); }), 0.5f); };
    r[s + "derelict/wind.ogg"] = wind;
    r[s + "hud/click1.ogg"] = [](Rng& g) { return click(g, 1800); };
    r[s + "hud/click2.ogg"] = [](Rng& g) { return click(g, 2400); };
    r[s + "hud/click3.ogg"] = [](Rng& g) { return click(g, 1500); };
    r[s + "hud/click4.ogg"] = [](Rng& g) { return click(g, 3000); };
    // The shipyard's horn for the biggest ship: two low blasts a fifth apart.
    r[s + "hud/bobo.wav"] = [](Rng&) { return blips({{110, 0}, {82.4f, 0.45f}}, 1.0f, 0.4f, saw); };
    r[s + "negbeep.ogg"] = [](Rng&) { return blips({{220, 0}, {196, 0.13f}}, 0.32f, 0.12f, square); };
    r[s + "camera.ogg"] = shutter;
    addWeaponSounds(r);
    addMusicTracks(r);
    return r;
}

}  // namespace soundgen
