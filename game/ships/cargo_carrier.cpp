// Cargo carriers: set-up, the per-step countdown and their plans.
#include "game/ships/cargo_carrier.h"

#include "game/shell/name_helpers.h"
#include "platform/random.h"

namespace game {

int32_t cargoCarrier::setup() {
    name = generateShipRegistration(-1);
    skill_level = platform::Rand(1, 4);
    faction = -1;
    setSkillLevel(skill_level);
    if (platform::Rand(1, 2) == 1) loadRandomMissiles();
    return 0;
}

int32_t cargoCarrier::decideWhatToDo(int32_t clearFirst, const std::vector<std::string>&, const std::string&) {
    if (clearFirst != 0) clearAllTasks();
    decideToGotoStationAndOut();
    return 0;
}

std::string cargoCarrier::update() {
    if (sentDistress >= 0) --sentDistress;
    smallShip::update();
    return "";
}

}  // namespace game
