// Ship orders (`taskThing`): the entries of a ship's order queue, the first being the current order. An order
// can be given (it is recorded in the queue); carrying orders out, the docking and undocking state machines
// and the planning of the NPC kinds are not built yet, so a given order is never followed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class smallShip;

class taskThing {
public:
    // A new order with those fields, appended to the end of the ship's queue.
    static std::shared_ptr<taskThing> Create(const std::shared_ptr<smallShip>& ship, const std::string& mode,
                                             int32_t atX, int32_t atY, const std::string& description);

    std::string mode;  // the kind of order, compared lower-cased
    int32_t x = 0, y = 0;
    float distance = 0, angle = 0;
    std::string description;
    int32_t complete = 0;
    int32_t m = 0, m1 = 0;
    int32_t j = 0, k = 0, l = 0, n = 0;
    float o = 0, p = 0;
    std::shared_ptr<void> obj;  // the order's target: ship, station, belt or system
    int32_t gotoDistance = 479;
    int32_t pauseM = 0;
};

}  // namespace game
