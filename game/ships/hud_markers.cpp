// The HUD's layers and markers as data: the kind of marker an object gets, making a marker, and the layer's own
// bookkeeping (removing, finding and flagging the markers of an object).
#include "game/ships/hud_markers.h"

#include "game/ships/cargo_carrier.h"
#include "game/ships/derelict.h"
#include "game/ships/pirate.h"
#include "game/ships/police.h"
#include "game/ships/station.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/universe/buoys.h"
#include "game/universe/debris.h"
#include "game/universe/explosions.h"
#include "game/universe/star_system.h"

namespace game {

// Gives objects their marker kind and keeps a layer's marker list. Create builds a marker with a
// weak link back to its layer and appends it to that layer; the hud methods later find it by
// comparing target.get() with the address they are given. That address must therefore be the
// object's address as its family's class, since a pointer to another base could differ.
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

std::shared_ptr<hud_item> hud_item::Create(const std::shared_ptr<hud>& layer, HudTarget object, int32_t /*ignored*/,
                                           int32_t /*delta*/) {
    auto item = std::make_shared<hud_item>();
    item->delta = object.as<smallShip>() ? 250 : 200;
    // Must come before the move below, which empties `object` and would make every class test
    // fail.
    item->kind = markerKindOf(object);
    item->target = std::move(object);
    item->parentHud = layer;
    // Without a layer the marker is in no list, and the returned pointer is its only owner.
    if (layer) layer->addHudItem(item);
    return item;
}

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
    // Loops over a snapshot because remove changes the list being searched.
    for (const auto& item : items.snapshot())
        if (item->target.get() == object) items.remove(item);
}

void hud::hide() {
    for (const auto& item : items) item->visible = 0;
    visible = 0;
}

void hud::show() {
    // No earlier state is kept, so markers hidden singly before hide() become visible as well.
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

void hud::pruneDuplicates() {
    for (size_t i = 0; i < items.size(); ++i) {
        const void* object = items[i]->target.get();
        // For objects A B A C B, pass 0 drops the second A and pass 1 the last B, leaving A B C.
        // Earlier passes have already cleared their own duplicates, so a match found here stands
        // after i. Markers whose objects are gone all read as null and count as duplicates of each
        // other.
        for (const auto& later : items.snapshot())
            if (later != items[i] && later->target.get() == object) items.remove(later);
    }
}

}  // namespace game
