// The walker base: the one rebel station, placed at start-up. It is no ordinary station for the player (not
// available), takes ships in through its list of docking ships rather than its queue, talks only with a captain
// or a pilot, and welcomes the docking player with everything it has for free of any fee.
#include "game/ui_kit/timed_texts.h"
#include "game/base/saved_game_values.h"
#include "game/ships/player_ship.h"
#include "game/stations/conversations.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/stations/player_docking.h"
#include "game/stations/walker_base.h"
#include "game/stations/station_interior.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

void createWalkerBase() {
    walkerBase = station::Create<tbase>("data/images/rebelBase1.png", "WALKER BASE", 482194, 40248, nullptr);
    walkerBase->available = 0;
    walkerBase->sys = walkerBase->getClosestSystem();
}

void tbase::generateUp() {
    station::generateUp();
    if (destroyed != 0) return;
    enterView();
    mountGunsAndChatter();
    platform::seedRandom(platform::millisecs());
}

int32_t tbase::askPermissionToDock(const std::shared_ptr<smallShip>& ship) {
    if (!ship || refusesBusyOrTowing(ship)) return 0;
    const bool player = isYourShip(ship.get());
    if (player && you && (you->job == "captain" || you->job == "pilot")) {
        startPermissionConversation(docking.contains(ship) ? "station_in_queue_already.ovl"
                                                           : "station_ask_permission.ovl");
        return 0;
    }
    if (player)
        for (const auto& other : shipsOfClass<station>(specialShips2))
            if (other.get() != this) other->docking.remove(ship);
    if (!docking.contains(ship)) docking.add(ship);
    ship->ok_to_dock = 0;
    return 0;
}

void tbase::dock(const std::shared_ptr<smallShip>& ship, int32_t flag) {
    if (!ship || platform::contains(dockedShips, ship->name)) return;  // a ship never docks twice
    ship->stationDockedName = platform::lower(name);
    recordDocking(*ship);
    if (!isYourShip(ship.get())) return;

    const auto player = yourShip;
    beginPlayerDocking(*this, *player);
    populateStation();
    player->docked = 1;
    if (flag != 0) return;

    computerExit = 0;
    player->make_it_so = 0;
    shipsAvailableToBuy.clear();
    offerDataDiscs(*this, true);
    offerWeapons(*this, *player, true);
    offerUpgrades(*this, true);
    speechQueue.clear();
    if (redockingAfterLoad == 0) fadeToBlack(2000);
    clearInformation();
    postInformation("Welcome aboard. Be well. Be the truth.", 1, 0);
    speechQueue.clear();
    redockingAfterLoad = 0;
    finishPlayerDocking(*this);
}

}  // namespace game
