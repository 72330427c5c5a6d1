// What a station asks of the stations floor while the player deals with it: the permission dialogue of a hail is
// one of the stations' conversations; the player's docking (the crowd, what the station sells, the fee, the
// mission board, the visit of the interior) and undocking (the conversations dropped, the launch) are the
// stations' side of a visit. The program sets the handlers at start-up (answerStationRequests,
// game/app/requests_acted_on.h); a request is acted on at once, where the station's call stands, so that its
// effects and random draws keep their place; with no handler set it is not acted on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class smallShip;
class station;

struct StationRequests {
    // The permission dialogue `scriptFile` starts, with `with` as the ship talked with.
    void (*permissionConversation)(const std::string& scriptFile, const std::shared_ptr<smallShip>& with) = nullptr;
    // The player's ship has docked at `at` (recorded among its docked ships); `flag` as station::dock takes it.
    void (*playerDocked)(station& at, int32_t flag) = nullptr;
    // The player's ship has left `at`; `showLaunch` as station::unDock takes it.
    void (*playerUndocked)(station& at, int32_t showLaunch) = nullptr;
};

// The handlers of the game's stations.
inline StationRequests stationRequests;

}  // namespace game
