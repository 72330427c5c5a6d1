// Entering a star system: the world is emptied and filled for the player's new system.
#include "game/world/system_entry.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/ships/hud_markers.h"
#include "game/ships/registrations.h"
#include "game/ships/system_stations.h"
#include "game/ui_kit/notifications.h"
#include "game/ui_kit/timed_texts.h"
#include "game/base/diagnostics.h"
#include "game/base/geometry.h"
#include "game/base/name_helpers.h"
#include "game/base/resources.h"
#include "game/base/settings.h"
#include "game/ships/world_update.h"
#include "game/ships/background_ships.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/ship_load_queue.h"
#include "game/ships/ship_orders.h"
#include "game/ships/wanted_list.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/ships/station_lookup.h"
#include "game/stations/story_director.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/universe/buoys.h"
#include "game/universe/debris.h"
#include "game/ships/derelict.h"
#include "game/universe/drifting_debris.h"
#include "game/universe/junk.h"
#include "game/universe/lightning.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace game {

namespace {

using platform::Rand;
using platform::Rnd;
using platform::toInt;

// Empties the world and rebuilds it around the player's ship each time a system is entered.
// enterSystem first notes what depends on the system being left, then clears and reloads the ship
// lists, adds background traffic, and draws wrecks and junk from a seed made of the system's name.
// After that it goes back to clock-seeded draws for mission fields, traders, pirates and police.
// Traders and pirates are placed, activated, given orders and queued for loading, in that order.
// The marker functions at the end run at once on a return visit; on a first visit updateSystem
// calls them during the scan.
constexpr const char* kDroneFolder = "data/sounds/system drones/";
constexpr const char* kWreckFolder = "data/images/junk/";
constexpr double kArrivalDistance = 148800;  // how far out ships arriving by split drive appear
constexpr int32_t kJunkFieldMission = 60;    // story variable: 1 while the junk-field mission runs

// Element Rand(0, n - 1) of the list; null when the draw falls outside it (an empty list).
template <class T>
std::shared_ptr<T> drawFrom(const std::vector<std::shared_ptr<T>>& list) {
    // An empty list asks for Rand(0, -1). Whether that gives 0 or -1, the test on both bounds
    // refuses the index and the caller gets null.
    const int32_t index = Rand(0, static_cast<int32_t>(list.size()) - 1);
    return index >= 0 && index < static_cast<int32_t>(list.size()) ? list[static_cast<std::size_t>(index)] : nullptr;
}

// Places a ship at distance d from (fromX, fromY) in direction a, finding its system and nearest station.
void placeAround(smallShip& ship, double fromX, double fromY, double a, double d) {
    // x takes the cosine and y the sine, so direction 0 lies toward +x: distance 100 from (0, 0)
    // at 0 degrees gives (100, 0).
    ship.positionShip(toInt(fromX + platform::cosDeg(a) * d), toInt(fromY + platform::sinDeg(a) * d), 1);
}

// An attack order against the player's ship.
void orderToAttackThePlayer(const std::shared_ptr<smallShip>& ship) {
    // The task records where the player's ship is now, and obj then ties it to the ship itself.
    // Callers must have checked that yourShip exists.
    auto task = taskThing::Create(ship, "attack", toInt(yourShip->x), toInt(yourShip->y), "attack - " + yourShip->name);
    task->obj = yourShip;
}

}  // namespace

// The bearing h is cut to whole degrees and used twice: the ship is put 148800 units out along it,
// and its heading is the same bearing turned by 180. With no `from`, h is 0, so the ship starts at
// (to.x + 148800, to.y) with angle -180.
void placeArrivingShip(const system& to, smallShip& ship, const std::shared_ptr<system>& from) {
    const int32_t h = from ? toInt(getAngle(to.x, to.y, from->x, from->y) + 90) : 0;
    placeAround(ship, to.x, to.y, h, kArrivalDistance);
    ship.angle = static_cast<float>(h - 180);
}

