// HUD layers and markers: what kind of marker an object gets, where a marker sits (on its object or on the
// ring), how it draws, fades, reacts to the mouse and stacks with its neighbours, and the compass ring of the
// main layer.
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
#include "game/frontend/system_map.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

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
    if (kind == MarkerKind::Planet && target.as<planet>()->amAMoon != 0) return 10;
    return markerKindInfo(kind).iconFrame;
}

// An arc of the compass ring, in the current colour, toward a galaxy point as seen from the player's ship.
void arcToward(double x, double y, float radius, float alpha) {
    const float angle = getAngle(yourShip->x, yourShip->y, x, y) + 90.0f;
    drawArc(static_cast<float>(screenCentreX()), static_cast<float>(screenCentreY()), radius, angle, 4, alpha);
}

}  // namespace

MarkerKind markerKindOf(const HudTarget& object) {
    if (object.as<smallShip>()) {
        if (object.as<pirate>()) return MarkerKind::Pirate;
        if (object.as<station>()) return MarkerKind::Station;
        if (object.as<police>()) return MarkerKind::Police;
        if (object.as<cargoCarrier>()) return MarkerKind::Cargo;
        if (object.as<derelict>()) return MarkerKind::Derelict;
        return MarkerKind::OtherShip;
    }
    if (object.as<planet>()) return MarkerKind::Planet;
    if (object.as<buoy>()) return MarkerKind::Buoy;
    if (object.as<system>()) return MarkerKind::System;
    if (object.as<asteroidPosition>()) return MarkerKind::Asteroids;
    if (object.as<hyperSpaceGate>()) return MarkerKind::Hypergate;
    if (object.as<cargoContainer>()) return MarkerKind::CargoContainer;
    return MarkerKind::Unknown;
}

std::string markerDistanceText(int32_t distance) {
    const float au = static_cast<float>(distance) / kUnitsPerAu;
    if (au > 80) return platform::left(platform::floatToText(static_cast<float>(distance) / kUnitsPerLy), 5) + " LY";
    return platform::left(platform::floatToText(au), 4) + " AU";
}

// ---- Markers ----

std::shared_ptr<hud_item> hud_item::Create(const std::shared_ptr<hud>& layer, HudTarget object, int32_t /*ignored*/,
                                           int32_t /*delta*/) {
    auto item = std::make_shared<hud_item>();
    item->delta = object.as<smallShip>() ? 250 : 200;
    item->kind = markerKindOf(object);
    item->target = std::move(object);
    item->parentHud = layer;
    if (layer) layer->addHudItem(item);
    return item;
}

void hud_item::compute(float scale) {
    const MarkerKindInfo& info = markerKindInfo(kind);
    if (kind != MarkerKind::OtherShip) kindText = info.classText;
    if (kind != MarkerKind::Unknown) {
        ox = platform::toInt(target.x());
        oy = platform::toInt(target.y());
    }
    if (yourShip && yourShip->target && yourShip->target == target) {
        yourShip->targetX = ox;
        yourShip->targetY = oy;
    }

    const int32_t sx = platform::toInt(ox * zoom - getScreenOriginX());
    const int32_t sy = platform::toInt(oy * zoom - getScreenOriginY());
    os = isOnScreen(static_cast<float>(sx), static_cast<float>(sy), 1);
    if (os != 0) {
        drawX = sx, drawY = sy;
        return;
    }
    const double radius = delta * static_cast<double>(scale) * info.ringScale;
    drawX = platform::toInt(screenCentreX() + platform::cosDeg(angle) * radius);
    drawY = platform::toInt(screenCentreY() + platform::sinDeg(angle) * radius);
    if (!hoveredHudItems.empty() && hoveredHudItems.first().get() != this && huddedover != 0) {
        drawX = hdox;
        drawY = hdoy;
    }
}

