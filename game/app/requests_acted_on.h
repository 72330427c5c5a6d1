// The program's side of the game's requests: what the world, ships and stations asked for is done here, once a
// pass, after the world step and before the HUD and the open page are drawn. The modal scenes, and what the
// universe and the stations ask for, are answered at once, by the handlers set here at start-up.
#pragma once

namespace game {

// Acts on every pending request, oldest first. The player readout is refreshed first, for the screens a request
// opens and the panels drawn after, and again after acting on any request.
void actOnGameRequests();

// Sets the runner of the modal scenes (game/base/requests.h): a derelict's boarding, the death screen, a station
// visit and a script's cut scene run where the step (or the script call) that asks for them stands.
void answerSceneRequests();

// Sets the handlers of the universe's requests (game/universe/universe_requests.h): a buoy that shut down loses its
// HUD marker, a wormhole carries the player's ship through, a comet moves on to a system with stations, and a
// system's entry and frame are the world step's.
void answerUniverseRequests();

// Sets the handlers of the stations' requests (game/ships/station_requests.h): a hail's permission dialogue is
// started, and the player's docking and undocking go on with the station's side of the visit.
void answerStationRequests();

}  // namespace game
