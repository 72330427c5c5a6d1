// How a station looks in space: its body, the docking lights that grow out along its heading, the numbered bays
// of its docking queue, two blinking chevrons far out on the docking axis; a destroyed station is a field of
// wreckage that looks the same every frame. The guns on its hull step and are drawn with it.
#include <algorithm>

#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/geometry.h"
#include "game/ships/player_ship.h"
#include "game/ships/sentry_guns.h"
#include "game/ships/station.h"
#include "game/universe/body.h"
#include "game/universe/junk.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

constexpr int32_t kLightsStay = 6000;  // ms the docking lights stay lit once no longer drawn
constexpr float kSideRowMax = 6, kSideRowGrowth = 0.02f;
constexpr float kCentreRowMax = 8, kCentreRowGrowth = 0.08f, kCentreRowLit = 6;
constexpr double kRedLightSpeed = 60;  // from this speed of the player the side lights turn red

// The wreck of a destroyed station: 29 pieces scattered by a fixed seed.
constexpr int32_t kWreckSeed = 123;

// A chevron with its tip at (x, y), its two strokes `length` pixels toward heading + 300 and heading + 60; the
// green stroke, then a white core whose alpha follows 1 / sin of the clock divided by `blink`.
void drawChevron(ScreenPoint tip, float heading, float length, int32_t blink) {
    const auto strokes = [&] {
        for (const float turn : {300.0f, 60.0f})
            platform::drawLine(tip.x, tip.y, tip.x + platform::cosDeg(heading + turn) * length,
                               tip.y + platform::sinDeg(heading + turn) * length);
    };
    platform::setLineWidth(4);
    platform::setColor(0, 255, 0);
    platform::setAlpha(1);
    strokes();
    platform::setLineWidth(2);
    platform::setColor(255, 255, 255);
    const double s = platform::sinDeg(platform::millisecs() / blink);
    platform::setAlpha(static_cast<float>(std::clamp(1.0 / s, 0.0, 1.0)));
    strokes();
    platform::setLineWidth(1);
}

}  // namespace

void station::drawWreck(float cameraX, float cameraY) const {
    const platform::RandomSequenceKept kept;
    platform::seedRandom(kWreckSeed);
    const platform::ImagePtr piece = junkImages.empty() ? nullptr : junkImages.front();
    for (int32_t i = 1; i <= 340; i += 12) {
        const int32_t frame = platform::Rand(1, 14);
        const double direction = platform::Rnd(360, 0);
        const int32_t distance = platform::Rand(120, 400);
        const auto scale = static_cast<float>(platform::Rnd(0.8, 1.4));
        const int32_t grey = platform::Rand(40, 200);
        platform::setScale(scale, scale);
        platform::setColor(grey, grey, grey);
        const ScreenPoint p = toScreen(x + platform::cosDeg(direction) * distance + cameraX,
                                       y + platform::sinDeg(direction) * distance + cameraY);
        if (piece) platform::drawImage(piece, p.x, p.y, frame);
    }
    resetDrawing();
}

void station::drawSideLights(int32_t now) {
    if (stationLightData[0] < kSideRowMax) stationLightData[0] += kSideRowGrowth;
    const auto glow = flarePicture(5);
    if (!glow) return;
    const bool red = yourShip && yourShip->vel >= kRedLightSpeed;
    const float spacing = static_cast<float>(28 * zoom);
    const auto lights = static_cast<int32_t>(stationLightData[0]);
    for (const float side : {-1.0f, 1.0f}) {
        const float startX = static_cast<float>(dx) + platform::cosDeg(angle + 90 * side) * 34;
        const float startY = static_cast<float>(dy) + platform::sinDeg(angle + 90 * side) * 34;
        const float outward = angle + 15 * side;
        for (int32_t i = 0; i < lights; ++i) {
            const float lx = startX + platform::cosDeg(outward) * spacing * static_cast<float>(i);
            const float ly = startY + platform::sinDeg(outward) * spacing * static_cast<float>(i);
            platform::setBlend(platform::kLightBlend);
            platform::setRotation(static_cast<float>(platform::sinDeg(now / 2.0)));
            platform::setAlpha(static_cast<float>(0.6 * platform::sinDeg(now / 30.0)));
            platform::setScale(static_cast<float>(0.07 * zoom), static_cast<float>(0.07 * zoom));
            if (red) platform::setColor(255, 0, 0);
            else platform::setColor(0, 255, 0);
            platform::drawImage(glow, lx, ly);
            platform::setRotation(0);
            platform::setAlpha(1);
            platform::setColor(0, 255, 0);
            platform::setScale(static_cast<float>(0.079 * zoom), static_cast<float>(0.07 * zoom));
            platform::drawImage(glow, lx, ly);
        }
    }
}