void hud_item::Draw(float scale) {
    compute(scale);
    if (visible == 0) return;
    resetDrawing();

    const auto ship = target.as<smallShip>();
    if (ship && ship->docked != 0 && isTrafficKind(kind)) return;
    tx = static_cast<float>(drawX), ty = static_cast<float>(drawY);
    const int32_t fadeRange = special != 0 ? kNeverFades : markerKindInfo(kind).fadeRange;

    angle = getAngle(globalX, globalY, ox, oy) + 90.0f;
    distance = platform::toInt(getDistance(globalX, globalY, ox, oy));
    if (ship) ship->distanceToPlayer = distance;

    // Markers of kinds that never show (fade range 0) count as fully faded.
    const float v = fadeRange == kNeverFades ? 1.0f
                    : fadeRange == 0         ? 0.0f
                                             : 1.0f - 0.99f * static_cast<float>(distance) / (6.0f * fadeRange);
    const int32_t ms = platform::millisecs();
    const auto self = shared_from_this();

    if (mouseInRect(tx - 8, ty - 8, 16, 16) != 0 && v > 0.1f) {
        platform::setColor(255, 255, 0);
        platform::setAlpha(pulseAlpha(ms));
        platform::setBlend(platform::kLightBlend);
        platform::setScale(0.5f, 0.5f);
        platform::drawImage(blobImages[1], tx, ty);
        platform::setScale(1, 1);
        platform::setBlend(platform::kAlphaBlend);
        platform::setAlpha(1);
        if (huddedover == 0) addHoveredHudItem(self);
    }

    if (vip != 0) {
        platform::setColor(255, 0, 0);
        platform::setRotation(static_cast<float>(ms / 12));
        platform::setAlpha(pulseAlpha(ms));
        platform::setBlend(platform::kLightBlend);
        platform::drawImage(selectedHudImage, tx, ty);
        resetDrawing();
    }

    if (mouseInRect(tx - 9, ty - 9, 18, 18) != 0 && v > 0.1f) {
        if (mouseHit1 != 0) {
            if (!hoveredHudItems.empty()) hoverStackX = hoverStackY = 0;
            playHudSound(2);
            if (yourShip) yourShip->targetObject(target, 0);
        } else {
            if (kind == MarkerKind::System && yourShip && yourShip->hasUpgrade("system planet viewer") != 0 &&
                systemViewerOn != 0)
                drawMapOfYourself(*target.as<system>(), platform::toInt(tx), platform::toInt(ty), 70, 0, 1, 0, 0, 1);
            dd = markerLabel(kind, target) + " " + markerDistanceText(distance);
            const std::string label = platform::upper(dd);
            if (hoveredHudItems.contains(this) && hoveredHudItems.size() > 1) {
                const int32_t labelX =
                    drawX + 10 > screenCentreX() ? drawX - platform::textWidth(label) - 12 : drawX + 10;
                drawShadowText(label, static_cast<float>(labelX), static_cast<float>(drawY));
            }
            drawButton(static_cast<float>(screenCentreX() - platform::textWidth(label) / 2), 45, label, -1, -1, -1,
                       "");
        }
    }

    platform::setBlend(platform::kAlphaBlend);
    if (missionRelation != 0) {
        platform::setColor(255, 0, 0);
        platform::setRotation(static_cast<float>(platform::sinDeg(ms / 9)));
        platform::setScale(1.5f, 1.5f);
        platform::drawImage(hudItemsImage, tx, ty, 7);
        platform::setScale(1, 1);
        platform::setRotation(0);
    }

    if (special != 0) {
        platform::setColor(255, 255, 0);
        platform::drawImage(trailImage, tx, ty);
        if (kind == MarkerKind::Station) platform::drawImage(trailImage, tx, ty);
    } else {
        platform::setColor(255, 255, 255);
    }

    const bool seenItself = os != 0 && (isTrafficKind(kind) || kind == MarkerKind::Buoy ||
                                        kind == MarkerKind::CargoContainer);
    if (!seenItself) {
        const int32_t frame = iconFrame(kind, target);
        platform::setAlpha(frame == 3 ? 1.0f : 0.13f);
        platform::drawImage(hudItemsImage, tx, ty, frame);
    }

    if (ship && yourShip && yourShip->hasUpgrade("whos targetting me") != 0 &&
        ship->combatTarget.get() == yourShip.get()) {
        const auto cx = static_cast<float>(screenCentreX()), cy = static_cast<float>(screenCentreY());
        const int32_t r = platform::toInt(getDistance(cx, cy, tx, ty) - 25);
        platform::setColor(255, 0, 0);
        drawArrowHead(static_cast<float>(platform::toInt(cx + platform::cosDeg(angle) * r)),
                      static_cast<float>(platform::toInt(cy + platform::sinDeg(angle) * r)), angle + 90, 6);
    }
    resetDrawing();
}

// ---- Hover stacking ----

