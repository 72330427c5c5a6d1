// The small map of a star system: sun, orbits, planets and moons, comets, wrecks, traffic, stations, belts, mission
// junk and the player, each at its true bearing and distance from the system's centre, scaled to the map.
#include "game/ships/system_map.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/ships/hud_target.h"
#include "game/base/draw_helpers.h"
#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/ships/ship_lists.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/station.h"
#include "game/ships/system_stations.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/ships/derelict.h"
#include "game/universe/junk.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/text.h"

namespace game {

namespace {

// The sun's flares on the map, rows 1 to 6: picture of the universe's sunFlares, scale factor, alpha.
struct MapFlare {
    int32_t picture;
    float scale, alpha;
};
// Row 0 is a filler so that drawSun can index by flare number directly from 1.
constexpr std::array<MapFlare, 7> kMapFlares = {
    {{0, 0, 0}, {4, 3, 0.7f}, {5, 6, 0.3f}, {3, 3, 0.5f}, {2, 2, 0.3f}, {4, 2, 0.1f}, {5, 4, 0.4f}}};

struct Point {
    float x, y;
};

// One map being drawn: its centre, scale and switches.
struct SystemMap {
    // Held by reference, so a SystemMap must not outlive the system it draws; it is built and
    // dropped within one call of drawMapOfYourself.
    const system& s;
    // k is pixels per world unit and is 0 when the system has no furthest orbit, which puts
    // everything at (cx, cy).
    float cx, cy, size, k;
    bool destroyed, showLabels;
    int32_t now;

    // An object at (wx, wy) in the galaxy, placed by its offset from the system's position.
    Point at(double wx, double wy) const {
        // The offset is taken in double and narrowed only after scaling, which keeps precision at
        // large galaxy coordinates. With k = 0.01, an object 5000 units to the right lands 50
        // pixels right of cx.
        return {cx + static_cast<float>((wx - s.x) * k), cy + static_cast<float>((wy - s.y) * k)};
    }
    // A point at that angle and world distance from `from`.
    Point around(Point from, double angle, double distance) const {
        // `from` is already in map pixels while the distance is still in world units, so calls can
        // be chained: a planet is placed around the centre, then its moons around the planet's
        // point.
        return {from.x + static_cast<float>(platform::cosDeg(angle) * distance * k),
                from.y + static_cast<float>(platform::sinDeg(angle) * distance * k)};
    }

    // The rotating target marker when `object` is the player's target.
    void markIfTargeted(const void* object, Point p) const {
        // Compares bare addresses, with no pointer adjustment between base classes, so a caller
        // must pass the object's address as the target pointer would hold it.
        if (!yourShip || !object || yourShip->target.get() != object) return;
        // Callers go on drawing with their own colour and scale after the marker, so its settings
        // must not leak out.
        const KeepDrawState kept;
        platform::setColor(255, 255, 255);
        platform::setScale(1, 1);
        // One degree every 12 ms, a full turn in 4320 ms.
        platform::setRotation(static_cast<float>(now / 12));
        platform::drawImage(selectedHudImage, p.x, p.y);
    }

    // The debris picture that stands for any body of a destroyed system.
    static void debrisAt(Point p) { platform::drawImage(roidsImage, p.x, p.y, 1); }

    // A body's name as a label button when the mouse is near its point (visible systems, maps above 10 pixels).
    void labelNear(const body& b, Point p, float labelY) const {
        if (!showLabels || s.visible == 0 || size <= 10 || destroyed) return;
        // The reach depends on the map's horizontal position, not on its size: with cx = 400 the
        // mouse must be within 8 pixels on both axes.
        const int32_t h = platform::toInt(cx / 50);
        if (std::abs(platform::mouseX() - platform::toInt(p.x)) > h ||
            std::abs(platform::mouseY() - platform::toInt(p.y)) > h)
            return;
        drawButton(p.x - static_cast<float>(platform::textWidth(b.name)) / 2, labelY, b.name, -1, -1, -1, "");
    }

