// Asking a station for permission to dock: other ships join its docking queue; the player hails it and is
// refused for a criminal record, a bought-off record, a busy station or a tow, or else talks with its traffic
// controller, whose dialogue ends granted (into the queue) or cancelled.
#include <array>

#include "game/ui_kit/timed_texts.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/person.h"
#include "game/ships/speech_queue.h"
#include "game/ships/station.h"
#include "game/ships/station_requests.h"
#include "platform/clock.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// Counted from undockLimit, which unDock stamps only when the player leaves: a hail 2499 ms later
// is refused, one at 2500 ms passes.
constexpr int32_t kBusyAfterUndocking = 2500;  // ms

// Crimes for which stations turn the player away, with their wanted level. A record holding crimes of both
// levels has level 2, whose crimes are tested last.
struct WantedCrime {
    const char* entry;
    int32_t level;
};
// Keep the rows in rising order of level, since wantedLevel lets the last matching row win.
constexpr std::array<WantedCrime, 6> kWantedCrimes = {{
    {"MULTIPLE M.D.K. - $20000", 1},
    {"WANTED FELON - $40000", 1},
    {"SERIAL POLICE KILLER - $100000", 1},
    {"WANTED DEAD/ALIVE - $1000000", 1},
    {"DESTROYING PRIVATE VESSELS - $5000", 2},
    {"DESTROYING PRIVATE VESSEL - $2500", 2},
}};

// Indexed by the wanted level, so a new level in kWantedCrimes needs a row here too. Row 0 is
// never posted, as level 0 skips the refusal.
constexpr std::array<const char*, 3> kWantedRefusals = {
    "", "We do not allow police killers on board. please await a police escort.",
    "We do not allow killers on board. please await a police escort."};

const char* const kScriptFolder = "data/scripts/station/";

// The loop runs on after a match: a record with the first and the fifth entry is set to 1, then to
// 2. Without a player record the level is 0.
int32_t wantedLevel() {
    int32_t level = 0;
    if (!you) return level;
    for (const WantedCrime& crime : kWantedCrimes)
        if (platform::contains(you->crim_record, crime.entry)) level = crime.level;
    return level;
}

}  // namespace

// Returns 0 on every path, so the outcome of a hail shows only in the messages, the conversation
// and the queue.
int32_t station::communicate(const std::shared_ptr<smallShip>& other) {
    if (!other || !isYourShip(other.get()) || destroyed != 0) return 0;
    playIntercomBurst();
    // Cleared again by recordDocking and by dockCancel.
    other->askedforpermission = 1;
    postInformation("waiting for hail response...", 1, 0);
    askPermissionToDock(other);
    return 0;
}

// True means refused, and the caller must stop. The clock difference goes through wrapSub because
// the millisecond counter can wrap.
bool station::refusesBusyOrTowing(const std::shared_ptr<smallShip>& ship) {
    if (platform::wrapSub(platform::millisecs(), undockLimit) < kBusyAfterUndocking) {
        if (isYourShip(ship.get()))
            postInformation("We are currently busy at the moment. please try again in a few seconds.", 1, 0);
        return true;
    }
    if (isYourShip(ship.get()) && ship->tractor) {
        postInformation("You cannot dock whilst towing.", 1, 0);
        return true;
    }
    return false;
}

// The station must be owned by a shared_ptr, as shared_from_this hands it to the handler.
void station::startPermissionConversation(const std::string& script) {
    if (stationRequests.permissionConversation)
        stationRequests.permissionConversation(kScriptFolder + script, shared_from_this());
}

// Returns 1 only when another ship enters an empty queue; each path for the player returns 0. The
// player is not queued here: that waits for dockGranted, when the conversation ends well.
int32_t station::askPermissionToDock(const std::shared_ptr<smallShip>& ship) {
    if (!ship) return 0;
    if (!isYourShip(ship.get())) {
        // With A waiting, B is appended and gets 0; if B asks again the queue stays A, B.
        if (!dockingListOfShips.empty()) {
            if (!platform::contains(dockingListOfShips, ship->name)) dockingListOfShips.push_back(ship->name);
            return 0;
        }
        dockingListOfShips.push_back(ship->name);
        resetDockingLights();
        return 1;
    }
    if (available == 0) return 0;

    // Pirate stations ignore the criminal record, so they neither fire nor call the police here.
    const int32_t level = pirateStation != 0 ? 0 : wantedLevel();
    if (level != 0) {
        postInformation(kWantedRefusals[static_cast<std::size_t>(level)], 1, 0);
        allBatteriesFire(ship);
        sendPoliceAfterPlayer(1);
        return 0;
    }
    // The random number is drawn only for a bought-off record, because && stops early; swapping
    // the operands would shift the random sequence for everyone else. One ask in five is refused.
    if (yourShip->record.bought_off_crim_Record != 0 && platform::Rand(1, 5) == 1) {
        postInformation("Your ship registration number is linked to some shady dealings. Permission denied.", 1, 0);
        return 0;
    }
    if (refusesBusyOrTowing(ship)) return 0;

    // Tested before the fines, so a queued player gets this script instead of a second grant.
    if (platform::contains(dockingListOfShips, ship->name)) {
        startPermissionConversation("station_in_queue_already.ovl");
        return 0;
    }
    // With fines of 500, a ship holding 500 gets the first fines script and one holding 499 gets
    // the second. No money is taken here.
    const int32_t fines = you ? you->getTotalFines() : 0;
    if (pirateStation != 0) startPermissionConversation("station_ask_permission_pirate.ovl");
    else if (fines == 0) startPermissionConversation("station_ask_permission_3.ovl");
    else if (ship->money >= fines) startPermissionConversation("station_ask_permission.ovl");
    else startPermissionConversation("station_ask_permission_2.ovl");
    return 0;
}

// Acts on the ship's nearestStation at the moment it is called, not on the station given to the
// conversation; without one nothing changes.
void dockGranted(const platform::ImagePtr& speaker) {
    if (!yourShip) return;
    const auto at = yourShip->nearestStation.lock();
    if (!at) return;
    // Once only: a second entry would dock the player again as soon as the visit ends.
    if (!platform::contains(at->dockingListOfShips, yourShip->name)) at->dockingListOfShips.push_back(yourShip->name);
    playIntercomBurst();
    yourShip->ok_to_dock = 0;
    yourShip->askedPersmissionFrom = at;
    at->personImage = speaker;
    yourShip->lockedInToQueue = 0;
}

// Taking the name out of the queue matters for the next hail, which would otherwise be answered
// with the already-queued script.
void dockCancel(const platform::ImagePtr& speaker) {
    if (!yourShip) return;
    const auto at = yourShip->nearestStation.lock();
    if (!at) return;
    playIntercomBurst();
    yourShip->getToldToWait = 0;
    yourShip->ok_to_dock = 0;
    yourShip->askedforpermission = 0;
    at->resetLightsDone();
    at->stationLightData[7] = 0;
    at->personImage = speaker;
    yourShip->lockedInToQueue = 0;
    platform::removeFirst(at->dockingListOfShips, yourShip->name);
}

}  // namespace game
