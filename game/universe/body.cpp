// Bodies moving and drawing themselves: the shared screen test and picture drawing, planets on their orbits
// with cloud layers, suns with their flares, comets wandering between systems, dust clouds, region labels.
#include "game/universe/body.h"

#include <cmath>

#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/base/settings.h"
#include "game/universe/factions.h"
#include "game/universe/particles.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "game/universe/universe_requests.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

using platform::cosDeg;
using platform::Rand;
using platform::Rnd;
using platform::sinDeg;

namespace {

// The picture of a table entry; null for an index outside the table.
template <std::size_t N>
platform::ImagePtr pictureAt(const std::array<platform::ImagePtr, N>& table, int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? table[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

// Null stands both for a universe not yet made and for an index outside the table, so a caller
// needs only one test.
platform::ImagePtr planetPicture(int32_t index) {
    return universe ? pictureAt(universe->planetImages, index) : nullptr;
}
platform::ImagePtr flarePicture(int32_t index) { return universe ? pictureAt(universe->sunFlares, index) : nullptr; }
platform::ImagePtr dustPicture(int32_t index) { return universe ? pictureAt(universe->dust, index) : nullptr; }

namespace {

void setScaleBoth(double s) { platform::setScale(static_cast<float>(s), static_cast<float>(s)); }

}  // namespace

void body::update(const PlayerView&) {
    gridX = worldToMap(platform::toInt(x));
    gridY = worldToMap(platform::toInt(y));
    // The screen position is taken before the velocity is added, so a body is drawn where it stood
    // at the start of the update. Types that set x and y after calling this show the new place one
    // update later.
    drawX = static_cast<float>(x * zoom - getScreenOriginX());
    drawY = static_cast<float>(y * zoom - getScreenOriginY());
    x += vx;
    y += vy;
}

int32_t body::onScreenBy(int32_t margin) const { return isOnScreen(drawX, drawY, static_cast<float>(margin)); }

void body::Draw(float, float, const PlayerView& player) {
    if (!onScreen()) return;
    // The destroyed-system test and the 1000 margin apply only while there is a player; otherwise
    // onScreen alone decides.
    if (player.present) {
        if (player.sys && player.sys->destroyed) return;
        if (!onScreenBy(1000)) return;
    }
    const auto picture = planetPicture(image);
    if (!picture) return;
    const KeepDrawState kept;
    platform::setBlend(platform::kAlphaBlend);
    platform::setRotation(static_cast<float>(angle - 90));
    platform::setColor(255, 255, 255);
    setScaleBoth(sx * zoom);
    platform::setAlpha(a);
    platform::drawImage(picture, drawX, drawY);
}

// The orbit position replaces whatever body::update added from the velocity. At angle 90 and
// radius 5000 the planet stands at the parent's x and 5000 beyond its y. Once the parent is gone,
// the planet only drifts by its velocity.
void planet::update(const PlayerView& player) {
    body::update(player);
    if (const auto centre = parent.lock()) {
        x = centre->x + cosDeg(angle) * orbitRadius;
        y = centre->y + sinDeg(angle) * orbitRadius;
    }
    // Draw uses this value as the rotation of the cloud layer, so it is an angle that grows by
    // 0.003 degrees per update; the orbit does not depend on it.
    orbitAngleSpeed += 0.003f;
}

void planet::Draw(float, float, const PlayerView&) {
    if (!onScreen()) return;
    const double s = sx * 0.09;
    const KeepDrawState kept;
    // A missing picture skips only the disc; the clouds below are still drawn.
    if (const auto picture = planetPicture(image)) {
        platform::setBlend(platform::kAlphaBlend);
        platform::setRotation(static_cast<float>(angle - 90));
        platform::setColor(255, 255, 255);
        setScaleBoth(s * zoom);
        platform::setAlpha(a);
        platform::drawImage(picture, drawX, drawY);
    }
    if (settingsInts[kSettingPlanetClouds]) {
        platform::setAlpha(0.08f);
        platform::setBlend(platform::kLightBlend);
        platform::setRotation(orbitAngleSpeed);
        // Slightly smaller than the scale of the disc, and turned separately from it, so the
        // clouds slide over the surface.
        setScaleBoth(s * 0.97 * zoom);
        platform::drawImage(universe ? universe->cloudImage : nullptr, drawX, drawY);
    }
}

int32_t planet::hasOrbiters() const { return stats && !stats->empty() ? 1 : 0; }

std::shared_ptr<station> planet::getRandomOrbitingStation() const {
    // An empty or null list must be caught here, as the draw below would otherwise have no valid
    // index to pick from.
    if (!hasOrbiters()) return nullptr;
    return (*stats)[static_cast<std::size_t>(Rand(0, static_cast<int32_t>(stats->size()) - 1))];
}

// Fills slots from 1 upwards and leaves slot 0 unused. A roll of 5 puts random pictures in slots 1
// to 5, then raises the count to 6 and gives slot 6 picture 1, which Draw keeps for the glare. The
// array therefore needs at least 8 elements.
void sun::loadFlares() {
    actual_flares = Rand(4, 6);
    for (int32_t i = 1; i <= actual_flares; ++i) flare[static_cast<std::size_t>(i)] = Rand(1, 7);
    actual_flares += 1;
    flare[static_cast<std::size_t>(actual_flares)] = 1;
}

void sun::Draw(float, float, const PlayerView&) {
    double size = 380;
    // The name is compared in lower case, so its capitals do not matter. Once that system is
    // destroyed, its sun is drawn more than ten times larger.
    if (platform::lower(name) == "daphice") {
        const auto home = getSystemFromName(name);
        if (home && home->destroyed) size = 4000;
    }
    const double z = zoom * 0.01;
    const KeepDrawState kept;
    // Stops one short of the count, because the last slot belongs to the glare. Each flare is
    // wider than the one before: at size 380, the first has scale 22.8 x zoom and the fifth 68.4 x
    // zoom.
    for (int32_t i = 1; i <= actual_flares - 1; ++i) {
        platform::setColor(r, g, b);
        setScaleBoth(size * (3 * i + 3) * z);
        platform::setBlend(platform::kLightBlend);
        platform::setAlpha(0.99f);
        platform::drawImage(flarePicture(flare[static_cast<std::size_t>(i)]), drawX, drawY);
    }
    // The glare has no colour or blend of its own and takes both from the flare loop. With no
    // flares loaded there is no slot to read.
    if (settingsInts[kSettingSunGlare] && actual_flares > 0) {
        setScaleBoth(size * 144 * z);
        platform::setAlpha(1);
        platform::drawImage(flarePicture(flare[static_cast<std::size_t>(actual_flares)]), drawX, drawY);
    }
}

void comet::update(const PlayerView& player) {
    body::update(player);
    // Converting back to a whole number makes the loss a full unit per update: 3000 - 0.7 = 2999.3
    // becomes 2999.
    distanceFromSun = platform::toInt(distanceFromSun - 0.7);
    angle += 0.00008;
    if (distanceFromSun < 2400) {
        // A comet that has come this close starts again at a new system, angle and distance.
        // Without a request handler it gets no system, and the method returns below until a later
        // pass finds one.
        sys = universeRequests.cometDestination ? universeRequests.cometDestination() : nullptr;
        angle = Rnd(0, 360);
        distanceFromSun = platform::toInt(kUnitsPerAu * Rnd(1, 2.3));
    }
    const auto home = sys.lock();
    // Distance and angle advance wherever the player is, but the position is worked out only in
    // the player's system, so a comet is already under way when the player arrives.
    if (!home || !player.present || home != player.sys) return;
    x = home->x + cosDeg(angle) * distanceFromSun;
    y = home->y + sinDeg(angle) * distanceFromSun;
    if (!onScreen()) return;
    sunAngle = platform::toInt(getAngle(x, y, home->x, home->y) - 90);
    // About one update in 18 on screen sheds a fragment, sent off along angle - 60, the direction
    // in which Draw lays the first tail.
    if (Rand(1, 18) == 1) {
        const auto fragment = cometFragments::create1(platform::toInt(x), platform::toInt(y));
        fragment->xvel = cosDeg(angle - 60) * 0.7;
        fragment->yvel = sinDeg(angle - 60) * 0.7;
    }
}

void comet::Draw(float, float, const PlayerView& player) {
    if (!onScreen() || !player.present) return;
    const KeepDrawState kept;
    platform::setBlend(platform::kAlphaBlend);
    // Zero means not chosen yet. The roll can give 0 again, so such an entry is rolled anew at
    // each draw until it gets another picture, and then keeps it.
    for (auto& tail : tails)
        if (tail == 0) tail = Rand(0, 9);
    for (std::size_t i = 0; i < debris.size(); ++i) {
        // As with the tails, a piece of kind 0 gets a new place and spin at the next draw, and
        // settles once its kind comes up 1.
        if (debris[i] != 0) continue;
        debris[i] = Rand(0, 1);
        debrisA[i] = static_cast<float>(Rnd(0, 360));
        debrisA1[i] = static_cast<float>(Rnd(0, 180));
        debrisD[i] = static_cast<float>(Rnd(5, 16));
        debrisS[i] = static_cast<float>(Rnd(0.001, 0.06));
    }
    const auto blob = blobImages[0];
    // Twenty puffs 15 pixels apart, fading from alpha 1 to 0.05 at 285 pixels, each over a faint,
    // much larger glow. Both tail loops index tails up to 19, so it needs at least 20 entries.
    for (int i = 0; i < 20; ++i) {
        const double b = 15.0 * i;
        const auto px = static_cast<float>(drawX + cosDeg(angle - 60) * b);
        const auto py = static_cast<float>(drawY + sinDeg(angle - 60) * b);
        platform::setRotation(static_cast<float>(angle - 10 * i));
        platform::setScale(0.5f, 0.5f);
        platform::setAlpha(1 - 0.05f * static_cast<float>(i));
        platform::drawImage(dustPicture(tails[static_cast<std::size_t>(i)]), px, py);
        platform::setScale(0.5f * 6.3f, 0.5f * 6.3f);
        platform::setAlpha(0.08f);
        platform::drawImage(blob, px, py);
    }
    // The second tail follows sunAngle from update, reusing the same pictures but fainter: alpha
    // 0.3 at the comet, 0.015 at 380 pixels.
    for (int i = 0; i < 20; ++i) {
        const double d = 20.0 * i;
        platform::setRotation(static_cast<float>(angle - 10 * i));
        platform::setScale(0.5f, 0.5f);
        platform::setAlpha(0.3f - 0.015f * static_cast<float>(i));
        platform::drawImage(dustPicture(tails[static_cast<std::size_t>(i)]),
                            static_cast<float>(drawX + cosDeg(sunAngle) * d),
                            static_cast<float>(drawY + sinDeg(sunAngle) * d));
    }
    for (std::size_t i = 0; i < debris.size(); ++i) {
        // Each piece turns on itself at its own rate, while its direction and distance from the
        // comet, 5 to 16 pixels, stay fixed.
        debrisA[i] += debrisS[i];
        platform::setAlpha(1);
        platform::setRotation(debrisA[i]);
        setScaleBoth(0.08 * zoom);
        // The piece's kind (0 or 1) chooses its asteroid picture.
        platform::drawImage(asteroidParticleImages[static_cast<std::size_t>(debris[i] == 1 ? 1 : 0)],
                            static_cast<float>(drawX + cosDeg(debrisA1[i]) * debrisD[i]),
                            static_cast<float>(drawY + sinDeg(debrisA1[i]) * debrisD[i]));
    }
    platform::setRotation(static_cast<float>(angle + 27));
    platform::setColor(255, 255, 255);
    setScaleBoth(0.4 * zoom);
    platform::setAlpha(1);
    // The rock comes after the tails and debris so that it covers them; the last blob lays a faint
    // halo over it.
    platform::drawImage(asteroidParticleImages[0], drawX, drawY, 0);
    setScaleBoth(4 * zoom);
    platform::setAlpha(0.2f);
    platform::drawImage(blob, drawX, drawY);
}

// Unlike createSpaceDust, this does not add the cloud to the universe, so the caller must keep the
// returned pointer. A value of 1 makes it screen dust, which update and Draw treat separately.
std::shared_ptr<spaceDust> spaceDust::createSpaceDust2(int32_t x, int32_t y, float alpha, float scale,
                                                       int32_t value, float depthFactor) {
    auto cloud = std::make_shared<spaceDust>();
    cloud->z = Rand(-4, 4);
    cloud->x = x;
    cloud->y = y;
    cloud->a = alpha;
    cloud->setColour(105, 105, 105);
    cloud->sx = scale;
    cloud->ji = platform::toInt(Rnd(1, 9));
    cloud->angle = Rnd(0, 360);
    cloud->value = value;
    cloud->depth = static_cast<float>(Rnd(0.08, 0.1)) * depthFactor;
    // The margin captureToScreen keeps around the screen, larger for larger clouds: scale 2 gives
    // 200 pixels.
    cloud->mode_d = platform::toInt(100 * scale);
    return cloud;
}

std::shared_ptr<spaceDust> spaceDust::createSpaceDust(int32_t x, int32_t y, float alpha, float scale, int32_t r,
                                                      int32_t g, int32_t b, float rotation) {
    auto cloud = std::make_shared<spaceDust>();
    cloud->z = Rand(-4, 4);
    cloud->x = x;
    cloud->y = y;
    cloud->a = alpha;
    cloud->sx = scale;
    cloud->setColour(r, g, b);
    cloud->ji = Rand(0, 9);
    cloud->angle = rotation;
    // Before the universe exists the cloud is only returned, not registered.
    if (universe) universe->addBody(cloud);
    return cloud;
}

void spaceDust::update(const PlayerView& player) {
    // For screen dust x and y are pixels, not galaxy positions: the cloud moves with the camera's
    // scroll times its depth and ignores zoom.
    if (value == 1) {
        vx = scrollVX;
        vy = scrollVY;
        drawX = static_cast<float>(x);
        drawY = static_cast<float>(y);
        x += vx * depth;
        y += vy * depth;
        captureToScreen();
    } else {
        body::update(player);
    }
    angle += 0.01;
}

void spaceDust::captureToScreen() {
    const int32_t m = mode_d, w = platform::graphicsWidth(), h = platform::graphicsHeight();
    // The limit lies 10 pixels beyond the re-entry point, so a wrapped cloud does not jump back at
    // once. With a margin of 200 on a width of 800, passing 1010 puts it at -200, still inside the
    // left limit of -210.
    if (x > w + m + 10) {
        x = -m;
        y = Rand(-m, h + m);
    }
    if (x < -m - 10) {
        x = w + m;
        y = Rand(-m, h + m);
    }
    if (y > h + m + 10) {
        y = -m;
        x = Rand(-m, w + m);
    }
    if (y < -m - 10) {
        y = h + m;
        x = Rand(-m, w + m);
    }
}

void spaceDust::Draw(float scale, float alphaFactor, const PlayerView&) {
    const auto picture = dustPicture(ji);
    // Only screen dust uses the caller's scale and alpha factor; other clouds are drawn with their
    // own values.
    if (value == 1) {
        platform::setBlend(platform::kAlphaBlend);
        platform::setRotation(static_cast<float>(angle - 90));
        platform::setColor(r, g, b);
        platform::setScale(sx * scale, sx * scale);
        platform::setAlpha(a * alphaFactor);
        platform::drawImage(picture, drawX, drawY);
        return;
    }
    // A cloud without a picture shows as a small white square instead of vanishing.
    if (!picture) {
        platform::setColor(255, 255, 255);
        platform::drawRect(drawX, drawY, 5, 5);
        return;
    }
    platform::setBlend(platform::kAlphaBlend);
    platform::setRotation(static_cast<float>(angle - 90));
    platform::setColor(r, g, b);
    platform::setScale(sx, sx);
    platform::setAlpha(a);
    platform::drawImage(picture, drawX, drawY);
}

void regionLabel::Draw() {
    a = easeValue(a, a2, 8, -1);
    platform::setColor(255, 255, 255);
    platform::setAlpha(a);
    // Changed to capitals before measuring, because the centring below needs the width of the text
    // as drawn.
    const std::string shown = platform::upper(txt);
    // The y coordinate is meant for a screen 600 high and moves by half the difference, keeping
    // its distance from the middle: at a height of 768 the label is drawn 84 lower.
    drawShadowText(shown, static_cast<float>(x) - platform::textWidth(shown) / 2.0f,
                   static_cast<float>(y) - (600 - platform::graphicsHeight()) / 2.0f);
}

}  // namespace game
