// The player's docking at a station and undocking from it (player_docking.cpp): the stations floor's side of a
// visit, run on the station the player docks with. The program installs receivePlayer and seePlayerOff as the
// handlers of stationRequests.playerDocked and playerUndocked; the walker base builds its own docking from the
// steps below.
#pragma once

#include <cstdint>

namespace game {

class playerControlled;
class station;

// Entering: the world fades out, the fee is paid, the goods for sale are drawn and the interior is visited; with
// a non-zero flag it stops once the ship is marked docked.
void receivePlayer(station& at, int32_t flag);
// Leaving: the player's ship is pushed out, the goods for sale are dropped and, with `showLaunch`, the launch
// animation plays before the system is loaded again.
void seePlayerOff(station& at, int32_t showLaunch);

// The first steps of a player's docking at any station: the queue hold, split-drive sounds, portrait and last
// speaker dropped; timers and notifications paused, a piece of the galaxy map revealed, the other stations'
// sounds paused; a full shield, at rest, one docking more, texts faded, target dropped.
void beginPlayerDocking(station& at, playerControlled& player);
// What the station sells during the visit. Ships: drawn from the kinds the system's technology allows, seeded by
// the station's name, at most 12. Discs, weapons and upgrades: those a draw, the technology or a grant allow, or
// with `every` all of them; the player's fitted weapons are always offered.
void offerShipsForSale(station& at, const playerControlled& player);
void offerDataDiscs(station& at, bool every);
void offerWeapons(station& at, const playerControlled& player, bool every);
void offerUpgrades(station& at, bool every);
// The world fades to black: `worldFor` ms of world frames, then the black cover grows to full.
void fadeToBlack(int32_t worldFor);
// The end of a player's docking shared by every station: special prices, timers and notifications resumed, and
// the interior visit (a VisitStation scene: the program runs it at once, then the fade-in and the story
// director's step), so that the docking returns once the player has left again.
void finishPlayerDocking(const station& at);

}  // namespace game