    // Planets with their orbits, rings, glows, labels and moons; returns the largest drawn orbit radius.
    int32_t drawPlanets() const {
        // The glow weakens by a fifth with each planet in list order: 0.47, 0.376, 0.3008 and so
        // on. The returned radius is in whole pixels and tells drawPlayer where the rim lies.
        float glow = 0.47f;
        int32_t maxR = 0;
        for (const auto& b : s.planets) {
            // Only direct children of the sun pass; moons share the same list and are left to
            // drawMoonsOf. Without a sun nothing is drawn and the result is 0.
            if (!b || !s.sun1 || b->parent.lock() != s.sun1) continue;
            platform::setColor(255, 255, 255);
            platform::setBlend(platform::kAlphaBlend);
            const int32_t orbit = platform::toInt(b->orbitRadius * k);
            // Measured even for a destroyed system, whose circles are not drawn, so the player's
            // arrow still has a rim.
            maxR = std::max(maxR, orbit);
            platform::setAlpha(0.056f);
            if (!destroyed) drawCircle(cx, cy, static_cast<float>(orbit));

            const Point p = around({cx, cy}, b->angle, b->orbitRadius);
            // Stays in force for the ring and the glow as well, until it is reset after them.
            platform::setRotation(static_cast<float>(b->angle - 35));
            platform::setScale(b->sx * k, b->sx * k);
            platform::setAlpha(1);
            if (destroyed) debrisAt(p);
            else platform::drawImage(planetPicture(b->image), p.x, p.y);
            // The bodies are reached through pointers, so this const method can still write to
            // them. When several maps are drawn, the last one's coordinates remain.
            b->drawnMapX = platform::toInt(p.x), b->drawnMapY = platform::toInt(p.y);
            const auto asPlanet = std::dynamic_pointer_cast<planet>(b);
            if (!destroyed) {
                if (asPlanet && asPlanet->ring != 0) {
                    // The ring follows the map's scale like the planet it circles.
                    platform::setAlpha(0.8f);
                    platform::setScale(b->sx * 3 * k, b->sx * 3 * k);
                    platform::drawImage(ringImage, p.x, p.y);
                }
                platform::setBlend(platform::kLightBlend);
                platform::setAlpha(glow);
                platform::setColor(s.r, s.g, s.b);
                platform::setScale(b->sx * 1.1f * k, b->sx * 1.1f * k);
                platform::drawImage(universe ? universe->glow_image : nullptr, p.x, p.y);
                // White and normal blending come back here because the target marker, label and
                // moons follow.
                platform::setColor(255, 255, 255);
                platform::setBlend(platform::kAlphaBlend);
            }
            glow *= 0.8f;
            platform::setRotation(0);
            platform::setScale(1, 1);
            platform::setAlpha(1);
            markIfTargeted(b.get(), p);
            labelNear(*b, p, p.y - 15);
            drawMoonsOf(b, p);
        }
        return maxR;
    }

    // Searches the full list once per planet. It is called only for the sun's children, so a body
    // circling a moon is not drawn.
    void drawMoonsOf(const std::shared_ptr<body>& owner, Point planetPoint) const {
        for (const auto& m : s.planets) {
            if (!m || m->parent.lock() != owner) continue;
            const Point p = around(planetPoint, m->angle, m->orbitRadius);
            platform::setColor(255, 255, 255);
            platform::setAlpha(0.096f);
            if (!destroyed) drawCircle(planetPoint.x, planetPoint.y, static_cast<float>(m->orbitRadius * k));
            platform::setAlpha(1);
            markIfTargeted(m.get(), p);
            if (destroyed) debrisAt(p);
            else platform::drawRect(p.x, p.y, 1, 1);
            m->drawnMapX = platform::toInt(p.x), m->drawnMapY = platform::toInt(p.y);
            // The label goes above the moon only when the moon is at least 20 pixels below the
            // map's centre, otherwise beneath it. With cy = 300, a moon at 340 is labelled at 325
            // and one at 310 at 315.
            labelNear(*m, p, p.y - cy < 20 ? p.y + 5 : p.y - 15);
        }
    }

    void drawComets() const {
        if (!universe) return;
        // Comets are kept in the universe's list rather than in the system's planets, so they are
        // picked out by class and system.
        for (const auto& b : universe->bodies) {
            const auto c = std::dynamic_pointer_cast<comet>(b);
            if (!c || c->sys.lock().get() != &s) continue;
            const Point p = around({cx, cy}, c->angle, c->distanceFromSun);
            // The tail points away from the sun and fades from 0.9375 at the first dot to 0 at the
            // sixteenth. Its steps are pixels, so it keeps its length at any map scale.
            for (int32_t i = 1; i <= 16; ++i) {
                platform::setAlpha(1 - 0.0625f * static_cast<float>(i));
                platform::drawRect(p.x + static_cast<float>(platform::cosDeg(c->angle)) * static_cast<float>(i),
                                   p.y + static_cast<float>(platform::sinDeg(c->angle)) * static_cast<float>(i),
                                   1, 1);
            }
            platform::setAlpha(1);
            drawCross(p.x, p.y);
        }
    }

