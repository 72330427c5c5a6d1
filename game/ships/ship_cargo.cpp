// The cargo a ship carries: the room left in its hold.
#include <numeric>

#include "game/ships/small_ship.h"

namespace game {

int32_t smallShip::getCargoFree() const {
    const int64_t carried = std::accumulate(cargo.begin(), cargo.begin() + 33, int64_t{0});
    return static_cast<int32_t>(static_cast<double>(actualCargoSize) - static_cast<double>(carried));
}

}  // namespace game
