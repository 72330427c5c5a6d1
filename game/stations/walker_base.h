// The walker base: the one rebel station, placed at start-up, with its own permission and docking rules
// (walker_base.cpp).
#pragma once

#include <cstdint>
#include <memory>

#include "game/ships/station.h"

namespace game {

// The walker base: not available to the player as a station, it takes anyone in through its own docking list
// and lets only captains and pilots talk to it.
class tbase : public station {
public:
    using station::station;

    // The station's generateUp, then the crowd size, picture, lights, guns and chatter channel drawn again.
    void generateUp() override;
    // The busy and towing refusals; a captain or pilot gets the permission dialogue, anyone else joins the
    // docking ships. Always 0.
    int32_t askPermissionToDock(const std::shared_ptr<smallShip>& ship) override;
    // As a station's docking, without queue, repairs, space battles, fee, ships for sale or mission board;
    // every disc, weapon and upgrade is offered and the player is welcomed.
    void dock(const std::shared_ptr<smallShip>& ship, int32_t flag) override;
};

// The walker base; made at start-up.
inline std::shared_ptr<tbase> walkerBase;

// Places the walker base at its fixed position in the closest system: not available, size 3.2, random heading,
// moved from currentShips to specialShips2.
void createWalkerBase();

}  // namespace game