    // The particle glow of a ship's point, additively.
    static void glowAt(Point p) {
        // Uses the colour the caller has set, and returns to normal blending so that a cross can
        // follow in that same colour.
        platform::setBlend(platform::kLightBlend);
        platform::setScale(0.2f, 0.2f);
        platform::drawImage(hudImages[6], p.x, p.y);
        platform::setScale(1, 1);
        platform::setBlend(platform::kAlphaBlend);
    }

    bool inThisSystem(const smallShip& ship) const { return ship.sys.lock().get() == &s; }

    // Wrecks are drawn in a pass of their own, so they show while the player is docked and lie
    // beneath the moving traffic.
    void drawWrecksAndTraffic(bool playerInSpace) const {
        for (const auto& ship : currentShips) {
            if (!ship || !inThisSystem(*ship)) continue;
            const Point p = at(ship->x, ship->y);
            if (std::dynamic_pointer_cast<derelict>(ship)) {
                platform::setColor(115, 115, 150);
                glowAt(p);
            }
        }
        if (!playerInSpace) return;
        for (const auto& ship : currentShips) {
            if (!ship || !inThisSystem(*ship)) continue;
            if (std::dynamic_pointer_cast<pirate>(ship)) platform::setColor(255, 0, 0);
            else if (std::dynamic_pointer_cast<police>(ship)) platform::setColor(0, 0, 255);
            else if (std::dynamic_pointer_cast<cargoCarrier>(ship)) platform::setColor(50, 255, 50);
            else continue;
            const Point p = at(ship->x, ship->y);
            glowAt(p);
            drawCross(p.x, p.y);
        }
    }

    void drawStations() const {
        for (const auto& st : allStationsHere(s)) {
            const Point p = at(st->x, st->y);
            if (st->pirateStation != 0) platform::setColor(255, 100, 100);
            else platform::setColor(255, 255, 255);
            if (destroyed) debrisAt(p);
            else drawCross(p.x, p.y);
            // The marker compares raw addresses, so the station is passed as its smallShip base,
            // the type in which ships are targeted.
            markIfTargeted(static_cast<const smallShip*>(st.get()), p);
            st->drawnMapX = platform::toInt(p.x), st->drawnMapY = platform::toInt(p.y);
        }
    }

    void drawBelts() const {
        platform::setColor(255, 255, 255);
        for (const auto& belt : asteroidBelts) {
            // A belt belongs to the map of its closestSystem, so it appears on one system's map at
            // most.
            if (!belt || belt->closestSystem.lock().get() != &s) continue;
            const Point p = at(belt->x, belt->y);
            platform::setRotation(belt->angle);
            // Scaled with k, so the belt keeps its proportion to the orbits, unlike the fixed-size
            // glows of ships.
            platform::setScale(420 * k, 420 * k);
            platform::drawImage(roidsImage, p.x, p.y, belt->index);
            platform::setRotation(0);
            platform::setScale(1, 1);
            markIfTargeted(belt.get(), p);
        }
    }

    // The junk fields of the junk-field mission.
    void drawJunk() const {
        // Lowered first so that capitals in the system's name do not matter. Other systems return
        // before the junk list is scanned.
        const std::string lowerName = platform::lower(s.name);
        if (lowerName != "waessda" && lowerName != "aresswa") return;
        platform::setColor(255, 80, 80);
        for (const auto& piece : junkList) {
            if (!piece || piece->sys.lock().get() != &s) continue;
            const Point p = at(piece->x, piece->y);
            drawCross(p.x, p.y);
        }
    }

