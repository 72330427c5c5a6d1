// The HUD's drawing: where a marker sits (on its object or on the ring), how it draws, fades, reacts to the mouse
// and stacks with its neighbours, and the compass ring of the main layer.
#include "game/frontend/hud.h"

#include "game/base/hud_sounds.h"
#include "game/ui_kit/notifications.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/geometry.h"
#include "game/base/input_sampling.h"
#include "game/base/resources.h"
#include "game/ships/ship_lists.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/cleaners.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/station.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/universe/buoys.h"
#include "game/universe/debris.h"
#include "game/ships/derelict.h"
#include "game/universe/explosions.h"
#include "game/universe/star_system.h"
#include "game/ships/system_map.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// Draws a HUD layer for one frame. drawHudLayer eases the ring size, settles the stack of hovered
// markers, adds the compass ring on the main layer and hands the markers to drawHudItem, which has
// computeHudItem place them on their object or, off screen, on the ring. Two things carry over
// from one drawing to the next: the angle drawHudItem stores after placing a marker, and the
// markers it finds under the mouse, kept in hoveredHudItems for stackHoveredHudItems. Colour,
// alpha, blend, scale and rotation are shared drawing state, so code that changes them has to put
// them back.
int32_t screenCentreX() { return platform::graphicsWidth() / 2; }
int32_t screenCentreY() { return platform::graphicsHeight() / 2; }

// The pulse of glows and the very-important marker: 0.2 + 0.3 sin(ms / 4) (integer division, degrees).
float pulseAlpha(int32_t ms) { return static_cast<float>(0.2 + 0.3 * platform::sinDeg(ms / 4)); }

// The ship kinds whose docked ships show no marker and whose on-screen ships show no icon.
bool isTrafficKind(MarkerKind kind) {
    return kind == MarkerKind::Pirate || kind == MarkerKind::Police || kind == MarkerKind::Cargo;
}

// The text the marker shows as its object's name.
std::string markerLabel(MarkerKind kind, const HudTarget& target) {
    // Kinds grouped on one return share its cast, so a new kind belongs where its target really
    // has that type. The empty text of Derelict and OtherShip leaves a label of just the distance,
    // and a system with visible 0 does not give its name away.
    switch (kind) {
        case MarkerKind::Pirate:
        case MarkerKind::Station:
        case MarkerKind::Police:
        case MarkerKind::Cargo: return target.as<smallShip>()->name;
        case MarkerKind::Derelict:
        case MarkerKind::OtherShip: return "";
        case MarkerKind::Planet:
        case MarkerKind::Buoy: return target.as<body>()->name;
        case MarkerKind::System: {
            const auto s = target.as<system>();
            return s->visible != 0 ? s->name : "UNKNOWN";
        }
        case MarkerKind::Asteroids: return "ASTEROID FIELD";
        case MarkerKind::Hypergate: return target.as<hyperSpaceGate>()->s;
        case MarkerKind::CargoContainer: return target.as<cargoContainer>()->name;
        case MarkerKind::Unknown: break;
    }
    return "UNKNOWN OBJECT";
}

int32_t iconFrame(MarkerKind kind, const HudTarget& target) {
    // A moon has no marker kind of its own: it is a Planet whose amAMoon is set, and it swaps the
    // table's frame for 10.
    if (kind == MarkerKind::Planet && target.as<planet>()->amAMoon != 0) return 10;
    return markerKindInfo(kind).iconFrame;
}

// An arc of the compass ring, in the current colour, toward a galaxy point as seen from the player's ship.
void arcToward(double x, double y, float radius, float alpha) {
    // The 90 degrees added to getAngle are the same offset drawHudItem adds for item.angle; keep
    // the two in step.
    const float angle = getAngle(yourShip->x, yourShip->y, x, y) + 90.0f;
    drawArc(static_cast<float>(screenCentreX()), static_cast<float>(screenCentreY()), radius, angle, 4, alpha);
}