void addHoveredHudItem(const std::shared_ptr<hud_item>& item) {
    if (!hoveredHudItems.contains(item)) hoveredHudItems.add(item);
}

void stackHoveredHudItems() {
    if (hoveredHudItems.size() < 2) {
        hoveredHudItems.clear();
        return;
    }
    hoverStackX = hoveredHudItems.first()->drawX;
    hoverStackY = hoveredHudItems.first()->drawY;
    for (size_t i = 1; i < hoveredHudItems.size(); ++i) hoveredHudItems[i]->huddedover = 1;

    const auto n = static_cast<int32_t>(hoveredHudItems.size());
    const int32_t halfHeight = platform::graphicsHeight() / 2;
    const bool upward = hoverStackY > halfHeight;
    const bool inside =
        upward ? mouseInRect(hoverStackX - 5, hoverStackY - 10 * n, 12, 10 * n + 5) != 0
               : mouseInRect(hoverStackX - 5, hoverStackY - 10, 12, 10 * n + 15) != 0;
    if (!inside) {
        for (const auto& item : hoveredHudItems) item->huddedover = item->hdox = item->hdoy = 0;
        hoveredHudItems.clear();
        hoverStackX = hoverStackY = 0;
        return;
    }
    int32_t k = hoverStackY >= halfHeight ? 0 : 1;
    for (const auto& item : hoveredHudItems) {
        item->hdox = hoverStackX;
        item->hdoy = upward ? hoverStackY - 10 * k : hoverStackY + 10 * k;
        ++k;
    }
}

// ---- Layers ----

void hud::openUp() {
    distanceA = 1.0f;
    closed = 0;
}

void hud::closeDown() {
    distanceA = 5.0f;
    closed = 1;
}

void hud::makeItemVeryImporant(const void* object) {
    for (const auto& item : items)
        if (item->target.get() == object) item->vip = 1;
}

void hud::deleteHudItem(const void* object) {
    for (const auto& item : items.snapshot())
        if (item->target.get() == object) items.remove(item);
}

void hud::hide() {
    for (const auto& item : items) item->visible = 0;
    visible = 0;
}

void hud::show() {
    for (const auto& item : items) item->visible = 1;
    visible = 1;
}

void hud::setAllUnSpecial() {
    for (const auto& item : items) item->special = 0;
}

std::shared_ptr<hud_item> hud::getHudItemFromObject(const void* object) const {
    for (const auto& item : items)
        if (item->target.get() == object) return item;
    return nullptr;
}

void hud::Draw() {
    distance = easeValue(distance, distanceA, 9, -1);
    stackHoveredHudItems();
    if (this == mainHud.get()) drawCompassRing();
    for (const auto& item : items.snapshot()) {
        if (!item->target) items.remove(item);  // its object has left the game
        else if (visible != 0) item->Draw(distance);
    }
    if (platform::Rand(1, 10) == 1) pruneDuplicates();
    drawYourAttention::updateAlldrawYourAttention();
}

void hud::pruneDuplicates() {
    for (size_t i = 0; i < items.size(); ++i) {
        const void* object = items[i]->target.get();
        for (const auto& later : items.snapshot())
            if (later != items[i] && later->target.get() == object) items.remove(later);
    }
}

void hud::drawCompassRing() const {
    if (!yourShip) return;
    const auto cx = static_cast<float>(screenCentreX()), cy = static_cast<float>(screenCentreY());
    platform::setAlpha(0.06f);
    drawCircle(cx, cy, 288);
    platform::setAlpha(0.96f);

    if (yourShip->target) {
        platform::setColor(255, 255, 0);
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
    if (here && here->destroyed == 0 && nearest && nearest->sys.lock() == here) {
        platform::setColor(0, 255, 0);
        arcToward(nearest->x, nearest->y, 286, 0.5f);
    }
    if (here) {
        platform::setColor(here->r, here->g, here->b);
        drawArc(cx, cy, 284, static_cast<float>(here->angleToPlayer + 180), 4, 0.5f);
    }
    int32_t threats = 0;
    for (const auto& ship : currentShips) {
        if (threats == 3) break;
        if (yourShip->isThreat(ship, 0) == 0) continue;
        platform::setColor(255, 0, 0);
        arcToward(ship->x, ship->y, 284, 0.5f);
        ++threats;
    }
    platform::setColor(255, 255, 255);
}

}  // namespace game