    void drawShipBlobs() const {
        for (const auto& ship : currentShips) {
            if (!ship || !inThisSystem(*ship) || ship->docked != 0) continue;
            // Stations and wrecks have marks of their own from the earlier steps.
            if (std::dynamic_pointer_cast<station>(ship) || std::dynamic_pointer_cast<derelict>(ship)) continue;
            if (std::dynamic_pointer_cast<pirate>(ship)) platform::setColor(250, 70, 70);
            else platform::setColor(70, 250, 70);
            const Point p = at(ship->x, ship->y);
            platform::setAlpha(0.3f);
            platform::setScale(0.6f, 0.6f);
            platform::drawImage(blobImages[0], p.x, p.y);
            platform::setScale(1, 1);
            platform::setAlpha(1);
            drawCross(p.x, p.y);
        }
    }

    // The sun's flares additively in the system's colour; returns the sun's map size S.
    float drawSun() const {
        // A size before scaling: each use multiplies it by k, and so must drawPlayer, which
        // receives it.
        const float sunSize = destroyed ? 80.0f : 45.5f;
        platform::setBlend(platform::kLightBlend);
        const int32_t flares = s.sun1 ? s.sun1->actual_flares : 0;
        // Draws rows 1 to flares - 1, at most row 6: with 4 flares, rows 1, 2 and 3. Both limits
        // are needed, as the count comes from the sun and not from the table.
        for (int32_t i = 1; i < flares && i < static_cast<int32_t>(kMapFlares.size()); ++i) {
            const MapFlare& row = kMapFlares[i];
            platform::setColor(s.r, s.g, s.b);
            platform::setScale(row.scale * sunSize * k, row.scale * sunSize * k);
            platform::setAlpha(row.alpha);
            platform::setRotation(row.picture == 5 ? static_cast<float>(globalX / 500) : 0);
            platform::drawImage(flarePicture(row.picture), cx, cy);
        }
        platform::setRotation(0);
        // The sun's own entry at index `flares` is added very faintly; the size test keeps the
        // index inside its list.
        if (s.sun1 && flares > 0 && flares < static_cast<int32_t>(s.sun1->flare.size())) {
            platform::setScale(sunSize * k, sunSize * k);
            platform::setAlpha(0.06f);
            platform::drawImage(flarePicture(s.sun1->flare[flares]), cx, cy);
        }
        platform::setAlpha(0.3f);
        // Stretched eleven times as much in height as in width, which makes an upright streak.
        platform::setScale(sunSize * 0.2f * k, sunSize * 2.2f * k);
        platform::drawImage(flarePicture(7), cx, cy);
        platform::setAlpha(0.13f);
        // Fixed factors without k, so this glow keeps its size on the screen however large the
        // system is.
        platform::setScale(3.3f, 3.5f);
        platform::drawImage(flarePicture(6), cx, cy);
        platform::setScale(1, 1);
        platform::setAlpha(1);
        return sunSize;
    }

    // The player's position when its ship is in this system; beyond the outermost orbit an arrow at the rim that
    // fades with the distance.
    void drawPlayer(int32_t maxR, float sunSize, bool crosshair) const {
        if (!yourShip || yourShip->sys.lock().get() != &s) return;
        const Point p = at(yourShip->x, yourShip->y);
        platform::setBlend(platform::kAlphaBlend);
        platform::setColor(255, 255, 255);
        if (crosshair) {
            // The lines span the whole screen, not just the map.
            platform::setAlpha(0.2f);
            platform::drawLine(0, p.y, static_cast<float>(platform::graphicsWidth()), p.y);
            platform::drawLine(p.x, 0, p.x, static_cast<float>(platform::graphicsHeight()));
        }
        platform::setBlend(platform::kLightBlend);
        platform::setRotation(static_cast<float>(now / 6));
        // The marker pulses once every 720 ms, since the angle advances one degree per 2 ms, and
        // peaks at full alpha.
        platform::setAlpha(0.2f + 0.8f * static_cast<float>(platform::sinDeg(now / 2)));
        platform::drawImage(selectedHudImage, p.x, p.y);
        platform::setRotation(0);
        platform::setBlend(platform::kAlphaBlend);

        const double distance = getDistance(s.x, s.y, yourShip->x, yourShip->y);
        const double drawn = distance * k;
        platform::setColor(0, 0, 255);
        // Both sides are in pixels. With k = 0.01, maxR = 200 and the player 30000 units out,
        // drawn is 300: the arrow sits 220 pixels from the centre with alpha 0.9.
        if (drawn > maxR) {
            const double bearing = platform::atan2Deg(yourShip->y - s.y, yourShip->x - s.x);
            // Divided by k because `around` multiplies by it again; the test for k > 0 avoids a
            // division by zero.
            const Point rim = around({cx, cy}, bearing, k > 0 ? (maxR + 20) / k : 0);
            platform::setAlpha(static_cast<float>(1 - 0.001 * (drawn - maxR)));
            drawArrowHead(rim.x, rim.y, static_cast<float>(bearing + 90), 6);
        } else {
            platform::setAlpha(1);
            drawCross(p.x, p.y);
        }
        platform::setColor(255, 255, 255);
        platform::setBlend(platform::kLightBlend);
        platform::setAlpha(0.16f);
        platform::setScale(sunSize * 0.4f * k, sunSize * 0.4f * k);
        platform::drawImage(flarePicture(7), p.x, p.y);
        platform::setScale(1, 1);
        platform::setBlend(platform::kAlphaBlend);
        platform::setAlpha(1);
    }

