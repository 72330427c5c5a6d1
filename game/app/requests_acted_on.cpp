// Acting on the game's requests.
#include "game/app/requests_acted_on.h"

#include "game/base/requests.h"
#include "game/stations/passengers.h"

namespace game {

void actOnGameRequests() {
    gameRequests.consume([](const Request& request) {
        switch (request.kind) {
            case RequestKind::PassengerPortraits: loadPassengerImages(); break;
        }
    });
}

}  // namespace game
