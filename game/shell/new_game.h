// Starting a new game. The full opening of a new game (clearing every list, calendar, economy, news, upgrades,
// the intro and the tutorial) is not built yet. Until it is, a new game puts the player's ship, a "Lochu Detra"
// named "HL-E3QW" captained by John Tamber, at the home station of "andinti" and enters that system, so that
// the home system shows with its stations, ships, wrecks and junk.
#pragma once

#include <cstdint>

namespace game {

void startNewGame(int32_t skipIntro);

}  // namespace game
