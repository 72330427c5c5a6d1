// Making police ships.
#include "game/ships/police.h"

#include "game/shell/name_helpers.h"
#include "platform/random.h"

namespace game {

namespace {
// The weapon definition of the police gun.
constexpr const char* kPoliceGun = "council pulse cannon";
}  // namespace

int32_t police::setup() {
    name = "GP-" + generateShipRegistration(3);
    skill_level = platform::Rand(3, 5);
    faction = 0;
    makeThisOfShipKind(getShipKindByName("police viper"));
    setSkillLevel(skill_level);
    setMainWeaponByName(kPoliceGun);
    switchToWeapon(1);
    hull = 130;
    shield = 200;
    crew_captain = "OFFICER " + randomPersonName(1);
    return 0;
}

}  // namespace game
