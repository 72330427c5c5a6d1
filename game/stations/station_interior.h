// The walk-around interior of a station, visited once the player's ship has docked. Not built yet.
#pragma once

#include <memory>

namespace game {

class station;

// The visit of the station's interior, which ends with the player leaving the station. Not built yet: the
// player leaves at once (an undocking with the launch animation).
void visitStation(const std::shared_ptr<station>& at);

}  // namespace game
