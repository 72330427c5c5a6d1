// A star system's frame: the world step's answer to system::update.
#pragma once

namespace game {

class system;

// One frame of the system: the lightning level eased, the scanning reveal advanced, the arrival drone released
// once it has played; with a player's ship, the position fields relative to it and, in the player's system,
// lightning and random arrivals.
void updateSystem(system& s);

}  // namespace game