// The compass ring of the main layer: the target, cleaner scouts, the nearest station, the system's sun and up
// to three threats, each an arc toward it.
void drawCompassRing() {
    if (!yourShip) return;
    const auto cx = static_cast<float>(screenCentreX()), cy = static_cast<float>(screenCentreY());
    platform::setAlpha(0.06f);
    drawCircle(cx, cy, 288);
    platform::setAlpha(0.96f);

    if (yourShip->target) {
        platform::setColor(255, 255, 0);
        // The arc weakens with distance: at 36000 units its alpha is 1 - 0.5 = 0.5 and at 72000 it
        // reaches 0. computeHudItem refreshes targetX and targetY, but it runs after the ring, so
        // the arc uses the position known before this frame's markers.
        arcToward(yourShip->targetX, yourShip->targetY, 288,
                  1.0f - static_cast<float>(yourShip->targettedObjectDistance) / 72000.0f);
    }
    for (const auto& ship : currentShips) {
        if (!dynamic_cast<const cleanerScout*>(ship.get())) continue;
        platform::setColor(255, 128, 0);
        arcToward(ship->x, ship->y, 286, 0.5f);
    }
    const auto here = yourShip->sys.lock();
    const auto nearest = yourShip->nearestStation.lock();
    // Testing here first matters: without it, two expired system pointers would compare equal and
    // pass as the same system.
    if (here && here->destroyed == 0 && nearest && nearest->sys.lock() == here) {
        platform::setColor(0, 255, 0);
        arcToward(nearest->x, nearest->y, 286, 0.5f);
    }
    if (here) {
        platform::setColor(here->r, here->g, here->b);
        // This arc starts from the system's stored angle, turned round by 180 degrees, so it
        // bypasses arcToward and its own getAngle call.
        drawArc(cx, cy, 284, static_cast<float>(here->angleToPlayer + 180), 4, 0.5f);
    }
    int32_t threats = 0;
    for (const auto& ship : currentShips) {
        // The three threats are the first three in the order of currentShips, not the three
        // nearest.
        if (threats == 3) break;
        if (yourShip->isThreat(ship, 0) == 0) continue;
        platform::setColor(255, 0, 0);
        arcToward(ship->x, ship->y, 284, 0.5f);
        ++threats;
    }
    platform::setColor(255, 255, 255);
}

}  // namespace

// The text is cut, not rounded. 30000 units are 2.5 AU, "2.50000000", shown as "2.50 AU"; 960000
// are exactly 80 and still show as "80.0 AU"; 1240000 are over 103 AU and become 10 light years,
// "10.00 LY".
std::string markerDistanceText(int32_t distance) {
    const float au = static_cast<float>(distance) / kUnitsPerAu;
    if (au > 80) return platform::left(platform::floatToText(static_cast<float>(distance) / kUnitsPerLy), 5) + " LY";
    return platform::left(platform::floatToText(au), 4) + " AU";
}

// ---- Markers ----

void computeHudItem(hud_item& item, float scale) {
    const MarkerKindInfo& info = markerKindInfo(item.kind);
    // OtherShip keeps whatever kindText it was given, since the table's text would overwrite it on
    // each call.
    if (item.kind != MarkerKind::OtherShip) item.kindText = info.classText;
    if (item.kind != MarkerKind::Unknown) {
        item.ox = platform::toInt(item.target.x());
        item.oy = platform::toInt(item.target.y());
    }
    // Keeps the player's stored target position moving with the object; drawCompassRing aims its
    // yellow arc by it.
    if (yourShip && yourShip->target && yourShip->target == item.target) {
        yourShip->targetX = item.ox;
        yourShip->targetY = item.oy;
    }

    // Galaxy coordinates become screen pixels by scaling with the zoom and then subtracting the
    // screen origin. A marker that lands on screen stays on its object and returns early, so the
    // ring and the hover stack below move off-screen markers only.
    const int32_t sx = platform::toInt(item.ox * zoom - getScreenOriginX());
    const int32_t sy = platform::toInt(item.oy * zoom - getScreenOriginY());
    item.os = isOnScreen(static_cast<float>(sx), static_cast<float>(sy), 1);
    if (item.os != 0) {
        item.drawX = sx, item.drawY = sy;
        return;
    }
    // With delta 1, scale 250 and ringScale 1, a marker at angle 0 sits 250 pixels right of the
    // screen centre. item.angle comes from the previous drawHudItem, so a marker's first ring
    // placement uses the angle it was created with.
    const double radius = item.delta * static_cast<double>(scale) * info.ringScale;
    item.drawX = platform::toInt(screenCentreX() + platform::cosDeg(item.angle) * radius);
    item.drawY = platform::toInt(screenCentreY() + platform::sinDeg(item.angle) * radius);
    // A stacked marker takes the place stackHoveredHudItems gave it. The first of the list is
    // exempt because it is the anchor: its own drawX and drawY position the whole stack.
    if (!hoveredHudItems.empty() && hoveredHudItems.first().get() != &item && item.huddedover != 0) {
        item.drawX = item.hdox;
        item.drawY = item.hdoy;
    }
}

