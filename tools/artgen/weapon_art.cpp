// Weapon pictures, one pair per authored weapon: the bullet picture the weapon file carries (the bullet's
// hit shape, also the missile button of the HUD) in the weapon's colour, and the equipment shop's side view.
#include <algorithm>
#include <cmath>

#include "definition_texts.h"
#include "painters.h"

namespace artgen {

namespace {

Rgba colourOf(const AuthoredWeapon& w, float alpha = 1) { return Rgba{w.r, w.g, w.b, alpha}; }

// A gun's bullet: a soft ball of the weapon's colour around a hot, solid core. A missile: a small rocket, nose up,
// with its exhaust in the weapon's colour.
Picture bullet(const AuthoredWeapon& w, const data_manifest::Entry& e) {
    const float s = static_cast<float>(e.width()), c = s / 2;
    Canvas out(e.width(), e.height());
    if (!w.homing) {
        out.glow(c, c, c, colourOf(w, 0.95f), 1.4f, Blend::Over);
        out.disc(c, c, s * 0.2f + 0.5f, mix(colourOf(w), Rgba{1, 1, 1, 1}, 0.7f));
        return out;
    }
    out.glow(c, s * 0.86f, s * 0.3f, colourOf(w, 0.9f), 1.5f);
    const float half = s * 0.13f;
    out.polygon({{c - half * 2.2f, s * 0.82f}, {c - half, s * 0.6f}, {c + half, s * 0.6f}, {c + half * 2.2f, s * 0.82f}},
                Rgba{0.45f, 0.47f, 0.52f, 1});
    out.rect(static_cast<int>(c - half), static_cast<int>(s * 0.25f), static_cast<int>(half * 2 + 0.5f),
             static_cast<int>(s * 0.55f), Rgba{0.78f, 0.8f, 0.84f, 1});
    out.polygon({{c - half, s * 0.26f}, {c, s * 0.06f}, {c + half, s * 0.26f}}, mix(colourOf(w), Rgba{1, 0.3f, 0.2f, 1}, 0.6f));
    return out;
}

// Lights the flat-painted parts from above: brighter at the top of each column, darker below, with fine grime.
void shadeFromAbove(Canvas& c, uint32_t seed) {
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            Rgba p = c.get(x, y);
            if (p.a <= 0) continue;
            float light = 1.15f - 0.6f * y / c.height();
            light *= 0.88f + 0.24f * fbm2(x / 5.0f, y / 5.0f, seed, 3);
            c.set(x, y, withAlpha(scaled(p, light), p.a));
        }
}

void gunSideView(const AuthoredWeapon& w, Canvas& c) {
    const Rgba steel{0.55f, 0.57f, 0.62f, 1}, dark{0.3f, 0.31f, 0.35f, 1};
    const float heavy = std::clamp(w.damage / 110.0f, 0.0f, 1.0f);
    const float bodyTop = 38 - 6 * heavy, bodyBottom = 62 + 4 * heavy;
    c.polygon({{18, bodyTop + 6}, {30, bodyTop}, {92, bodyTop}, {98, bodyTop + 8}, {98, bodyBottom}, {18, bodyBottom}}, steel);
    c.polygon({{40, bodyBottom}, {62, bodyBottom}, {58, 82}, {44, 82}}, dark);  // the mount
    const int barrels = w.bulletCount >= 4 ? 1 : std::min(w.bulletCount, 3);
    const float length = 36 + 26 * heavy, thick = 6 + 5 * heavy;
    const float mid = (bodyTop + bodyBottom) / 2;
    for (int i = 0; i < barrels; ++i) {
        const float y = mid + (i - (barrels - 1) / 2.0f) * (thick + 3);
        c.rect(96, static_cast<int>(y - thick / 2), static_cast<int>(length), static_cast<int>(thick), steel);
        if (w.trail)  // field coils along the barrel
            for (float x = 104; x < 96 + length - 6; x += 9)
                c.rect(static_cast<int>(x), static_cast<int>(y - thick / 2 - 2), 3, static_cast<int>(thick + 4), dark);
    }
    if (w.bulletCount >= 4)  // a flared muzzle for a spread of pellets
        c.polygon({{96 + length, mid - thick / 2}, {96 + length + 12, mid - thick}, {96 + length + 12, mid + thick},
                   {96 + length, mid + thick / 2}},
                  dark);
    c.rect(24, static_cast<int>(bodyBottom - 9), 66, 3, colourOf(w));  // the maker's stripe
    shadeFromAbove(c, seedOf(w.name));
    const float muzzle = 96 + length + (w.bulletCount >= 4 ? 12 : 0);
    c.glow(muzzle, mid, 10 + 8 * heavy, colourOf(w, 0.9f), 2.0f);
    c.glow(40, bodyTop + 8, 3, colourOf(w, 1), 1.2f);  // a status lamp
}

void missileSideView(const AuthoredWeapon& w, Canvas& c) {
    const Rgba hull{0.78f, 0.8f, 0.83f, 1}, dark{0.32f, 0.33f, 0.37f, 1};
    const float radius = std::clamp(6 + w.damage / 30.0f, 7.0f, 15.0f), mid = 48;
    c.polygon({{14, mid - radius - 12}, {40, mid - radius}, {40, mid + radius}, {14, mid + radius + 12}}, dark);  // fins
    c.rect(24, static_cast<int>(mid - radius), 102, static_cast<int>(radius * 2), hull);
    c.polygon({{126, mid - radius}, {150, mid}, {126, mid + radius}}, colourOf(w));  // the warhead
    c.rect(112, static_cast<int>(mid - radius), 6, static_cast<int>(radius * 2), colourOf(w));
    c.rect(20, static_cast<int>(mid - radius * 0.6f), 6, static_cast<int>(radius * 1.2f), dark);  // the nozzle
    shadeFromAbove(c, seedOf(w.name));
    c.glow(14, mid, radius + 8, Rgba{1, 0.75f, 0.4f, 0.9f}, 1.8f);
}

Picture shopPicture(const AuthoredWeapon& w, const data_manifest::Entry& e) {
    Canvas c(e.width(), e.height());
    Canvas part(160, 96);
    if (w.homing) missileSideView(w, part);
    else gunSideView(w, part);
    c.drawTransformed(part, e.width() / 2.0f, e.height() / 2.0f, 0, std::min(e.width() / 160.0f, e.height() / 96.0f));
    return c;
}

}  // namespace

void addWeaponArt(PainterMap& painters) {
    for (const AuthoredWeapon& w : authoredWeapons()) {
        painters["data/images/bullets/" + w.fileName + ".png"] = [w](const auto& e) { return bullet(w, e); };
        painters["data/images/weapons/" + w.name + ".png"] = [w](const auto& e) { return shopPicture(w, e); };
    }
}

}  // namespace artgen
