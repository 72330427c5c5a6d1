// Acting on the game's requests.
#include "game/app/requests_acted_on.h"

#include "game/base/requests.h"
#include "game/base/text_helpers.h"
#include "game/frontend/death_screen.h"
#include "game/frontend/derelict_interior.h"
#include "game/ships/derelict.h"
#include "game/ships/player_death.h"
#include "game/ships/ship_lists.h"
#include "game/stations/passengers.h"

namespace game {

namespace {

// The derelict of that name among the simulated ships; null when it has gone.
std::shared_ptr<derelict> derelictNamed(const std::string& name) {
    for (auto& wreck : shipsOfClass<derelict>(currentShips))
        if (equalsIgnoreCase(wreck->name, name)) return wreck;
    return nullptr;
}

}  // namespace

void actOnGameRequests() {
    gameRequests.consume([](const Request& request) {
        switch (request.kind) {
            case RequestKind::PassengerPortraits: loadPassengerImages(); break;
            case RequestKind::BoardDerelict: boardDerelict(derelictNamed(request.text)); break;
            case RequestKind::PlayerDied: {
                const PlayerDeath death = lastPlayerDeath;  // a new game chosen on the screen clears the report
                deathScreen(death.killer, death.cargoExplosion);
                break;
            }
        }
    });
}

}  // namespace game