void station::drawCentreLights(int32_t now) {
    if (stationLightData[5] < kCentreRowMax) stationLightData[5] += kCentreRowGrowth;
    if (stationLightData[5] > kCentreRowLit) dockingLightsStayFor = now;
    const auto glow = flarePicture(5);
    if (!glow) return;
    const float spacing = static_cast<float>(38.7 * zoom);
    const auto z = static_cast<float>(zoom);
    platform::setBlend(platform::kLightBlend);
    platform::setColor(255, 255, 255);
    for (int32_t i = 0; i < static_cast<int32_t>(stationLightData[5]); ++i) {
        const float lx = static_cast<float>(dx) + platform::cosDeg(angle) * spacing * static_cast<float>(i);
        const float ly = static_cast<float>(dy) + platform::sinDeg(angle) * spacing * static_cast<float>(i);
        platform::setAlpha(0.1f);
        platform::setScale(0.09f * 3.4f * z, 0.07f * 3.4f * z);
        platform::drawImage(glow, lx, ly);
        platform::setAlpha(0.7f);
        platform::setScale(0.09f * z, 0.07f * z);
        platform::drawImage(glow, lx, ly);
    }
}

void station::drawQueueBays() const {
    const auto marker = flarePicture(4);
    const auto z = static_cast<float>(zoom);
    const float a = angle + DOCKING_QUEUE_ANGLE;
    for (std::size_t place = 1; place <= dockingListOfShips.size(); ++place) {
        const auto i = static_cast<int32_t>(place);
        const double out = DOCKING_QUEUE_DISTANCE + DOCKING_QUEUE_EXTRA_PER * static_cast<float>(i);
        const ScreenPoint bay = toScreen(x + platform::cosDeg(a) * out, y + platform::sinDeg(a) * out);
        platform::setBlend(platform::kLightBlend);
        platform::setColor(std::min(42 * i, 255), std::max(255 - 42 * i, 0), 0);
        platform::setAlpha(0.8f);
        platform::setScale(0.41f * z, 0.40f * z);
        if (marker) platform::drawImage(marker, bay.x, bay.y);
        platform::setBlend(platform::kAlphaBlend);
        platform::setAlpha(1);
        platform::setColor(255, 255, 255);
        platform::setScale(0.9f, 0.9f);
        const std::string number = platform::intToText(i);
        for (const float turn : {90.0f, 180.0f, 270.0f, 360.0f}) {
            platform::setRotation(turn);
            drawShadowText(number, bay.x + platform::cosDeg(turn) * 5, bay.y + platform::sinDeg(turn) * 5);
        }
        platform::setRotation(0);
    }
}

void station::Draw(float cameraX, float cameraY) {
    if (destroyed != 0) {
        drawWreck(cameraX, cameraY);
        return;
    }
    if (const auto here = sys.lock(); here && here->destroyed != 0) return;
    smallShip::Draw(cameraX, cameraY);
    const int32_t now = platform::millisecs();
    if (dockingLightsStayFor != 0 && platform::wrapSub(now, dockingLightsStayFor) > kLightsStay) resetDockingLights();
    if (active == 0) return;
    // The guns step here as well as in the world update: a gun of an active station steps twice a frame.
    for (const auto& gun : sentries.snapshot()) {
        gun->update();
        gun->Draw();
    }
    drawSideLights(now);
    drawCentreLights(now);
    drawQueueBays();
    drawChevron(toScreen(x + platform::cosDeg(angle) * 400, y + platform::sinDeg(angle) * 400), angle, 25, 5);
    drawChevron(toScreen(x + platform::cosDeg(angle) * 415, y + platform::sinDeg(angle) * 415), angle, 20, 4);
    resetDrawing();
}

}  // namespace game
