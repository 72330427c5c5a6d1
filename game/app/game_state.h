// The state of a game in progress has its one owner here: what a running game fills on every floor below, and
// the player with it. A new game, a load and the tests reset it whole through resetGameState; each floor's
// values are reset from here, downward.
#pragma once

namespace game {

// What becomes of the player's ship when the game's state is reset.
enum class PlayersShip { Leaves, Stays };

// Empties every list and resets every game-wide value that a running game fills: the simulated world, missions,
// timers, news, photographs, buoys, battles, messages, the story's values and the calendar (as at program
// start); the looping sounds of space and stations fall silent and the player's ship leaves the game with the
// player character's mission history and the names of the save it was played from (or, with PlayersShip::Stays,
// stays the player's, out of the emptied world, and those stay with it). The player character stays, without
// possessions, record or contacts. What the start-up loaders filled (the galaxy, pictures, sounds) stays; the
// galaxy's systems become unseen again and its stations whole.
void resetGameState(PlayersShip ship = PlayersShip::Leaves);

}  // namespace game
