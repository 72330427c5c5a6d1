// The supernova of a star system, one frame at a time as the cut-scene player drives it: the sun swells, shrinks
// to nothing, pauses and explodes, and the system is destroyed for good.
#pragma once

#include <cstdint>

#include "game/universe/player_view.h"

namespace game {

class system;

// One frame of the supernova of `s` (the first call starts it and moves the camera far away): the shake, the
// universe updated and drawn (around `player`), the sun's glare at the screen centre at the sequence's size, and the next state.
// Returns 1 on the frame the sequence ends (the system is then destroyed), else 0.
int32_t updateSupernova(system& s, const PlayerView& player);

}  // namespace game