    // A bar half the map wide under the map, with the outermost orbit's radius in AU.
    void drawScaleBar() const {
        // Despite its name the field is divided by kUnitsPerAu below, so it is read as world
        // units. With nothing positive to show there is no bar.
        if (s.furthestPlanetInAU <= 0) return;
        // Runs from the map's centre to the right; a map of size 300 gets a bar of 135 pixels.
        const float width = size / 2 - 15;
        const auto barY = static_cast<float>(platform::toInt(cy + size / 2) + 1);
        platform::setColor(200, 200, 200);
        platform::setAlpha(0.2f);
        platform::drawLine(cx, barY, cx + width, barY);
        platform::drawLine(cx, barY - 6, cx, barY);
        platform::drawLine(cx + width, barY - 6, cx + width, barY);
        platform::setAlpha(0.9f);
        // Cut to four characters, the decimal point included, so 12.345 shows as 12.3.
        const std::string au =
            platform::left(platform::floatToText(static_cast<float>(s.furthestPlanetInAU) / kUnitsPerAu), 4) + " AU";
        platform::drawText(au, cx + width + 4, barY - static_cast<float>(platform::textHeight(au)) / 2);
        platform::setAlpha(1);
    }
};

}  // namespace

// Puts the furthest orbit at 46% of the map's size from the centre, leaving a margin of 4% on each
// side. With size 300 and a furthest orbit of 13800 units the scale is 0.01 and the orbit is drawn
// at 138 pixels. A furthest value of 0 or less gives scale 0 instead of a division by zero.
float systemMapScale(const system& s, float size) {
    const int32_t furthest = s.getFurthestPlanet();
    return furthest > 0 ? size * 0.46f / static_cast<float>(furthest) : 0.0f;
}

// (x, y) is the centre of the map, not a corner. Besides drawing, the call stores map coordinates
// in the system's planets, moons and stations. The result is always 0.
int32_t drawMapOfYourself(const system& s, int32_t x, int32_t y, float size, int32_t scaleBar, int32_t showShips,
                          int32_t showLabels, int32_t finished, int32_t crosshair) {
    const KeepDrawState kept;
    // The clock is read once, so the markers of one map turn and pulse in step.
    const SystemMap map{s,          static_cast<float>(x), static_cast<float>(y), size, systemMapScale(s, size),
                        s.destroyed != 0, showLabels != 0, platform::millisecs()};
    // While docked, comets, traffic and ship blobs are left out, but drawPlayer still marks the
    // player's position.
    const bool playerInSpace = yourShip && yourShip->docked == 0;

    // Has to run before drawPlayer, which needs the outermost radius to choose between cross and
    // arrow.
    const int32_t maxR = map.drawPlanets();
    if (playerInSpace) map.drawComets();
    map.drawWrecksAndTraffic(playerInSpace);
    map.drawStations();
    map.drawBelts();
    map.drawJunk();
    if (showShips != 0 && playerInSpace) map.drawShipBlobs();
    // Drawn after the bodies, so the flares' light is added over them, and before the player,
    // whose glow is sized by the result.
    const float sunSize = map.drawSun();
    map.drawPlayer(maxR, sunSize, crosshair != 0);
    if (scaleBar != 0 && showLabels != 0 && finished != 0) map.drawScaleBar();

    return 0;
}

}  // namespace game
