// Wormholes: the four holes and the start-up comets, the entry test and the drawing.
#include "game/universe/wormholes.h"

#include <array>

#include "game/base/diagnostics.h"
#include "game/base/draw_helpers.h"
#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "game/universe/universe_requests.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

namespace {

// Places the wormholes and comets and runs the holes from frame to frame. createWormholes turns
// the two tables into bodies of the universe, looking up each comet's system by name, so the
// systems must exist before it is called. From then on a hole's update watches for the player's
// ship and passes the destination to the wormholeTransit handler; the ship is not moved here, and
// lastWormholeTransit is only read. Draw turns the hole a step further each time it is called.
struct HoleRow {
    int32_t x, y, toX, toY;
};
// 1 and 2 lead to each other, as do 3 and 4; the ways back land beside the hole.
constexpr std::array<HoleRow, 4> kHoles = {{
    {-8986480, -8091139, 7625335, 4002527},
    {7625335, 4002527, -8983127, -8086157},
    {7609715, 4041574, 3232870, -9291691},
    {3232870, -9291691, 7610265, 4042124},
}};

// The system is given by name and resolved in createWormholes. A system may have several rows:
// waessda has three, at different distances from its sun.
struct CometRow {
    const char* system;
    int32_t distanceFromSun;
};
constexpr std::array<CometRow, 7> kComets = {{
    {"tibefa", 27600},
    {"kp-fq1", 73200},
    {"ackarce", 48000},
    {"waessda", 26400},
    {"waessda", 20400},
    {"waessda", 39600},
    {"leesti", 14400},
}};

constexpr int32_t kTransitPause = 7000;  // ms after a transit before a hole takes the ship again

}  // namespace

// Each call adds a full new set of holes and comets without removing earlier ones, so it belongs
// once after the bodies have been emptied.
int createWormholes() {
    for (const HoleRow& row : kHoles) {
        auto hole = std::make_shared<wormHole>();
        hole->x = row.x;
        hole->y = row.y;
        hole->angle = platform::Rnd(0, 360);
        hole->destinationX = row.toX;
        hole->destinationY = row.toY;
        // Draw multiplies the size of the glows by this; the two copies of the hole itself do not
        // use it.
        hole->sx = 2;
        universe->addBody(hole);
    }
    for (const CometRow& row : kComets) {
        auto c = std::make_shared<comet>();
        c->angle = platform::Rnd(0, 360);
        c->distanceFromSun = row.distanceFromSun;
        c->sys = getSystemFromName(row.system);
        universe->addBody(c);
    }
    debugLog("Created wormholes...");
    return 0;
}

void wormHole::update(const PlayerView& player) {
    body::update(player);
    // A coarse test on grid positions comes first, so the exact distance is worked out only for a
    // ship nearby. The player's fields are not read when there is no player.
    if (!player.present || getDistance(gridX, gridY, player.gridx, player.gridy) >= 4) return;
    const int32_t d = platform::toInt(getDistance(x, y, player.x, player.y));
    if (d >= 50) return;
    // The first hole leads exactly onto the second, so a ship put there would be within reach at
    // once and be sent on again without this pause. At 7000 ms the hole still refuses; at 7001 it
    // takes the ship. A stored time of 0 skips the test.
    if (lastWormholeTransit != 0 && platform::wrapSub(platform::millisecs(), lastWormholeTransit) <= kTransitPause) return;
    if (universeRequests.wormholeTransit) universeRequests.wormholeTransit(destinationX, destinationY);
}

void wormHole::Draw(float, float, const PlayerView&) {
    const KeepDrawState kept;
    // The turn goes by calls, not by time: 30 degrees for each Draw, a full circle after twelve.
    angle += 30;
    const float scaleX = static_cast<float>(0.8 * zoom), scaleY = static_cast<float>(0.86 * zoom);
    platform::setBlend(platform::kAlphaBlend);
    platform::setRotation(static_cast<float>(angle - 90));
    platform::setColor(255, 255, 255);
    platform::setScale(scaleX, scaleY);
    platform::setAlpha(0.8f);
    platform::drawImage(wormholeImages[0], drawX, drawY);
    platform::setAlpha(1);
    // The negated angle makes this copy turn the other way: as angle goes from 30 to 60, the first
    // copy goes from -60 to -30 and this one from -120 to -150.
    platform::setRotation(static_cast<float>(-angle - 90));
    platform::setBlend(platform::kLightBlend);
    platform::drawImage(wormholeImages[0], drawX, drawY);

    // Draws one glow with whatever rotation and blend are set at the time, which is why the calls
    // below are mixed with setRotation. With sx at 2 and zoom at 1, a scale of 5.5 is drawn at 11.
    const auto glow = [this](float alpha, float scale, int32_t flare) {
        platform::setAlpha(alpha);
        const auto zoomed = static_cast<float>(sx * scale * zoom);
        platform::setScale(zoomed, zoomed);
        platform::drawImage(flarePicture(flare), drawX, drawY);
    };
    glow(0.3f, 5.5f, 4);
    platform::setRotation(static_cast<float>(-angle));
    glow(0.2f, 1.3f, 5);
    platform::setRotation(0);
    glow(0.8f, 7.3f, 3);
    glow(0.4f, 12.3f, 5);
    platform::setBlend(platform::kAlphaBlend);
    platform::setAlpha(1);
    platform::setScale(1, 1);
}

}  // namespace game
