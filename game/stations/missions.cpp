// Taking a mission offer from the station's board.
#include "game/stations/missions.h"

#include "game/shell/galactic_time.h"
#include "game/ships/player_ship.h"

namespace game {

void takeMission(const std::shared_ptr<LUAMission>& offer) {
    if (!offer || playerMissions.contains(offer)) return;
    if (yourShip) ++yourShip->missionsAccepted;
    playerMissions.add(offer);
    if (galacticTime) offer->takenDateAndTime = galacticTime->GetDate() + " / " + galacticTime->getTime(0);
}

}  // namespace game