// The level grows with the system's technology: 0.2 gives level 1, 1.0 gives level 5. The raider
// is placed before decideWhatToDo runs, so its orders are chosen from its real starting point, and
// it is queued for loading last. `to` must be owned by a shared_ptr, because createAt is handed
// shared_from_this().
void pirateArrives(system& to, int32_t warp) {
    const auto from = yourShip ? yourShip->getRandomCloseSystem() : nullptr;
    const int32_t level = toInt(5 * to.technology);
    auto raider = smallShip::New<pirate>();
    raider->createAt(nullptr, to.shared_from_this(), nullptr, 1);
    raider->reSetup(level);
    placeArrivingShip(to, *raider, from);
    raider->setActive();
    if (warp != 0) raider->warpON(1);
    raider->decideWhatToDo(1, {}, "");
    shipToLoadFromPipe::setShip(raider);
}

// The order of the steps matters. The system being left is read before yourShip->sys changes, sys
// changes before loadGameWorld reads it, the seeded draws are closed off before the random
// arrivals, and the first-visit flag is read before setVisible sets it.
void enterSystem(system& s) {
    const auto self = s.shared_from_this();
    // 1-4. Background, the names of this system's ships, the player's footsteps, the systems nearest first.
    universe->oldBackgroundIndex = universe->newBackgroundIndex;
    // The old index is saved on the line before; swapped round, both fields would hold the new
    // background.
    universe->newBackgroundIndex = s.backgroundFrame;
    destroyedShipNames.clear();
    if (yourShip) yourShip->record.footsteps.push_back(s.name);
    sortSystemsNearestFirst();

    // 5. Drifting debris, by the security of the system the player is leaving.
    const auto leaving = yourShip ? yourShip->sys.lock() : nullptr;
    // The ship's sys still points at the system being left here, which is why this step stands
    // before the world is cleared. Leaving technology 0.5 for an intact system gives 3 to 22
    // pieces; with no ship, a leaving system at 0.2 or below, or a destroyed destination, it gives
    // 0.
    setSpaceShitVisible(s.destroyed == 0 && leaving && leaving->technology > 0.2f ? Rand(3, 22) : 0);

    // 6. The system's drone.
    if (settingsInts[kSettingSoundEffects] != 0) {
        const auto drones = platform::listFolder(kDroneFolder);
        const int32_t pick = Rand(0, static_cast<int32_t>(drones.size()) - 1);
        // An empty folder fails this test, and the system is then entered without a drone.
        if (pick >= 0 && pick < static_cast<int32_t>(drones.size())) {
            s.LoadASound = platform::loadSound(kDroneFolder + drones[static_cast<std::size_t>(pick)], false);
            // The sound is cued, given its pan and volume, and only then resumed, so it is not
            // heard at other settings first. The channel stays in s.loadChannel so that
            // updateSystem can release the sound once it has played.
            s.loadChannel = s.LoadASound ? platform::soundMixer().cue(s.LoadASound) : 0;
            platform::soundMixer().setPan(s.loadChannel, static_cast<float>(Rand(0, 0)));
            platform::soundMixer().setVolume(s.loadChannel, 0.5f);
            platform::soundMixer().resume(s.loadChannel);
        }
    }

    // 7. The world emptied and refilled with the player's ship and the system's own ships.
    clearGameWorld();
    if (mainHud) mainHud->items.clear();
    // Must stand between the two calls around it: loadGameWorld queues the ships whose system
    // equals yourShip->sys, so with the old value it would bring back the ships of the system just
    // left.
    if (yourShip) yourShip->sys = self;
    // This also empties the loading queue, so the traders, pirates and police queued further down
    // have to come after it.
    loadGameWorld();
    fadeOutTexties(1);
    backgroundShip::clearAllBackgroundShips();

    // 8-10. Background traffic between the available stations and parked groups near them.
    const auto stations = s.destroyed != 0 ? std::vector<std::shared_ptr<station>>{} : compileStationsHere(s, 1);
    const auto n = static_cast<int32_t>(stations.size());
    // Each group stands around a centre 220 to 645 units from a random station. Its ships take
    // places 72 degrees apart on a circle of radius 72, so five of them close the ring and a sixth
    // would land on the first. The station is used without a null test, so callers must make sure
    // that n is above 0.
    auto parkedGroups = [&](int32_t groups, int32_t largestGroup, bool parkingPoint) {
        for (int32_t g = 0; g < groups; ++g) {
            const auto at = getRandomStation(s, 1, 1);
            const double a = Rnd(0, 360), r = Rnd(220, 645);
            const double centreX = at->x + platform::cosDeg(a) * r, centreY = at->y + platform::sinDeg(a) * r;
            const int32_t size = Rand(1, largestGroup);
            for (int32_t m = 1; m <= size; ++m) {
                const int32_t px = toInt(centreX + platform::cosDeg(72 * m) * 72);
                const int32_t py = toInt(centreY + platform::sinDeg(72 * m) * 72);
                auto ship = backgroundShip::createbackgroundShip(generateShipRegistration(-1), px, py, "inactive");
                if (!ship) continue;
                ship->angle = static_cast<float>(72 * m - 180);
                // The first ship of a group takes its own place as its parking point and counts as
                // parked from the start; the others in the group get neither.
                if (parkingPoint && m == 1) ship->parkX = px, ship->parkY = py, ship->parked = 1;
            }
        }
    };
    // Two stations are the least this can work with: the loop below draws b again until it differs
    // from a, and with a single station it would never end.
    if (n > 1) {
        int32_t traffic = Rand(280, 450);
        // About one visit in 35 finds thin traffic, 69 to 120 ships instead of 280 to 450.
        if (Rand(1, 35) == 1) traffic = Rand(69, 120);
        for (int32_t i = 0; i < traffic; ++i) {
            const auto a = getRandomStation(s, 1, 1);
            auto b = getRandomStation(s, 1, 1);
            while (b == a) b = getRandomStation(s, 1, 1);
            const int32_t d = toInt(getDistance(b->x, b->y, a->x, a->y));
            const float h = getAngle(b->x, b->y, a->x, a->y);
            const std::string registration = generateShipRegistration(-1);
            // x and y each make their own Rnd(d, 0) draw, so the two offsets differ in length.
            // Rovers are thus scattered over an area reaching up to d from station b and are not
            // strung along one line.
            const auto tx = static_cast<float>(b->x + platform::cosDeg(h) * Rnd(d, 0));
            const auto ty = static_cast<float>(b->y + platform::sinDeg(h) * Rnd(d, 0));
            backgroundShip::createbackgroundShip(registration, toInt(tx), toInt(ty), "rove");
        }
        parkedGroups(Rand(1, 4), 5, true);
    }
    // Rarer extra groups of at most three ships without a parking point. One station is enough
    // here, unlike for the traffic above.
    if (n > 0 && Rand(1, 30) == 1) parkedGroups(Rand(1, 4), 3, false);

    // 11. Wrecks and junk from the system's own seed: the same on every visit.
    platform::seedRandom(seedFromString(s.name));
    const auto wreckPictures = platform::listFolder(kWreckFolder);
    const int32_t wrecks = Rand(3, 4);
    for (int32_t i = 0; i < wrecks; ++i) {
        const int32_t wy = Rand(-60000, 60000), wx = Rand(-60000, 60000);
        const int32_t k = Rand(1, 999999);
        // The number of pictures is the bound of this draw, so adding a file to the folder can
        // change the wrecks of existing systems. The draw is made before the test, and an empty
        // folder leaves the system without wrecks.
        const int32_t p = Rand(0, static_cast<int32_t>(wreckPictures.size()) - 1);
        if (p < 0 || p >= static_cast<int32_t>(wreckPictures.size())) continue;
        derelict::Create(kWreckFolder + wreckPictures[static_cast<std::size_t>(p)],
                         "unknown object " + platform::intToText(k), toInt(s.x + wx), toInt(s.y + wy), self);
    }
    // The later cases override the earlier ones. A draw of 10 at technology 0.5 gives 5 piles; a
    // system without stations gets 8 to 14 whatever its technology; a destroyed one, whose n is
    // also 0, ends with 14 to 23.
    float piles = static_cast<float>(Rand(8, 13)) * s.technology;
    if (n == 0) piles = static_cast<float>(Rand(8, 14));
    if (s.destroyed != 0) piles = static_cast<float>(Rand(14, 23));
    debugLog("Creating junk piles. " + platform::floatToText(piles) + " of them.");
    if (toInt(piles) != 0) {
        // Looked up afresh because `stations` was left empty for a destroyed system, while junk
        // may still gather at the stations there.
        const auto available = compileStationsHere(s, 1);
        const auto belts = s.compileAsteroidsHere();
        for (int32_t i = 0; i <= toInt(piles); ++i) {
            // 1 to 3 means a pile at a station, 5 and 6 one at a belt, and 4 one out in the open.
            // Where the system has no stations or no belts, their share goes to the open case as
            // well, so the loop never works on an empty list.
            const int32_t kind = Rand(1, 6);
            int32_t amount = 0, r = 0, px = 0, py = 0;
            if (kind <= 3 && !available.empty()) {
                const auto& st = available.size() == 1 ? available[0] : drawFrom(available);
                amount = Rand(5, 23);
                r = Rand(70, 200);
                px = toInt(st->x + Rand(2 * r, 2 * r));
                py = toInt(st->y + Rand(2 * r, 2 * r));
            } else if (kind >= 5 && !belts.empty()) {
                const auto belt = drawFrom(belts);
                amount = Rand(55, 83);
                r = belt->radius + Rand(-200, 250);
                px = toInt(belt->x + Rand(-400, 400));
                py = toInt(belt->y + Rand(-400, 400));
            } else {
                amount = Rand(25, 53);
                r = Rand(270, 700);
                px = toInt(s.x + Rand(kUnitsPerAu, kUnitsPerAu));
                py = toInt(s.y + Rand(kUnitsPerAu, kUnitsPerAu));
            }
            createJunkPile(px, py, r, amount);
        }
    }
    // Ends the seeded stretch. Without it the mission fields, traders and pirates below would
    // follow from the system's name too and tend to repeat on each visit.
    platform::seedRandom(platform::millisecs());

    // 12. How far out the planets go.
    s.furthestPlanetInAU = s.getFurthestPlanet();

    // 13. The junk fields of the junk-field mission.
    const std::string lowerName = platform::lower(s.name);
    if ((lowerName == "waessda" || lowerName == "aresswa") && storyVars[kJunkFieldMission] == 1) {
        const std::string stars(40, '*');
        debugLog(stars);
        debugLog("Loading " + lowerName + "'s junk fields for mission 60");
        debugLog(stars);
        // The walk goes over a snapshot, because remove changes junkList itself. The ordinary junk
        // of this system is taken away so that just the mission's fields remain.
        for (const auto& piece : junkList.snapshot())
            if (piece->sys.lock() == self) junkList.remove(piece);
        // Clears the equipment of an earlier entry, which would otherwise pile up each time the
        // player comes back during the mission.
        specialEquipment::removeAll();
        const int32_t fields = s.countRoidBeltsHere();
        for (int32_t i = 0; i < fields; ++i) {
            // There are as many fields as belts, but each field draws its belt anew, so one belt
            // may get two and another none. A system without belts never enters the loop.
            const auto belt = s.getRandomRoidBelt();
            const int32_t amount = Rand(25, 53), r = Rand(270, 700);
            const int32_t px = toInt(belt->x + Rand(-800, 800)), py = toInt(belt->y + Rand(-800, 800));
            createJunkPile(px, py, r, amount);
            const int32_t offsetY = Rand(-r, r), offsetX = Rand(-r, r);
            auto equipment = specialEquipment::Create(static_cast<float>(px + offsetX),
                                                      static_cast<float>(py + offsetY), 1);
            // Just the first field's piece is marked, and in one of the two systems, so an entry
            // marks at most one piece.
            if (equipment && i == 0 && lowerName == "waessda") equipment->theOne = 1;
        }
    }

    // 14. Traders, pirates and police.
    if (s.destroyed == 0) {
        int32_t traders = Rand(3, 5);
        // The threshold is itself drawn: below technology 0.78 the larger number never comes,
        // above 0.9 it is certain, and in between it grows likelier with technology.
        if (s.technology >= Rnd(0.78, 0.9)) traders = Rand(5, 12);
        // The test on n does more than keep traders out of systems without stations: the station
        // cases below use the result of drawFrom without a null test and rely on it.
        for (int32_t i = 0; i < traders && n > 0; ++i) {
            const auto from = yourShip ? yourShip->getRandomCloseSystem() : nullptr;
            auto trader = smallShip::New<cargoCarrier>();
            trader->createAt(nullptr, self, nullptr, 1);
            // Four equally likely starts: arriving from a neighbouring system, close by a station,
            // farther out on the way to a station, or near a belt. The first and third are under
            // split drive.
            switch (Rand(1, 4)) {
                case 1:
                    placeArrivingShip(s, *trader, from);
                    trader->warpON(1);
                    break;
                case 2: {
                    const auto st = drawFrom(stations);
                    const int32_t a = Rand(1, 360);
                    const int32_t d = Rand(130, 1200);
                    placeAround(*trader, st->x, st->y, a, d);
                    trader->angle = getAngle(trader->x, trader->y, st->x, st->y) - 90 - 180;
                    break;
                }
                case 3: {
                    const auto st = drawFrom(stations);
                    const int32_t a = Rand(1, 360);
                    placeAround(*trader, st->x, st->y, a, toInt(Rnd(2480, 24800)));
                    trader->angle = static_cast<float>(a - 180);
                    trader->warpON(1);
                    break;
                }
                default: {
                    // At a belt; a system without belts takes its centre.
                    const auto belt = s.getRandomRoidBelt();
                    const int32_t a = Rand(1, 360);
                    placeAround(*trader, belt ? belt->x : s.x, belt ? belt->y : s.y, a, toInt(Rnd(9920, 24800)));
                    trader->angle = static_cast<float>(a - 180);
                    break;
                }
            }
            trader->setActive();
            trader->decideWhatToDo(1, {}, "");
            shipToLoadFromPipe::setShip(trader);
            // A player wanted for heavy fines meets the law.
            if (yourShip && you && you->getTotalFines() > 50000 && trader->combatFriendly != 0) {
                if (Rand(1, 3) == 1) {
                    // The trader already has orders from decideWhatToDo; they are dropped so that
                    // the attack is its one task.
                    trader->clearAllTasks();
                    orderToAttackThePlayer(trader);
                } else if (Rand(1, 8) == 1) {
                    auto officer = smallShip::New<police>();
                    // yourShip->sys is already the new system here, so the officer appears where
                    // the player is. It gets no decideWhatToDo, just the attack order.
                    officer->createAt(nullptr, yourShip->sys.lock(), getShipKindByName("police viper"), 1);
                    const auto st = drawFrom(stations);
                    const int32_t a = Rand(1, 360);
                    placeAround(*officer, st->x, st->y, a, Rand(130, 1200));
                    officer->angle = static_cast<float>(a - 180);
                    officer->setActive();
                    orderToAttackThePlayer(officer);
                    shipToLoadFromPipe::setShip(officer);
                }
            }
        }
        wantedList.loadSystemAndThinkAboutIt(s);
        // Below 0.4 pirates may come, above 0.57 police are launched, and in between neither
        // happens. One entry in six brings one or two raiders, and story stages 23 and 24 add one
        // to four more, so six is the most.
        if (s.technology < 0.4f) {
            int32_t raiders = Rand(1, 6) == 1 ? Rand(1, 2) : 0;
            if (storyVars[kStoryStage] == 23 || storyVars[kStoryStage] == 24) raiders += Rand(1, 4);
            for (int32_t i = 0; i < raiders; ++i) pirateArrives(s, 1);
        } else if (s.technology > 0.57f) {
            if (const auto st = getRandomStation(s, 1, 0)) launchPoliceFromStation(st);
        }
    }

    // 15-17. The HUD markers; on the first visit the scan reveals them later. The junk of a destroyed system.
    const bool firstVisit = s.visible == 0;
    if (s.destroyed == 0) {
        if (firstVisit) {
            postInformation("SCANNING CURRENT SYSTEM...", 1, 0);
            // Starts the scan: updateSystem measures its steps from this time and gives the
            // markers that createHudMarkers gives at once on later visits.
            s.detect_wait = platform::millisecs();
        } else {
            createHudMarkers(s);
        }
    } else {
        for (const auto& st : compileStationsHere(s, 1)) {
            const int32_t amount = Rand(100, 250);
            createJunkPile(toInt(st->x), toInt(st->y), Rand(200, 800), amount);
        }
    }
    if (firstVisit) notifyImage(mapButtonImage, 2500);
    s.setVisible(1);
    // This is just the goal; updateSystem moves lightningLevel toward it frame by frame, so the
    // lightning fades in or out.
    lightningTarget = s.lightningSystem != 0 ? 1.0f : 0.0f;
    findWmaStationOnSystemLoad();  // last, once the system's stations are in the ship lists
}

