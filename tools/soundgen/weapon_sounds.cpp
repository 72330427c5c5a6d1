// The weapons' firing sounds: short zaps, thumps and launches, one family per kind of gun, played every time
// a weapon fires.
#include <cmath>

#include "sound_recipes.h"

namespace soundgen {

namespace {

using generator::Rng;

auto constant(float v) {
    return [v](float) { return v; };
}

// An energy shot: a tone that falls from `from` to `to` Hz over `length` seconds, with a crackle of noise.
Buffer zap(Rng& rng, float length, float from, float to, float (*shape)(float), float crackle) {
    Buffer out = shaped(tone(length, [=](float t) { return to + (from - to) * std::pow(0.02f, t / length); }, shape),
                        decay(0.001f, length / 4));
    mixInto(out, shaped(bandpass(whiteNoise(length, rng), constant(from), 2), decay(0.0005f, length / 8)), crackle);
    return finished(lowpass(out, constant(9000)), 0.8f);
}

// A heavy bolt: a low thump under a rising hiss, the charge released all at once.
Buffer bolt(Rng& rng, float pitch, float length) {
    Buffer out = shaped(tone(length, [=](float t) { return pitch * (1.8f - 0.8f * std::min(1.0f, t / length * 3)); }, sine),
                        decay(0.002f, length / 3));
    mixInto(out, shaped(lowpass(whiteNoise(length, rng), [=](float t) { return 6000 * std::pow(0.1f, t / length) + 300; }),
                        decay(0.001f, length / 5)),
            0.7f);
    mixInto(out, shaped(tone(length, [=](float t) { return pitch * 6 * (1 + t); }, triangle), decay(0.004f, length / 6)), 0.25f);
    return finished(out, 0.85f);
}

// A launch: the clunk of the rail, then the motor's roar fading as the missile leaves.
Buffer launch(Rng& rng, float seconds, float roar) {
    Buffer out = shaped(tone(0.2f, [](float t) { return 160 - 200 * t; }, triangle), decay(0.001f, 0.04f));
    Buffer motor = lowpass(whiteNoise(seconds, rng), [=](float t) { return roar * (1 - 0.6f * t / seconds) + 200; });
    mixInto(out, shaped(motor, [=](float t) { return std::min(1.0f, t / 0.05f) * std::pow(0.5f, t / (seconds / 3)); }), 0.8f,
            0.04f);
    return finished(out, 0.85f);
}

}  // namespace

void addWeaponSounds(std::map<std::string, Recipe>& r) {
    const std::string s = "data/sounds/weapons/";
    r[s + "responder.ogg"] = [](Rng& g) { return zap(g, 0.18f, 1400, 500, square, 0.3f); };
    r[s + "laser.ogg"] = [](Rng& g) { return zap(g, 0.22f, 2600, 700, saw, 0.2f); };
    r[s + "scatter.ogg"] = [](Rng& g) {
        Buffer out;
        for (int i = 0; i < 4; ++i) mixInto(out, zap(g, 0.12f, 1800 - 200.0f * i, 400, square, 0.6f), 0.5f, 0.025f * i);
        return finished(out, 0.8f);
    };
    r[s + "interdictor.ogg"] = [](Rng& g) {
        Buffer out = zap(g, 0.2f, 1900, 900, triangle, 0.2f);
        mixInto(out, zap(g, 0.2f, 2850, 1350, triangle, 0.1f), 0.5f);
        return finished(out, 0.8f);
    };
    r[s + "plasma.ogg"] = [](Rng& g) { return bolt(g, 120, 0.45f); };
    r[s + "ion.ogg"] = [](Rng& g) {
        Buffer out = bolt(g, 90, 0.55f);
        mixInto(out, shaped(tone(0.55f, [](float t) { return 3000 + 2000 * std::sin(t * 90); }, sine), decay(0.002f, 0.08f)), 0.2f);
        return finished(out, 0.85f);
    };
    r[s + "gattling.ogg"] = [](Rng& g) { return zap(g, 0.09f, 900, 300, square, 0.9f); };
    r[s + "graviton.ogg"] = [](Rng& g) { return zap(g, 0.3f, 400, 1600, sine, 0.15f); };
    r[s + "lance.ogg"] = [](Rng& g) {
        Buffer out = bolt(g, 70, 0.7f);
        mixInto(out, zap(g, 0.7f, 3200, 400, saw, 0.2f), 0.6f);
        return finished(out, 0.9f);
    };
    r[s + "missile.ogg"] = [](Rng& g) { return launch(g, 1.1f, 3500); };
    r[s + "torpedo.ogg"] = [](Rng& g) { return launch(g, 1.6f, 1600); };
}

}  // namespace soundgen
