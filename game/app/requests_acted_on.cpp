// Acting on the game's requests.
#include "game/app/requests_acted_on.h"

#include <malloc.h>

#include "game/app/new_game.h"
#include "game/base/requests.h"
#include "game/base/session.h"
#include "game/base/text_helpers.h"
#include "game/frontend/cut_scenes.h"
#include "game/frontend/death_screen.h"
#include "game/frontend/derelict_interior.h"
#include "game/frontend/station_visit.h"
#include "game/frontend/wormhole_transit.h"
#include "game/ships/derelict.h"
#include "game/ships/player_buoys.h"
#include "game/ships/player_death.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_lists.h"
#include "game/ships/station_lookup.h"
#include "game/ships/station.h"
#include "game/ships/station_requests.h"
#include "game/ships/system_stations.h"
#include "game/stations/conversations.h"
#include "game/stations/passengers.h"
#include "game/stations/player_docking.h"
#include "game/stations/story_director.h"
#include "game/universe/universe_requests.h"
#include "game/world/system_entry.h"
#include "game/world/system_update.h"

namespace game {

namespace {

// The derelict of that name among the simulated ships; null when it has gone.
std::shared_ptr<derelict> derelictNamed(const std::string& name) {
    for (auto& wreck : shipsOfClass<derelict>(currentShips))
        if (equalsIgnoreCase(wreck->name, name)) return wreck;
    return nullptr;
}

// The visit of the station's interior, frame by frame until the player leaves; what a frame asks for (a passenger's
// portraits) is acted on before the next. Then the space outside fades in and the story director steps.
// The heap's free pages go back to the system once the interior is built and again once it is left: a docking or
// a load frees as much as a hundred megabytes (the space scene, the game replaced), which the allocator would
// otherwise keep, and the next visit would add its own high water on top.
void visitStation(const std::shared_ptr<station>& at) {
    if (at && yourShip) {
        StationVisit visit(at);
        malloc_trim(0);
        while (visit.step()) actOnGameRequests();
        visit.leave();
        malloc_trim(0);
    }
    screenFadeAlpha = 1.0f;
    overlord->update();
}

void actOn(const Request& request) {
    switch (request.kind) {
        case RequestKind::PassengerPortraits: loadPassengerImages(); break;
        case RequestKind::BoardDerelict: boardDerelict(derelictNamed(request.text)); break;
        case RequestKind::PlayerDied:
            // A new game chosen there is a request of its own, started where requests are acted on: never inside
            // the step that destroyed the ship (a mission's script may be running it).
            deathScreen(lastPlayerDeath.killer, lastPlayerDeath.cargoExplosion);
            break;
        case RequestKind::NewGame: startNewGame(0); break;
        case RequestKind::PlayCutScene: cutScene::runCutScene(request.text, request.detail); break;
        case RequestKind::VisitStation: visitStation(findStationInShipLists(request.text)); break;
    }
}

// A scene runs where it is asked for; the player's ship is read out before and after it, as for the queue.
void runScene(const Request& request) {
    refreshPlayerReadout();
    actOn(request);
    refreshPlayerReadout();
}

}  // namespace

void actOnGameRequests() {
    // The screens a request opens, and the panels drawn after, read the player's ship as it stands.
    refreshPlayerReadout();
    bool actedOn = false;
    gameRequests.consume([&actedOn](const Request& request) {
        actedOn = true;
        actOn(request);
    });
    // A request may have changed the player's ship (a new game, a visit's end): it is read out again.
    if (actedOn) refreshPlayerReadout();
}

void answerSceneRequests() { gameRequests.setSceneRunner(runScene); }

void answerUniverseRequests() {
    universeRequests.buoyShutDown = forgetShutDownBuoy;
    universeRequests.wormholeTransit = carryThroughWormhole;
    universeRequests.cometDestination = [] { return getAnyRandomSystem(1); };
    universeRequests.systemEntry = enterSystem;
    universeRequests.systemUpdate = updateSystem;
}

void answerStationRequests() {
    stationRequests.permissionConversation = [](const std::string& scriptFile, const std::shared_ptr<smallShip>& with) {
        topic::Create(scriptFile, with, nullptr, "none", 0, -1, 1);
    };
    stationRequests.playerDocked = [](station& at, int32_t flag) { receivePlayer(at, flag); };
    stationRequests.playerUndocked = [](station& at, int32_t showLaunch) { seePlayerOff(at, showLaunch); };
}

}  // namespace game
