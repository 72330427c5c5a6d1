// Upgrade display pictures, one per authored upgrade: a dark instrument plate rimmed in its department's colour
// with the department's symbol, and a pip per model number ("mk ii" two, "mk iii" three). Tractor beams take the
// colour of the beam their value gives.
#include <algorithm>
#include <cmath>
#include <string>

#include "definition_texts.h"
#include "painters.h"

namespace artgen {

namespace {

constexpr float kPi = 3.14159265f;
// Symbols draw straight in the coordinates of a 96 x 96 plate. The centre is in the middle across
// but 2 above the middle down, which leaves the strip near y 82 for the pips, so a symbol that
// reaches much below kCy + 28 would run into them.
constexpr float kCx = 48, kCy = 46;  // the symbol's centre
const Rgba kInk{0.9f, 0.92f, 0.95f, 1}, kShadow{0.25f, 0.27f, 0.31f, 1};

using Symbol = void (*)(Canvas&, const Rgba&, const AuthoredUpgrade&);

// Built from back to front: a soft glow, the outer flame in the hue, then a smaller pale core on
// the same base line. A later shape covers an earlier one, so the core has to come last.
void flame(Canvas& c, const Rgba& hue, const AuthoredUpgrade&) {
    c.glow(kCx, kCy + 8, 30, withAlpha(hue, 0.6f), 2.0f);
    c.polygon({{kCx - 14, kCy + 22}, {kCx - 16, kCy + 2}, {kCx - 6, kCy - 8}, {kCx - 4, kCy - 22}, {kCx + 6, kCy - 6},
               {kCx + 14, kCy - 12}, {kCx + 16, kCy + 8}, {kCx + 12, kCy + 22}},
              hue);
    c.polygon({{kCx - 7, kCy + 22}, {kCx - 6, kCy + 8}, {kCx, kCy - 4}, {kCx + 6, kCy + 8}, {kCx + 7, kCy + 22}}, kInk);
}

// Shared by both thruster departments, which also share a hue. Only the side arrows tell them
// apart, so this symbol has to look at the upgrade itself.
void nozzle(Canvas& c, const Rgba& hue, const AuthoredUpgrade& u) {
    c.polygon({{kCx - 10, kCy - 22}, {kCx + 10, kCy - 22}, {kCx + 18, kCy + 6}, {kCx - 18, kCy + 6}}, kInk);
    c.rect(static_cast<int>(kCx - 12), static_cast<int>(kCy - 26), 24, 6, kShadow);
    c.glow(kCx, kCy + 14, 16, withAlpha(hue, 0.9f), 1.6f);
    // The side factor mirrors one arrow about the centre: bases at x 24 and 72, tips at x 12 and
    // 84, still inside the plate's rim at 6 and 90.
    if (u.department == "lateral thruster")  // arrows out to both sides
        for (float side : {-1.0f, 1.0f})
            c.polygon({{kCx + side * 24, kCy - 10}, {kCx + side * 36, kCy - 2}, {kCx + side * 24, kCy + 6}}, hue);
}

void droplet(Canvas& c, const Rgba& hue, const AuthoredUpgrade&) {
    c.disc(kCx, kCy + 8, 15, hue);
    // The triangle's base lies 7 above the disc's centre, where a disc of radius 15 is about 13.3
    // wide to each side. The half-width of 13 therefore meets the round edge almost without a
    // step.
    c.polygon({{kCx - 13, kCy + 1}, {kCx, kCy - 24}, {kCx + 13, kCy + 1}}, hue);
    c.disc(kCx - 5, kCy + 6, 4, withAlpha(kInk, 0.8f));
}

void swirl(Canvas& c, const Rgba& hue, const AuthoredUpgrade&) {
    c.glow(kCx, kCy, 30, withAlpha(hue, 0.5f), 2.0f);
    // Each ring is larger than the last and its centre moves 2 to the right, from x 44 to x 52, so
    // the rings crowd together on one side and spread on the other, which reads as a spiral.
    for (int i = 0; i < 5; ++i) {
        const float r = 6.0f + 5.5f * i;
        c.ring(kCx + 2.0f * i - 4, kCy, r, r + 2, i % 2 ? hue : kInk);
    }
}

void compass(Canvas& c, const Rgba& hue, const AuthoredUpgrade&) {
    c.ring(kCx, kCy, 22, 25, kInk);
    c.polygon({{kCx, kCy - 20}, {kCx + 7, kCy}, {kCx - 7, kCy}}, hue);
    c.polygon({{kCx, kCy + 20}, {kCx + 7, kCy}, {kCx - 7, kCy}}, kShadow);
    // The hub is painted last to cover the line where the two needle halves meet.
    c.disc(kCx, kCy, 3, kInk);
}

void screen(Canvas& c, const Rgba& hue, const AuthoredUpgrade&) {
    c.rect(static_cast<int>(kCx - 28), static_cast<int>(kCy - 20), 56, 40, kShadow);
    c.frame(static_cast<int>(kCx - 28), static_cast<int>(kCy - 20), 56, 40, kInk);
    c.ring(kCx, kCy, 9, 11, hue);
    c.line(kCx - 20, kCy, kCx + 20, kCy, 1.5f, hue);
    c.line(kCx, kCy - 14, kCx, kCy + 14, 1.5f, hue);
}

void antenna(Canvas& c, const Rgba& hue, const AuthoredUpgrade&) {
    c.line(kCx, kCy - 4, kCx, kCy + 24, 3, kInk);
    c.polygon({{kCx - 12, kCy + 26}, {kCx + 12, kCy + 26}, {kCx, kCy + 12}}, kInk);
    // The waves fade as they grow: radii 6, 12 and 18 get alpha 0.78, 0.56 and 0.34.
    for (int i = 1; i <= 3; ++i) c.ring(kCx, kCy - 6, 6.0f * i, 6.0f * i + 2, withAlpha(hue, 1.0f - 0.22f * i));
}

// Several scanner departments share this symbol. The sweep and the blips are derived from the
// upgrade's name, so that pictures within one department can differ too.
void radar(Canvas& c, const Rgba& hue, const AuthoredUpgrade& u) {
    for (int i = 1; i <= 3; ++i) c.ring(kCx, kCy, 8.0f * i, 8.0f * i + 1.5f, withAlpha(kInk, 0.5f + 0.15f * i));
    // The remainder, 0 to 99, becomes up to 0.99 radians added to -0.785, so the sweep points
    // right, between 45 degrees up and about 12 degrees down (y grows downward).
    const float a = -kPi / 4 + static_cast<float>(seedOf(u.name) % 100) / 100.0f;
    c.line(kCx, kCy, kCx + std::cos(a) * 25, kCy + std::sin(a) * 25, 2.5f, hue);
    for (int i = 0; i < 3; ++i) {
        const uint32_t s = seedOf(u.name + std::to_string(i));
        // One seed gives both offsets, as two base-30 digits: 1000 gives 10 across and 33 % 30 = 3
        // down, so the blip sits at -5, -12 from the centre. Offsets stay within -15 to 14.
        c.glow(kCx + static_cast<float>(s % 30) - 15, kCy + static_cast<float>((s / 30) % 30) - 15, 5, hue, 1.2f);
    }
}

void lens(Canvas& c, const Rgba& hue, const AuthoredUpgrade&) {
    c.rect(static_cast<int>(kCx - 26), static_cast<int>(kCy - 14), 52, 32, kInk);
    c.rect(static_cast<int>(kCx - 16), static_cast<int>(kCy - 20), 14, 6, kInk);
    c.disc(kCx + 2, kCy + 2, 13, kShadow);
    c.disc(kCx + 2, kCy + 2, 8, hue);
    c.disc(kCx - 1, kCy - 1, 3, withAlpha(kInk, 0.9f));
}

void chip(Canvas& c, const Rgba& hue, const AuthoredUpgrade&) {
    // The lines run right across the chip, and the body painted over them afterwards leaves only
    // the outer 8 units showing as pins on each side.
    for (int i = -2; i <= 2; ++i) {
        const float o = 9.0f * i;
        c.line(kCx + o, kCy - 26, kCx + o, kCy + 26, 2, kInk);
        c.line(kCx - 26, kCy + o, kCx + 26, kCy + o, 2, kInk);
    }
    c.rect(static_cast<int>(kCx - 18), static_cast<int>(kCy - 18), 36, 36, kShadow);
    c.frame(static_cast<int>(kCx - 18), static_cast<int>(kCy - 18), 36, 36, hue);
    c.disc(kCx, kCy, 6, hue);
}

void bolt(Canvas& c, const Rgba& hue, const AuthoredUpgrade&) {
    c.glow(kCx, kCy, 32, withAlpha(hue, 0.5f), 2.0f);
    c.polygon({{kCx + 6, kCy - 26}, {kCx - 12, kCy + 4}, {kCx - 1, kCy + 4}, {kCx - 7, kCy + 26}, {kCx + 13, kCy - 6},
               {kCx + 2, kCy - 6}},
              kInk);
}

void missiles(Canvas& c, const Rgba& hue, const AuthoredUpgrade&) {
    // The missiles stand 14 apart and the fins reach 7 to each side, so neighbouring fins just
    // touch. A wider fin would overlap the next missile.
    for (int i = -1; i <= 1; ++i) {
        const float x = kCx + 14.0f * i;
        c.rect(static_cast<int>(x - 4), static_cast<int>(kCy - 14), 8, 34, kInk);
        c.polygon({{x - 4, kCy - 14}, {x, kCy - 24}, {x + 4, kCy - 14}}, hue);
        c.polygon({{x - 7, kCy + 22}, {x - 4, kCy + 12}, {x + 4, kCy + 12}, {x + 7, kCy + 22}}, kShadow);
    }
}

void spark(Canvas& c, const Rgba& hue, const AuthoredUpgrade&) {
    c.glow(kCx, kCy, 34, withAlpha(hue, 0.7f), 1.8f);
    std::vector<Point> star;
    // Sixteen corners, 22.5 degrees apart, alternate between radius 26 and radius 8, giving a star
    // of eight points.
    for (int i = 0; i < 16; ++i) {
        const float a = i * kPi / 8, r = i % 2 ? 8.0f : 26.0f;
        star.push_back({kCx + std::cos(a) * r, kCy + std::sin(a) * r});
    }
    c.polygon(star, kInk);
}

void shield(Canvas& c, const Rgba& hue, const AuthoredUpgrade&) {
    const std::vector<Point> outline = {{kCx - 22, kCy - 20}, {kCx, kCy - 26}, {kCx + 22, kCy - 20}, {kCx + 20, kCy + 4},
                                        {kCx, kCy + 26}, {kCx - 20, kCy + 4}};
    c.polygon(outline, kInk);
    std::vector<Point> inner;
    // Each corner is pulled a quarter of the way to the centre, so the border follows the outline:
    // the corner at (26, 26) moves to (31.5, 31).
    for (const Point& p : outline) inner.push_back({kCx + (p.x - kCx) * 0.75f, kCy + (p.y - kCy) * 0.75f});
    c.polygon(inner, hue);
    c.line(kCx, kCy - 12, kCx, kCy + 10, 3, kInk);
    c.line(kCx - 11, kCy - 1, kCx + 11, kCy - 1, 3, kInk);
}

void fieldRings(Canvas& c, const Rgba& hue, const AuthoredUpgrade&) {
    c.disc(kCx, kCy, 6, kInk);
    for (int i = 1; i <= 3; ++i) c.ring(kCx, kCy, 7.0f + 6.0f * i, 9.0f + 6.0f * i, i == 2 ? kInk : hue);
}

void crate(Canvas& c, const Rgba& hue, const AuthoredUpgrade&) {
    c.rect(static_cast<int>(kCx - 22), static_cast<int>(kCy - 20), 44, 42, hue);
    c.frame(static_cast<int>(kCx - 22), static_cast<int>(kCy - 20), 44, 42, kInk);
    c.line(kCx - 20, kCy - 18, kCx + 20, kCy + 20, 3, withAlpha(kInk, 0.8f));
    c.line(kCx + 20, kCy - 18, kCx - 20, kCy + 20, 3, withAlpha(kInk, 0.8f));
}

void beam(Canvas& c, const Rgba& hue, const AuthoredUpgrade&) {
    c.polygon({{kCx - 6, kCy - 18}, {kCx + 6, kCy - 18}, {kCx + 24, kCy + 24}, {kCx - 24, kCy + 24}}, withAlpha(hue, 0.45f));
    c.glow(kCx, kCy + 16, 16, withAlpha(hue, 0.8f), 1.6f);
    c.rect(static_cast<int>(kCx - 10), static_cast<int>(kCy - 28), 20, 12, kInk);
}

void beacon(Canvas& c, const Rgba& hue, const AuthoredUpgrade&) {
    c.line(kCx, kCy - 6, kCx, kCy + 26, 3, kInk);
    c.line(kCx - 12, kCy + 26, kCx + 12, kCy + 26, 3, kInk);
    c.glow(kCx, kCy - 12, 20, hue, 1.5f);
    c.disc(kCx, kCy - 12, 6, kInk);
}

// Also the symbol for a department that has no row in kStyles.
void gear(Canvas& c, const Rgba& hue, const AuthoredUpgrade&) {
    // Eight thick spokes run out to radius 24. The disc of radius 18 then covers their inner part
    // and leaves 6 units of each as a tooth.
    for (int i = 0; i < 8; ++i) {
        const float a = i * kPi / 4;
        c.line(kCx, kCy, kCx + std::cos(a) * 24, kCy + std::sin(a) * 24, 7, kInk);
    }
    c.disc(kCx, kCy, 18, kInk);
    c.disc(kCx, kCy, 8, hue);
}

// One row ties a department to its colour and to the function that draws its symbol. Different
// departments may share a symbol and differ by hue alone.
struct DepartmentStyle {
    const char* department;  // as authored (the game upper-cases it)
    Rgba hue;
    Symbol symbol;
};

// The department text is compared exactly, case included, so the upper-case rows must stay as they
// are authored. The hue in the tractor beam row is replaced by tractorColour before anything is
// painted.
const DepartmentStyle kStyles[] = {
    {"after burner", {1.0f, 0.55f, 0.15f, 1}, flame},
    {"thruster", {0.45f, 0.7f, 1.0f, 1}, nozzle},
    {"lateral thruster", {0.45f, 0.7f, 1.0f, 1}, nozzle},
    {"fuel scoop", {1.0f, 0.8f, 0.25f, 1}, droplet},
    {"fuel consumption", {0.4f, 0.85f, 0.45f, 1}, droplet},
    {"split drive", {0.65f, 0.45f, 1.0f, 1}, swirl},
    {"split settings", {0.65f, 0.45f, 1.0f, 1}, swirl},
    {"split computer", {0.65f, 0.45f, 1.0f, 1}, chip},
    {"split scanner", {0.65f, 0.45f, 1.0f, 1}, radar},
    {"navigation", {0.3f, 0.85f, 0.85f, 1}, compass},
    {"flight software", {0.3f, 0.85f, 0.85f, 1}, compass},
    {"hud", {0.35f, 0.95f, 0.55f, 1}, screen},
    {"comms", {0.95f, 0.85f, 0.4f, 1}, antenna},
    {"cargo scanner", {0.95f, 0.7f, 0.35f, 1}, radar},
    {"asteroid scanner", {0.75f, 0.6f, 0.45f, 1}, radar},
    {"combat scanner", {1.0f, 0.35f, 0.3f, 1}, radar},
    {"bio scanner", {0.5f, 1.0f, 0.5f, 1}, radar},
    {"camera", {0.55f, 0.75f, 1.0f, 1}, lens},
    {"software", {0.5f, 0.9f, 0.7f, 1}, chip},
    {"ecm", {0.5f, 0.8f, 1.0f, 1}, bolt},
    {"missile rack", {1.0f, 0.4f, 0.3f, 1}, missiles},
    {"emergency", {1.0f, 0.9f, 0.4f, 1}, spark},
    {"SHIELD RECHARGER", {0.35f, 0.6f, 1.0f, 1}, shield},
    {"field control", {0.7f, 0.7f, 1.0f, 1}, fieldRings},
    {"CARGO EXPANDER", {0.75f, 0.55f, 0.3f, 1}, crate},
    {"tractor beam", {1.0f, 1.0f, 1.0f, 1}, beam},
    {"buoy", {1.0f, 0.3f, 0.3f, 1}, beacon},
};

// The beam colours of the tractor-beam kinds, by the upgrade's value.
Rgba tractorColour(float value) {
    // Comparing floats with == works here because small whole numbers are held exactly. A value
    // such as 18.5 matches no case and gets white.
    if (value == 18) return {240 / 255.0f, 6 / 255.0f, 6 / 255.0f, 1};
    if (value == 19) return {200 / 255.0f, 200 / 255.0f, 0, 1};
    if (value == 20) return {60 / 255.0f, 60 / 255.0f, 250 / 255.0f, 1};
    return {1, 1, 1, 1};
}

// The space in each tail matters: " ii" does not match the end of "mk iii", whereas a bare "ii"
// would. The match is lower-case, and a name with neither ending counts as model 1.
int modelNumber(const std::string& name) {
    const auto ends = [&](const std::string& tail) {
        // The length check must come first: for a name shorter than the tail the unsigned
        // subtraction would wrap, and compare would throw.
        return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    return ends(" iii") ? 3 : ends(" ii") ? 2 : 1;
}

// Everything is painted on a plate of fixed size and scaled once at the end, so the symbols need
// not know the size of the wanted picture.
Picture upgradePicture(const AuthoredUpgrade& u, const data_manifest::Entry& e) {
    const DepartmentStyle* style = nullptr;
    // The search runs through the whole table, so if a department were listed twice the later row
    // would win. With no match the pointer stays null, and the picture falls back to grey and the
    // gear.
    for (const auto& s : kStyles)
        if (u.department == s.department) style = &s;
    Rgba hue = style ? style->hue : Rgba{0.8f, 0.8f, 0.8f, 1};
    if (u.department == "tractor beam") hue = tractorColour(u.value);

    Canvas plate(96, 96);
    plate.rect(6, 4, 84, 88, Rgba{0.12f, 0.13f, 0.16f, 1});
    plate.frame(6, 4, 84, 88, withAlpha(hue, 0.9f));
    plate.frame(8, 6, 80, 84, withAlpha(hue, 0.35f));
    // This faint wash goes on before the symbol, which would otherwise be tinted by it.
    plate.glow(kCx, kCy, 40, withAlpha(hue, 0.18f), 2.0f);
    (style ? style->symbol : gear)(plate, hue, u);
    const int pips = modelNumber(u.name);
    // The row of pips is centred on x 48 whatever their number: one sits at 48, two at 43 and 53,
    // three at 38, 48 and 58.
    for (int i = 0; i < pips; ++i) plate.disc(48 + (i - (pips - 1) / 2.0f) * 10, 82, 3, hue);

    Canvas out(e.width(), e.height());
    // Scaling by the shorter side keeps the plate square and wholly visible: a 192 x 96 picture
    // gets scale 1, with the plate in the middle.
    out.drawTransformed(plate, e.width() / 2.0f, e.height() / 2.0f, 0, std::min(e.width(), e.height()) / 96.0f);
    return out;
}

}  // namespace

void addUpgradeArt(PainterMap& painters) {
    // The painter runs later, so it captures its own copy of the upgrade instead of a reference to
    // the loop variable. Upgrades without an image are skipped, and if two name the same image,
    // the later one's painter replaces the earlier.
    for (const AuthoredUpgrade& u : authoredUpgrades())
        if (!u.image.empty()) painters[u.image] = [u](const auto& e) { return upgradePicture(u, e); };
}

}  // namespace artgen
