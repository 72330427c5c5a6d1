// Making police ships.
#include "game/ships/police.h"

#include "game/shell/name_helpers.h"
#include "game/ships/weapons.h"
#include "platform/random.h"

namespace game {

int32_t police::setup() {
    name = "GP-" + generateShipRegistration(3);
    skill_level = platform::Rand(3, 5);
    faction = 0;
    makeThisOfShipKind(getShipKindByName("police viper"));
    setSkillLevel(skill_level);
    setMainWeaponByName(kPoliceWeaponName);
    switchToWeapon(1);
    hull = 130;
    shield = 200;
    crew_captain = "OFFICER " + randomPersonName(1);
    return 0;
}

}  // namespace game