// The position is computed before the visibility test, so even a hidden marker keeps its
// coordinates, and the player's target position if it marks the target, up to date. The distance
// and angle below are refreshed only for markers that get past both early returns.
void drawHudItem(hud_item& item, float scale) {
    computeHudItem(item, scale);
    if (item.visible == 0) return;
    resetDrawing();

    const auto ship = item.target.as<smallShip>();
    if (ship && ship->docked != 0 && isTrafficKind(item.kind)) return;
    item.tx = static_cast<float>(item.drawX), item.ty = static_cast<float>(item.drawY);
    // The range feeds v, which decides whether the marker reacts to the mouse. With a range of
    // 1000, v is 1 - 0.99 * distance / 6000 and falls to the 0.1 limit at about 5450 units. A
    // special marker stays reactive at any distance.
    const int32_t fadeRange = item.special != 0 ? kNeverFades : markerKindInfo(item.kind).fadeRange;

    // Measured from globalX and globalY after the marker was placed: this frame it aims the arrow
    // head below, next frame it places the marker on the ring.
    item.angle = getAngle(globalX, globalY, item.ox, item.oy) + 90.0f;
    item.distance = platform::toInt(getDistance(globalX, globalY, item.ox, item.oy));
    if (ship) ship->distanceToPlayer = item.distance;

    // Markers of kinds that never show (fade range 0) count as fully faded.
    const float v = fadeRange == kNeverFades ? 1.0f
                    : fadeRange == 0         ? 0.0f
                                             : 1.0f - 0.99f * static_cast<float>(item.distance) / (6.0f * fadeRange);
    const int32_t ms = platform::millisecs();
    const auto self = item.shared_from_this();

    if (mouseInRect(item.tx - 8, item.ty - 8, 16, 16) != 0 && v > 0.1f) {
        platform::setColor(255, 255, 0);
        platform::setAlpha(pulseAlpha(ms));
        platform::setBlend(platform::kLightBlend);
        platform::setScale(0.5f, 0.5f);
        platform::drawImage(blobImages[1], item.tx, item.ty);
        platform::setScale(1, 1);
        platform::setBlend(platform::kAlphaBlend);
        platform::setAlpha(1);
        // A marker already stacked has huddedover set and is in the list, so it is not offered
        // again. A lone hovered marker is dropped by stackHoveredHudItems and comes back through
        // here while the mouse stays on it.
        if (item.huddedover == 0) addHoveredHudItem(self);
    }

    if (item.vip != 0) {
        platform::setColor(255, 0, 0);
        platform::setRotation(static_cast<float>(ms / 12));
        platform::setAlpha(pulseAlpha(ms));
        platform::setBlend(platform::kLightBlend);
        platform::drawImage(selectedHudImage, item.tx, item.ty);
        resetDrawing();
    }

    // Slightly larger than the glow's box, 18 pixels against 16, so the label and the click work
    // one pixel further out on each side.
    if (mouseInRect(item.tx - 9, item.ty - 9, 18, 18) != 0 && v > 0.1f) {
        if (mouseHit1 != 0) {
            if (!hoveredHudItems.empty()) hoverStackX = hoverStackY = 0;
            playHudSound(2);
            if (yourShip) yourShip->targetObject(item.target, 0);
        } else {
            if (item.kind == MarkerKind::System && yourShip && yourShip->hasUpgrade("system planet viewer") != 0 &&
                systemViewerOn != 0)
                drawMapOfYourself(*item.target.as<system>(), platform::toInt(item.tx), platform::toInt(item.ty), 70, 0, 1, 0, 0, 1);
            item.dd = markerLabel(item.kind, item.target) + " " + markerDistanceText(item.distance);
            const std::string label = platform::upper(item.dd);
            // The label beside the marker appears only in a stack of two or more, where the single
            // label at the top would not tell which entry is meant. It flips to the left right of
            // the centre: with a centre of 400 and a 60 pixel text, a marker at 700 gets its label
            // at 628, one at 200 at 210.
            if (hoveredHudItems.contains(&item) && hoveredHudItems.size() > 1) {
                const int32_t labelX =
                    item.drawX + 10 > screenCentreX() ? item.drawX - platform::textWidth(label) - 12 : item.drawX + 10;
                drawShadowText(label, static_cast<float>(labelX), static_cast<float>(item.drawY));
            }
            drawButton(static_cast<float>(screenCentreX() - platform::textWidth(label) / 2), 45, label, -1, -1, -1,
                       "");
        }
    }

    platform::setBlend(platform::kAlphaBlend);
    if (item.missionRelation != 0) {
        platform::setColor(255, 0, 0);
        platform::setRotation(static_cast<float>(platform::sinDeg(ms / 9)));
        platform::setScale(1.5f, 1.5f);
        platform::drawImage(hudItemsImage, item.tx, item.ty, 7);
        platform::setScale(1, 1);
        platform::setRotation(0);
    }

    if (item.special != 0) {
        // The yellow set here also tints the icon drawn below, as no colour is set in between. A
        // station draws the trail image twice, which makes it denser.
        platform::setColor(255, 255, 0);
        platform::drawImage(trailImage, item.tx, item.ty);
        if (item.kind == MarkerKind::Station) platform::drawImage(trailImage, item.tx, item.ty);
    } else {
        platform::setColor(255, 255, 255);
    }

    // On screen these objects can be seen themselves, so an icon on top is left out; off screen
    // they still get one on the ring.
    const bool seenItself = item.os != 0 && (isTrafficKind(item.kind) || item.kind == MarkerKind::Buoy ||
                                        item.kind == MarkerKind::CargoContainer);
    if (!seenItself) {
        const int32_t frame = iconFrame(item.kind, item.target);
        platform::setAlpha(frame == 3 ? 1.0f : 0.13f);
        platform::drawImage(hudItemsImage, item.tx, item.ty, frame);
    }

    if (ship && yourShip && yourShip->hasUpgrade("whos targetting me") != 0 &&
        ship->combatTarget.get() == yourShip.get()) {
        const auto cx = static_cast<float>(screenCentreX()), cy = static_cast<float>(screenCentreY());
        // The arrow head sits on the line from the centre to the marker, 25 pixels short of it: a
        // marker 200 pixels out at angle 0 has its arrow at 175.
        const int32_t r = platform::toInt(getDistance(cx, cy, item.tx, item.ty) - 25);
        platform::setColor(255, 0, 0);
        drawArrowHead(static_cast<float>(platform::toInt(cx + platform::cosDeg(item.angle) * r)),
                      static_cast<float>(platform::toInt(cy + platform::sinDeg(item.angle) * r)), item.angle + 90, 6);
    }
    resetDrawing();
}

