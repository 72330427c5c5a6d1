// Giving ships orders.
#include "game/ships/ship_orders.h"

#include "game/ships/small_ship.h"

namespace game {

std::shared_ptr<taskThing> taskThing::Create(const std::shared_ptr<smallShip>& ship, const std::string& mode,
                                             int32_t atX, int32_t atY, const std::string& description) {
    auto task = std::make_shared<taskThing>();
    task->mode = mode;
    task->x = atX;
    task->y = atY;
    task->description = description;
    if (ship) ship->tasks.add(task);
    return task;
}

}  // namespace game
