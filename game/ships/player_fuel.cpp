// The player's split-drive fuel: refuelling from the hydrogen fuel in the hold.
#include "game/ships/player_ship.h"
#include "game/stations/goods.h"

namespace game {

namespace {
int32_t hydrogenFuel() { return getGoodIndex("hydrogen fuel"); }
}  // namespace

int32_t playerControlled::refuel(int32_t flag) {
    const int32_t hydrogen = hydrogenFuel();
    if (flag == 0 || cargo[hydrogen] <= 0 || fuel >= static_cast<float>(fuelcells)) return 0;
    fuel += 1;
    --cargo[hydrogen];
    if (fuel > static_cast<float>(fuelcells)) fuel = static_cast<float>(fuelcells);
    return 0;
}

int32_t playerControlled::areYouDesperateForFuel() const { return fuel < 2.0f && cargo[hydrogenFuel()] <= 0 ? 1 : 0; }

}  // namespace game
