// The music tracks: short, plain pieces of slow pad chords, a bass line and a soft arpeggio, one chord
// progression and tempo per track. They fade in and out at their ends, as the music player joins them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sound_recipes.h"

namespace soundgen {

namespace {

using generator::Rng;

struct Track {
    float rootHz;                          // the key's root
    std::vector<std::vector<int>> chords;  // semitones above the root, one chord per bar
    float barSeconds;
    int bars;                              // the progression repeats until this many bars are played
    int stepsPerBar;                       // arpeggio notes per bar
    float (*lead)(float);                  // the arpeggio's wave
};

float pitch(float root, int semitones) { return root * std::pow(2.0f, static_cast<float>(semitones) / 12.0f); }

Buffer piece(Rng& rng, const Track& track) {
    const float length = track.barSeconds * static_cast<float>(track.bars);
    Buffer out;
    for (int bar = 0; bar < track.bars; ++bar) {
        const auto& chord = track.chords[static_cast<size_t>(bar) % track.chords.size()];
        const float at = track.barSeconds * static_cast<float>(bar);
        const float hold = track.barSeconds * 1.3f;  // each pad rings a little into the next bar
        const auto swell = [hold](float t) { return std::min({1.0f, t / 0.8f, std::max(0.0f, (hold - t) / 1.2f)}); };
        for (const int note : chord) {
            const float f = pitch(track.rootHz, note);
            Buffer pad = tone(hold, [f](float t) { return f * (1 + 0.002f * std::sin(t * 5)); }, triangle);
            mixInto(out, shaped(lowpass(pad, [](float) { return 1800.0f; }), swell), 0.22f, at);
        }
        const float bass = pitch(track.rootHz / 2, chord.front());
        Buffer low = tone(track.barSeconds, [bass](float) { return bass; }, saw);
        mixInto(out, shaped(lowpass(low, [](float) { return 400.0f; }), decay(0.02f, track.barSeconds / 2)), 0.35f, at);
        const float step = track.barSeconds / static_cast<float>(track.stepsPerBar);
        for (int i = 0; i < track.stepsPerBar; ++i) {
            if (rng.uniform() < 0.2f) continue;  // a rest now and then
            const int note = chord[static_cast<size_t>(rng.below(static_cast<int>(chord.size())))] + 12;
            const float f = pitch(track.rootHz, note);
            Buffer pluck = shaped(tone(step * 2, [f](float) { return f; }, track.lead), decay(0.005f, step / 2));
            mixInto(out, pluck, 0.12f, at + step * static_cast<float>(i));
        }
    }
    out.resize(samples(length), 0.0f);
    out = shaped(out, [length](float t) { return std::min({1.0f, t / 2, (length - t) / 3}); });
    return finished(out, 0.7f);
}

}  // namespace

void addMusicTracks(std::map<std::string, Recipe>& recipes) {
    const std::string m = "data/sounds/music/";
    recipes[m + "menu.ogg"] = [](Rng& g) {
        return piece(g, {220.0f, {{0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}, {-5, -1, 2}}, 2.4f, 8, 8, sine});
    };
    recipes[m + "background/genetik.ogg"] = [](Rng& g) {
        return piece(g, {196.0f, {{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}}, 3.0f, 8, 6, triangle});
    };
    recipes[m + "background/longhaul.ogg"] = [](Rng& g) {
        return piece(g, {174.6f, {{0, 3, 7}, {0, 3, 8}, {-2, 2, 5}, {-4, 0, 3}}, 3.2f, 8, 8, sine});
    };
    recipes[m + "background/quietbelt.ogg"] = [](Rng& g) {
        return piece(g, {233.1f, {{0, 5, 7}, {-2, 2, 7}, {-5, 0, 4}, {-7, -3, 2}}, 2.8f, 8, 4, triangle});
    };
}

}  // namespace soundgen
