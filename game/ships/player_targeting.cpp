// The player's target: choosing it (its kind and name for the target panel, its HUD marker, the panel's slide, the
// target captain's portrait, the autopilot course to it), the time to reach it, and the ships that threaten the
// player (the HUD's compass ring points at them).
#include <array>
#include <optional>
#include <string_view>

#include "game/ui_kit/cockpit_values.h"
#include "game/ships/hud_markers.h"
#include "game/ui_kit/timed_texts.h"
#include "game/base/geometry.h"
#include "game/base/player_readout.h"
#include "game/base/text_helpers.h"
#include "game/ships/cleaners.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/ship_orders.h"
#include "game/base/goods_table.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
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

// The autopilot lays in no course to a target nearer than this.
constexpr float kNoCourseWithin = 600;

// The name of the pieces of suspect equipment that want to know they were targeted.
constexpr std::string_view kSuspectEquipment = "suspect equipment";

// The target panel's kind label and name of each kind of object, in the order they are asked (stations before
// the other ships, pirates and police before any ship).
struct TargetKind {
    std::string_view label;
    std::optional<std::string> (*nameOf)(const HudTarget& object);  // none when the object is of another kind
};

template <class T>
std::optional<std::string> ownName(const HudTarget& object) {
    if (const auto held = object.as<T>()) return held->name;
    return std::nullopt;
}

template <class T>
std::optional<std::string> fixedName(const HudTarget& object, std::string_view name) {
    if (object.as<T>()) return std::string(name);
    return std::nullopt;
}

constexpr std::array<TargetKind, 11> kTargetKinds = {{
    {"Station", ownName<station>},
    {"Pirate", ownName<pirate>},
    {"Police", ownName<police>},
    {"Ship", ownName<smallShip>},
    {"Planet", [](const HudTarget& o) { return o.as<planet>() || o.as<sun>() ? ownName<body>(o) : std::nullopt; }},
    {"Asteroid Field", [](const HudTarget& o) { return fixedName<asteroidPosition>(o, "ASTEROID FIELD"); }},
    {"System",
     [](const HudTarget& o) -> std::optional<std::string> {
         if (const auto s = o.as<system>()) return s->visible != 0 ? s->name : "UNKNOWN";
         return std::nullopt;
     }},
    {"Asteroid", [](const HudTarget& o) { return fixedName<TAsteroid>(o, "ASTEROID"); }},
    {"buoy", ownName<buoy>},
    {"Floating cargo",
     [](const HudTarget& o) -> std::optional<std::string> {
         const auto bit = o.as<TExplosionBit>();
         if (!bit) return std::nullopt;
         if (!bit->upgradeName.empty()) return "FLOATING UPGRADE";
         return bit->whichCargo >= 0 && bit->whichCargo < kGoodCount ? goodName[bit->whichCargo] : "";
     }},
    {"Cargo Container", ownName<cargoContainer>},
}};

struct TargetLabels {
    std::string kind, name;
};

// The kind and name the target panel shows for an object; both "" for objects it has no panel for.
TargetLabels labelsOf(const HudTarget& object) {
    for (const TargetKind& kind : kTargetKinds)
        if (auto name = kind.nameOf(object)) return {std::string(kind.label), std::move(*name)};
    return {};
}

// A special marker of the object that marks it as the target, on `layer`.
std::shared_ptr<hud_item> markTarget(const std::shared_ptr<hud>& layer, const HudTarget& object) {
    auto item = hud_item::Create(layer, object, 1, platform::graphicsHeight() / 2 - 50);
    item->special = 1;
    item->extraSolar = 1;
    return item;
}

// Whole seconds past the first minute as two-digit minutes ":" two-digit seconds, with " M", or " HR" once the
// minutes pass 60.
std::string minutesAndSeconds(int32_t seconds) {
    const auto twoDigits = [](int32_t v) { return (v < 10 ? "0" : "") + platform::intToText(v); };
    const int32_t minutes = seconds / 60;
    const std::string text = twoDigits(minutes) + ":" + twoDigits(seconds % 60);
    return text + (minutes <= 60 ? " M" : " HR");
}

}  // namespace

int32_t playerControlled::targetObject(const HudTarget& object, int32_t flag) {
    target = object;
    targetPanelSlide = kPanelOut;
    targetPanelSlideTarget = object ? 0 : kPanelOut;
    const auto equipment = object.as<specialEquipment>();
    if (equipment && equalsIgnoreCase(equipment->name, kSuspectEquipment)) equipment->clickedOn();
    if (autopilot != 0) {
        autopilot = 0;
        if (warp != 0) warpOFF();
    }

    if (universe)
        for (const auto& s : universe->systems) s->hasSomethingtargettedInIt = 0;
    if (const auto marked = targetHudItem.lock(); marked && marked->extraSolar != 0 && mainHud)
        mainHud->deleteHudItem(object.get());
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
    if (const auto ship = object.as<smallShip>(); ship && !object.as<station>())
        targetPersonImage2 = loadPersonPortrait(ship->crew_captain);

    if (mainHud && (object.as<TAsteroid>() || object.as<cargoContainer>() || object.as<TExplosionBit>()))
        mainHud->deleteHudItem(object.get());
    if (flag == 1) targetHudItem = markTarget(mainHud, object);
    if (hasUpgrade("autopilot") != 0) layInAutopilotCourse(object);
    return 0;
}

void playerControlled::layInAutopilotCourse(const HudTarget& object) {
    if (object.as<cargoContainer>() || getDistance(x, y, targetX, targetY) < kNoCourseWithin) return;
    clearAllTasks();
    const auto self = shared_from_this();
    if (const auto st = object.as<station>()) {
        const int32_t sx = platform::toInt(st->x), sy = platform::toInt(st->y);
        taskThing::Create(self, "goto", sx, sy, "goto - " + st->name)->obj = object;
        taskThing::Create(self, "dock", sx, sy, "dock - " + st->name)->obj = object;
    } else if (targetClass == "Planet" && object.as<sun>()) {
        postInformation("Autopilot cannot set course for the sun.", 1, 0);
    } else {
        taskThing::Create(self, "goto", targetX, targetY, "FLY TO " + platform::upper(targetName))->obj = object;
    }
    playerReadout.newlyTargettedItemAlpha = 1.0f;
}

float playerControlled::getETAForDistance(float distance, float speed) { return distance / speed; }

int32_t playerControlled::isThreat(const std::shared_ptr<smallShip>& other, int32_t /*mode*/) {
    if (!other || other->docked != 0 || other->warp != 0 || other->shipClass() == ShipClass::Station) return 0;
    if (other->shipClass() == ShipClass::Cleaner) return 1;
    const bool close = getDistance(x, y, other->x, other->y) < kThreatDistance;
    if (other->shipClass() == ShipClass::Pirate) return close ? 1 : 0;
    if (other->shipClass() == ShipClass::Police) return close && you && you->crim_record.size() > 3 ? 1 : 0;
    return 0;
}

std::string playerControlled::getETA() const {
    if (vel < 1.5f) return "NEVER";
    if (ETA <= 60) return platform::left(platform::floatToText(ETA), 4) + " s";
    // Past 60 seconds, however little, is the minute form: the whole seconds of 60.5 are 60, "01:00 M".
    return minutesAndSeconds(platform::toInt(ETA));
}

std::string playerControlled::getTimeFromSeconds(int32_t seconds) {
    if (seconds <= 60) return platform::left(platform::intToText(seconds), 4) + " s";
    return minutesAndSeconds(seconds);
}

}  // namespace game
