// The player's target: choosing it (its kind and name for the target panel, its HUD marker, the panel's slide),
// the time to reach it, and the ships that threaten the player (the HUD's compass ring points at them). Laying in
// an autopilot course, the target captain's portrait and telling suspect equipment it was clicked on are not
// built yet.
#include "game/frontend/cockpit.h"
#include "game/frontend/hud.h"
#include "game/shell/geometry.h"
#include "game/ships/cleaners.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/stations/goods.h"
#include "game/stations/person.h"
#include "game/stations/station.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/universe/buoys.h"
#include "game/universe/debris.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/text.h"

namespace game {

namespace {

// Pirates and police are threats only this close.
constexpr float kThreatDistance = 48000;

// Where the target panel slides from (right of its place) and to.
constexpr float kPanelOut = 300;

struct TargetLabels {
    std::string kind, name;
};

// The kind and name the target panel shows for an object; both "" for objects it has no panel for.
TargetLabels labelsOf(const HudTarget& object) {
    if (const auto ship = object.as<smallShip>()) {
        if (object.as<station>()) return {"Station", ship->name};
        if (object.as<pirate>()) return {"Pirate", ship->name};
        if (object.as<police>()) return {"Police", ship->name};
        return {"Ship", ship->name};
    }
    if (const auto b = object.as<buoy>()) return {"buoy", b->name};
    if (object.as<planet>() || object.as<sun>()) return {"Planet", object.as<body>()->name};
    if (object.as<asteroidPosition>()) return {"Asteroid Field", "ASTEROID FIELD"};
    if (const auto s = object.as<system>()) return {"System", s->visible != 0 ? s->name : "UNKNOWN"};
    if (object.as<TAsteroid>()) return {"Asteroid", "ASTEROID"};
    if (const auto bit = object.as<TExplosionBit>()) {
        const bool good = bit->whichCargo >= 0 && bit->whichCargo < kGoodCount;
        return {"Floating cargo",
                !bit->upgradeName.empty() ? "FLOATING UPGRADE" : good ? goodName[bit->whichCargo] : ""};
    }
    if (const auto container = object.as<cargoContainer>()) return {"Cargo Container", container->name};
    return {};
}

// A special marker of the object that marks it as the target, on `layer`.
std::shared_ptr<hud_item> markTarget(const std::shared_ptr<hud>& layer, const HudTarget& object) {
    auto item = hud_item::Create(layer, object, 1, platform::graphicsHeight() / 2 - 50);
    item->special = 1;
    item->extraSolar = 1;
    return item;
}

}  // namespace

int32_t playerControlled::targetObject(const HudTarget& object, int32_t flag) {
    target = object;
    targetPanelSlide = kPanelOut;
    targetPanelSlideTarget = object ? 0 : kPanelOut;
    if (autopilot != 0) {
        autopilot = 0;
        if (warp != 0) warpOFF();
    }

    if (universe)
        for (const auto& s : universe->systems) s->hasSomethingtargettedInIt = 0;
    if (targetHudItem && targetHudItem->extraSolar != 0 && mainHud) mainHud->deleteHudItem(object.get());
    if (mainHud) mainHud->setAllUnSpecial();
    if (secondaryHud) secondaryHud->setAllUnSpecial();

    targetClass.clear();
    targetName.clear();
    if (!object) {
        targetPersonImage2 = nullptr;
        return 0;
    }

    auto marker = secondaryHud ? secondaryHud->getHudItemFromObject(object.get()) : nullptr;
    if (!marker && mainHud) marker = mainHud->getHudItemFromObject(object.get());
    if (marker) marker->special = 1;
    else targetHudItem = markTarget(object.as<station>() ? secondaryHud : mainHud, object);

    const TargetLabels labels = labelsOf(object);
    targetClass = labels.kind;
    targetName = labels.name;
    targetX = platform::toInt(object.x());
    targetY = platform::toInt(object.y());

    if (mainHud && (object.as<TAsteroid>() || object.as<cargoContainer>() || object.as<TExplosionBit>()))
        mainHud->deleteHudItem(object.get());
    if (flag == 1) targetHudItem = markTarget(mainHud, object);
    return 0;
}

int32_t playerControlled::isThreat(const std::shared_ptr<smallShip>& other, int32_t /*mode*/) {
    if (!other || other->docked != 0 || other->warp != 0 || dynamic_cast<const station*>(other.get())) return 0;
    if (dynamic_cast<const cleanerScout*>(other.get())) return 1;
    const bool close = getDistance(x, y, other->x, other->y) < kThreatDistance;
    if (dynamic_cast<const pirate*>(other.get())) return close ? 1 : 0;
    if (dynamic_cast<const police*>(other.get())) return close && you && you->crim_record.size() > 3 ? 1 : 0;
    return 0;
}

std::string playerControlled::getETA() const {
    if (vel < 1.5f) return "NEVER";
    if (ETA <= 60) return platform::left(platform::floatToText(ETA), 4) + " s";
    return getTimeFromSeconds(platform::toInt(ETA));
}

std::string playerControlled::getTimeFromSeconds(int32_t seconds) {
    if (seconds <= 60) return platform::left(platform::intToText(seconds), 4) + " s";
    const auto twoDigits = [](int32_t v) { return (v < 10 ? "0" : "") + platform::intToText(v); };
    const int32_t minutes = seconds / 60;
    const std::string text = twoDigits(minutes) + ":" + twoDigits(seconds % 60);
    return text + (minutes <= 60 ? " M" : " HR");
}

}  // namespace game