// Needs a cleared HUD for the first two groups, since they add their markers without looking for
// existing ones; stations alone are checked.
void createHudMarkers(system& s) {
    markSelfAndBuoys(s);
    markBeltsAndPlanets(s);
    markNeighboursAndStations(s);
}

void markSelfAndBuoys(system& s) {
    const auto self = s.shared_from_this();
    hud_item::Create(mainHud, self, 1, 0)->special = 1;
    for (const auto& b : universe->bodies) {
        const auto beacon = std::dynamic_pointer_cast<buoy>(b);
        if (beacon && beacon->s.lock() == self) hud_item::Create(mainHud, beacon, 1, 0);
    }
}

void markBeltsAndPlanets(const system& s) {
    for (const auto& belt : s.compileAsteroidsHere()) hud_item::Create(mainHud, belt, 1, 0);
    int32_t planetMarkers = 0;
    for (const auto& b : s.planets) {
        // The list holds planets and moons together. The outer loop takes those whose parent is
        // the sun, and the inner one goes through the same list for bodies whose parent is that
        // planet. A planet with two moons adds 3 to the count.
        if (!std::dynamic_pointer_cast<planet>(b) || b->parent.lock() != s.sun1) continue;
        hud_item::Create(mainHud, b, 1, 0);
        ++planetMarkers;
        for (const auto& moon : s.planets)
            if (moon->parent.lock() == b) {
                hud_item::Create(mainHud, moon, 1, 0);
                ++planetMarkers;
            }
    }
    debugLog("created " + std::to_string(planetMarkers) + " planetary hud_items.");
}

void markNeighboursAndStations(const system& s) {
    // Reorders universe->systems itself, so positions in that list must not be kept across this
    // call.
    sortSystemsNearestFirst();
    // Starts at 1 because entry 0 is the nearest system, the one the player is in. With three
    // systems in the universe the size test ends the loop after two markers.
    for (std::size_t i = 1; i <= 3 && i < universe->systems.size(); ++i)
        hud_item::Create(mainHud, universe->systems[i], 1, 0);
    for (const auto& st : compileStationsHere(s, 1))
        if (!mainHud || !mainHud->getHudItemFromObject(st.get())) hud_item::Create(mainHud, st, 1, 0);
}

}  // namespace game
