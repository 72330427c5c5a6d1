// The player's ship.
#include "game/ships/player_ship.h"

#include <vector>

#include "game/universe/random_pick.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/random.h"

namespace game {

std::shared_ptr<system> playerControlled::getRandomCloseSystem() {
    if (!universe) return nullptr;
    sortSystemsNearestFirst();
    const auto own = sys.lock();
    const auto wanted = static_cast<std::size_t>(platform::Rand(2, 4) + 1);
    std::vector<std::shared_ptr<system>> nearest;
    for (const auto& s : universe->systems) {
        if (nearest.size() == wanted) break;
        if (s != own) nearest.push_back(s);
    }
    return pickRandom(nearest);
}

}  // namespace game
