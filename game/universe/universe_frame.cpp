// The galaxy's frame: the per-frame update of dust layers, systems and bodies, and the drawing of the space
// behind the ships (cross-faded backgrounds, star layers, dust layers, bodies); the bodies' drawing order; the
// star layers and galaxy dust clouds.
#include <cstdint>
#include <iterator>

#include "game/base/diagnostics.h"
#include "game/base/draw_helpers.h"
#include "game/base/geometry.h"
#include "game/base/settings.h"
#include "game/universe/background_star.h"
#include "game/universe/body.h"
#include "game/universe/lightning.h"
#include "game/universe/nebulae.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

using platform::Rand;
using platform::Rnd;

namespace {

// The colours of the distant stars, drawn with equal chance: blue three times as often as each other colour.
struct StarColour {
    int32_t r, g, b;
};
constexpr StarColour kStarColours[] = {{109, 207, 246}, {109, 207, 246}, {109, 207, 246}, {177, 233, 255},
                                       {255, 251, 137}, {246, 159, 56},  {219, 0, 0}};
// Counted from the table, so a colour added there joins the draw in initStars without another
// change.
constexpr int32_t kStarColourCount = static_cast<int32_t>(std::size(kStarColours));

// Puts l before r when compare gives a negative number. Bodies that compare as equal have no order
// of their own here, so keeping them in insertion order is left to the list's sort.
void sortBodies(platform::ObjectList<body>& bodies) {
    bodies.sort([](const body& l, const body& r) { return l.compare(r) < 0; });
}

}  // namespace

// The new body goes to the end before the sort, which is what places it after the bodies of equal
// depth. The whole list is sorted on each call.
void Tuniverse::addBody(std::shared_ptr<body> b) {
    bodies.add(std::move(b));
    sortBodies(bodies);
}

void Tuniverse::removeBody(const std::shared_ptr<body>& b) {
    bodies.remove(b);
    sortBodies(bodies);
}

int32_t Tuniverse::update(const PlayerView& player) {
    const int32_t start = platform::millisecs();
    // Uses the same threshold as Draw does for closeDust and dustLayer_close, so those two layers
    // stand still while they are not shown.
    if (lightningLevel > 0.01f) {
        for (const auto& cloud : closeDust) cloud->update(player);
        for (const auto& cloud : dustLayer_close) cloud->update(player);
        for (const auto& cloud : dustLayer_near) cloud->update(player);
    }
    for (const auto& cloud : nebulaCloudList) cloud->update();
    for (const auto& s : systems.snapshot()) s->update();  // an update may re-sort the systems
    for (const auto& b : bodies.snapshot()) b->update(player);  // a buoy may leave, a wormhole may load a system
    // For example, a start of 2147483640 and an end of -2147483640 give 16 ms, where a plain
    // subtraction would overflow.
    return platform::wrapSub(platform::millisecs(), start);  // the counter may wrap between the two readings
}

// Paints from back to front, so the order of the calls decides what covers what: backgrounds,
// distant stars, the first two dust layers, bodies, the other stars, near dust and then the
// nebulas.
int32_t Tuniverse::Draw(const PlayerView& player) {
    // These offsets stand in while there is no player. With one, the background shifts a pixel for
    // every 16000 units: a player at x 800000 gives an offset of 50.
    float offsetX = 800, offsetY = 200;
    if (player.present) {
        offsetX = static_cast<float>(player.x / 16000);
        offsetY = static_cast<float>(player.y / 16000);
    }
    platform::setScale(2, 2);
    // The cross-fade: the new picture eases towards an alpha of 0.2 while the old one eases
    // towards 0 and is skipped once it is down to 0.01.
    newBackgroundAlpha = easeValue(newBackgroundAlpha, 0.2f, 260, -1);
    oldBackgroundAlpha = easeValue(oldBackgroundAlpha, 0, 260, -1);
    if (oldBackgroundAlpha > 0.01f) {
        platform::setAlpha(oldBackgroundAlpha);
        tileImageOverViewport(backgroundImages[static_cast<std::size_t>(oldBackgroundIndex)], -offsetX, -offsetY, 0);
    }
    platform::setAlpha(newBackgroundAlpha);
    tileImageOverViewport(backgroundImages[static_cast<std::size_t>(newBackgroundIndex)], -offsetX, -offsetY, 0);

    platform::setAlpha(1);
    platform::setScale(1, 1);
    platform::setRotation(0);
    updateCloseStars(1, player);
    if (lightningLevel > 0.01f) {
        if (settingsInts[kSettingClouds])
            for (const auto& cloud : closeDust) cloud->Draw(1, lightningLevel, player);
        // Called between the two layers, so that anything it draws lies over closeDust and under
        // dustLayer_close. It does not depend on the cloud setting, which only hides the dust.
        updateLightning();
        if (settingsInts[kSettingClouds])
            for (const auto& cloud : dustLayer_close) cloud->Draw(1, lightningLevel, player);
    }
    platform::setAlpha(1);
    platform::setBlend(platform::kAlphaBlend);
    // The list is already sorted with larger depth first, so nearer bodies paint over farther
    // ones. It is walked directly, not through a snapshot as in update, so a body's Draw must not
    // add or remove bodies.
    for (const auto& b : bodies) b->Draw(1, 1, player);
    updateStars(1, player);
    if (settingsInts[kSettingClouds])
        for (const auto& cloud : dustLayer_near) cloud->Draw(1, lightningLevel, player);
    updateNebulas(0, player);
    // The clouds leave their own scale, rotation and colour; what is drawn next starts from the usual state.
    platform::setBlend(platform::kAlphaBlend);
    platform::setAlpha(1);
    platform::setColor(255, 255, 255);
    platform::setRotation(0);
    platform::setScale(1, 1);
    return 0;
}

