// Developer aids: the rolling graphs and the ship list panel.
#include "game/app/developer_aids.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>

#include "game/base/draw_text.h"
#include "game/base/session.h"
#include "game/ships/ship_lists.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/station.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/text.h"

namespace game {

namespace {

// Draws diagnostic overlays on top of the game and reads the heap size that one of them plots.
// drawMemPoints both samples and draws, using clocks and samples kept in its memPointHolder, so a
// graph moves on only while it is being drawn. drawShipListPanel walks currentShips and then
// specialShips2, passing each ship to drawShipRow, which asks shipKindLabel for the kind. Colour,
// alpha, scale and rotation are state shared with all other drawing, so the graph and the panel
// finish by setting the colour back to white.
constexpr int32_t kDeltaWindowMs = 3000;

}  // namespace

void memPointHolder::drawMemPoints(float x, float y, float width, float height, double value, int32_t points) {
    platform::setBlend(platform::kAlphaBlend);
    platform::setColor(0, 0, 0);
    platform::setAlpha(0.2f);
    platform::drawRect(x, y, width, height);
    platform::setColor(255, 255, 255);
    platform::setAlpha(0.8f);
    platform::drawRect(x, y, width, 1);
    platform::drawRect(x, y, 1, height);

    // Only the graph named "fps" shows its plain value; any other is taken as bytes and cut to
    // five characters, so 123456789 is about 117.74 MB and reads 117.7.
    const std::string shown = name == "fps" ? platform::intToText(static_cast<int64_t>(value))
                                            : platform::left(platform::doubleToText(value / 1024 / 1024), 5);
    drawShadowText(shown, x, y - 28);
    // The delta is the earlier value minus the later one, so growth is negative: memory that rises
    // or stands still shows red, and a fall of 1 or more shows green.
    if (memPointsDeltaInLastSecond < 1) platform::setColor(255, 0, 0);
    else platform::setColor(0, 255, 0);
    drawShadowText("DELTA: " + platform::intToText(memPointsDeltaInLastSecond), x, y - 14);

    const int32_t now = platform::millisecs();
    const auto sample = static_cast<int64_t>(value);
    if (platform::wrapSub(now, showInfoStart) > setUpdateTime) {
        memPoints.push_back(sample);
        while (memPoints.size() > static_cast<size_t>(std::max(points, 0))) memPoints.pop_front();
        showInfoStart = now;
    }
    // With points at 0 or less the trimming above empties the deque, and the step below divides by
    // its size.
    if (!memPoints.empty()) {
        if (platform::wrapSub(now, memPointsDeltaInLastSecondStart) > kDeltaWindowMs) {
            memPointsDeltaInLastSecond = memPointsDeltaInLastSecondD - sample;
            memPointsDeltaInLastSecondD = sample;
            memPointsDeltaInLastSecondStart = now;
        }
        // The scale jumps to twice a sample as soon as that sample exceeds half of it: 60 sets
        // 120, and 61 then sets 122. The line therefore stays in the lower half of the box.
        for (const int64_t s : memPoints)
            if (static_cast<float>(s) > memPointsUpdateMax / 2) memPointsUpdateMax = 2 * static_cast<float>(s);

        // A graph of samples that are all 0 (or below) has no scale yet: its line runs along the bottom.
        const auto share = [&](int64_t s) {
            return memPointsUpdateMax > 0 ? std::max(static_cast<float>(s), 0.0f) / memPointsUpdateMax : 0.0f;
        };
        const float step = width / static_cast<float>(memPoints.size());
        float offset = 0, lastX = x, lastY = y;
        platform::setAlpha(1);
        for (const int64_t s : memPoints) {
            const float pointX = x + offset, pointY = y + height - height * share(s);
            // With that scale the share reaches one half at most, so the highest sample is an even
            // mix of red and green, 127 each.
            const float redShare = 255 * share(s);
            platform::setColor(static_cast<int>(redShare), static_cast<int>(255 - redShare), 0);
            platform::drawLine(lastX, lastY, pointX, pointY);
            lastX = pointX, lastY = pointY;
            offset += step;
        }
    }
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
}

namespace {

constexpr float kColumnX[] = {0, 100, 150, 200, 260, 300};  // name, type, docked, distance, generated, picture

// The ship's kind as the list shows it.
const char* shipKindLabel(const smallShip& ship) {
    // dynamic_cast also matches derived classes and the first hit wins, so a class must be tested
    // before any base of it.
    if (dynamic_cast<const station*>(&ship)) return "STATION";
    if (dynamic_cast<const cargoCarrier*>(&ship)) return "CARGO";
    if (dynamic_cast<const pirate*>(&ship)) return "PIRATE";
    if (dynamic_cast<const playerControlled*>(&ship)) return "PLAYER";
    if (dynamic_cast<const police*>(&ship)) return "POLICE";
    return "";
}

void drawColumnHeads(float x, float y) {
    const char* heads[] = {"NAME:", "TYPE:", "DOCKED:", "DISTANCE:", "GEN:", "IMAGE:"};
    for (size_t i = 0; i < std::size(heads); ++i) platform::drawText(heads[i], x + kColumnX[i], y);
}

// One row: the ship's figures and its picture, `size` pixels square, turned to its heading.
void drawShipRow(const smallShip& ship, float x, float y, float size) {
    // Five cells fill the first five columns and the picture takes kColumnX[5], so a new column
    // means changing both and the heads.
    const std::string cells[] = {ship.name, shipKindLabel(ship), platform::intToText(ship.docked),
                                 platform::intToText(ship.distanceToPlayer), platform::intToText(ship.beenGenerated)};
    for (size_t i = 0; i < std::size(cells); ++i) platform::drawText(cells[i], x + kColumnX[i], y);
    const float rotation = platform::currentDrawState().rotation;
    platform::setRotation(ship.angle + 90);
    platform::drawImageRect(ship.image, x + kColumnX[5], y, size, size);
    platform::setRotation(rotation);
}

}  // namespace

void drawShipListPanel(float x, float y, float /*width*/, float /*height*/) {
    if (showShipList == 0) return;
    platform::drawText("List -> CurrentShips:", x, y);
    drawColumnHeads(x, y + 12);
    float rowY = y + 24;
    for (const auto& ship : currentShips) {
        if (dynamic_cast<const station*>(ship.get())) platform::setColor(0, 255, 0);
        else platform::setColor(255, 255, 255);
        drawShipRow(*ship, x, rowY, 25);
        rowY += 27;
    }
    platform::setColor(255, 255, 255);

    const float listX = x + 400;
    platform::drawText("List -> specialShips2: (" + platform::intToText(static_cast<int64_t>(specialShips2.size())) + ")",
                       listX, y);
    drawColumnHeads(listX, y + 12);
    // Null when there is no player ship or its system is gone; every station below then shows red.
    const auto here = yourShip ? yourShip->sys.lock() : nullptr;
    platform::setScale(0.6f, 0.6f);
    rowY = y + 24;
    int32_t number = 1;
    for (const auto& ship : specialShips2) {
        if (!dynamic_cast<const station*>(ship.get())) platform::setColor(255, 255, 255);
        else if (here && ship->sys.lock() == here) platform::setColor(0, 255, 0);
        else platform::setColor(255, 0, 0);
        platform::drawText(platform::intToText(number++), x + 380, rowY);
        drawShipRow(*ship, listX, rowY, 6);
        rowY += 5;
    }
    platform::setScale(1, 1);
    platform::setColor(255, 255, 255);
}

// mallinfo2 reports size_t figures, where the older mallinfo has int fields that wrap on large
// heaps.
int64_t allocatedMemoryBytes() { return static_cast<int64_t>(mallinfo2().uordblks); }

}  // namespace game
