// Ship orders (`taskThing`): the entries of a ship's order queue, the first being the current order. The queue
// operations, the order modes and the docking and undocking state machines are smallShip's (ship_orders.cpp,
// docking.cpp); the NPC kinds' planning fills the queue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/ships/hud_target.h"

namespace game {

class smallShip;

class taskThing {
public:
    // A new order with those fields, appended to the end of the ship's queue.
    static std::shared_ptr<taskThing> Create(const std::shared_ptr<smallShip>& ship, const std::string& mode,
                                             int32_t atX, int32_t atY, const std::string& description);

    std::string mode;  // the kind of order, compared lower-cased
    int32_t x = 0, y = 0;  // the target point; "asteroid roam" keeps its idle timer here while idling
    float distance = 0;    // distance to the target point, recomputed on each step
    float angle = 0;       // the heading that flies toward the target point, recomputed on each step
    std::string description;
    int32_t complete = 0;  // 1 when done: the next step removes the order
    int32_t m = 0;         // start time in milliseconds; 0: not started
    int32_t m1 = 0;        // duration in milliseconds (the good's index for the special-asteroid orders)
    int32_t j = 0;
    int32_t k = 0;  // "asteroid roam": 1 while idling; "mine": the asteroid kind
    int32_t l = 0;  // "mine": the good the mining yields
    int32_t n = 0;  // "mine": time of the last yield
    float o = 0, p = 0;
    HudTarget obj;  // the order's object: target ship, station, belt, body or system
    int32_t gotoDistance = 479;  // arrival distance of "asteroid roam" legs
    int32_t pauseM = 0;  // when the countdown timers were paused
};

}  // namespace game