void Tuniverse::initStars() {
    // Drops the earlier stars, so that a second call does not leave two sets.
    destroyStars();
    starList = std::make_shared<platform::ObjectList<star>>();
    distantStars = std::make_shared<platform::ObjectList<star>>();
    for (int i = 0; i < 161; ++i) starList->add(std::make_shared<star>());
    for (int i = 0; i < 161; ++i) {
        auto s = std::make_shared<star>();
        s->background = 1;
        // The colour is drawn before the alpha for each star; the stars of starList above keep the
        // values their constructor gives them.
        const StarColour& colour = kStarColours[Rand(0, kStarColourCount - 1)];
        s->cr = colour.r;
        s->cg = colour.g;
        s->cb = colour.b;
        s->depth = 0.0001f;
        s->a = static_cast<float>(Rnd(0.9, 1));
        distantStars->add(s);
    }
}

void Tuniverse::destroyStars() {
    // initStars makes both lists together, so testing one of them is enough.
    if (!starList) return;
    starList.reset();
    distantStars.reset();
}

// Works on distantStars, which Draw paints straight after the backgrounds and so behind the
// bodies; updateStars handles starList, painted over them. Each star is moved and drawn in one
// pass, so calling this twice in a frame also moves the stars twice.
void Tuniverse::updateCloseStars(float f, const PlayerView& player) {
    if (!distantStars) return;
    for (const auto& s : *distantStars) {
        s->update(f, player);
        s->Draw();
    }
}

void Tuniverse::updateStars(float f, const PlayerView& player) {
    if (!starList) return;
    for (const auto& s : *starList) {
        s->update(f, player);
        s->Draw();
    }
}

void Tuniverse::clearDustCloud() {
    // The clouds are collected first because removeBody changes and re-sorts the list that the
    // loop is walking.
    std::vector<std::shared_ptr<body>> clouds;
    for (const auto& b : bodies)
        if (std::dynamic_pointer_cast<spaceDust>(b)) clouds.push_back(b);
    for (const auto& cloud : clouds) removeBody(cloud);
}

void Tuniverse::createDustCloud(int32_t x, int32_t y, int32_t radius, int32_t count, int32_t r, int32_t g,
                                int32_t b, int32_t brightness) {
    debugLog("creating dust cloud");
    // The clouds of an earlier call go first, so the new ones replace them; with a count of 0 the
    // call just clears.
    clearDustCloud();
    for (int32_t i = 0; i < count; ++i) {
        // An even draw of the distance crowds the clouds towards the centre: with a radius of
        // 1000, about half of them fall within 500, which is a quarter of the area. An angle of 0
        // and a distance of 100 give the point (x + 100, y).
        const double angle = Rnd(0, 360), distance = Rnd(0, radius);
        const auto alpha = static_cast<float>(Rnd(0.6, 0.8));
        // One factor for all three channels brightens the cloud without changing its hue: (20, 10,
        // 5) with k = 3 becomes (60, 30, 15).
        const int32_t k = Rand(1, brightness);
        const auto scale = static_cast<float>(Rnd(5, 16));
        const auto rotation = static_cast<float>(Rnd(0, 360));
        spaceDust::createSpaceDust(platform::toInt(x + platform::cosDeg(angle) * distance),
                                   platform::toInt(y + platform::sinDeg(angle) * distance), alpha, scale, r * k,
                                   g * k, b * k, rotation);
    }
}

}  // namespace game