// ---- Hover stacking ----

void addHoveredHudItem(const std::shared_ptr<hud_item>& item) {
    if (!hoveredHudItems.contains(item)) hoveredHudItems.add(item);
}

// Runs before the layer's markers are drawn, so it works on the markers hovered at the last
// drawing and sets the places computeHudItem will use next. The list is shared by the layers, and
// fewer than two entries make no stack.
void stackHoveredHudItems() {
    if (hoveredHudItems.size() < 2) {
        hoveredHudItems.clear();
        return;
    }
    hoverStackX = hoveredHudItems.first()->drawX;
    hoverStackY = hoveredHudItems.first()->drawY;
    for (size_t i = 1; i < hoveredHudItems.size(); ++i) hoveredHudItems[i]->huddedover = 1;

    // The stack grows away from the nearer screen edge. On a 600 pixel high screen with three
    // markers, an anchor at y 500 stacks upward and the mouse must stay between 470 and 505; an
    // anchor at 100 stacks downward with the limits 90 and 135.
    const auto n = static_cast<int32_t>(hoveredHudItems.size());
    const int32_t halfHeight = platform::graphicsHeight() / 2;
    const bool upward = hoverStackY > halfHeight;
    const bool inside =
        upward ? mouseInRect(hoverStackX - 5, hoverStackY - 10 * n, 12, 10 * n + 5) != 0
               : mouseInRect(hoverStackX - 5, hoverStackY - 10, 12, 10 * n + 15) != 0;
    if (!inside) {
        // The flag has to be cleared along with the list: a marker left with huddedover set would
        // not be collected again by drawHudItem.
        for (const auto& item : hoveredHudItems) item->huddedover = item->hdox = item->hdoy = 0;
        hoveredHudItems.clear();
        hoverStackX = hoverStackY = 0;
        return;
    }
    // The count includes the anchor, which ignores its own entry. Upward from 500 the others land
    // at 490 and 480; downward from 100 the count starts at 1, so they land at 120 and 130.
    int32_t k = hoverStackY >= halfHeight ? 0 : 1;
    for (const auto& item : hoveredHudItems) {
        item->hdox = hoverStackX;
        item->hdoy = upward ? hoverStackY - 10 * k : hoverStackY + 10 * k;
        ++k;
    }
}

// ---- Layers ----

void drawHudLayer(hud& layer) {
    layer.distance = easeValue(layer.distance, layer.distanceA, 9, -1);
    stackHoveredHudItems();
    if (&layer == mainHud.get()) drawCompassRing();
    // Iterates over a snapshot because markers without a target are removed from the same list
    // inside the loop. That removal happens in hidden layers too; only the drawing depends on
    // visible.
    for (const auto& item : layer.items.snapshot()) {
        if (!item->target) layer.items.remove(item);  // its object has left the game
        else if (layer.visible != 0) drawHudItem(*item, layer.distance);
    }
    // Pruning runs on average in one call out of ten, so a duplicate marker can stay for some
    // frames.
    if (platform::Rand(1, 10) == 1) layer.pruneDuplicates();
    drawYourAttention::updateAlldrawYourAttention();
}

}  // namespace game
