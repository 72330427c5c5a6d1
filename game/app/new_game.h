// Starting a new game. startNewGame turns whatever state the program is in (fresh after start-up, a game in
// progress or a finished one) into the opening of a new game: the player's ship "HL-E3QW", a "Lochu Detra"
// captained by John Tamber, near an asteroid belt of the home system Andinti with $50 and two units of hydrogen
// fuel, a fresh calendar, the first news, the intro and the tutorial. The galaxy itself is not generated again;
// its stations are made whole and the pirates missions put on a bounty are removed.
#pragma once

#include <cstdint>

namespace game {

// resetGameState, then the new game's opening; with `skipIntro` 0 the intro plays first.
void startNewGame(int32_t skipIntro);

// The world begun afresh around the player's ship as it is (nothing without one): the game's state is reset with
// the ship staying, the economy is generated anew, the ship updates once and its system is entered again. Play
// does not call it.
void restartWorldAroundThePlayer();

}  // namespace game
