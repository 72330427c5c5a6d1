// Collecting the passenger portraits of the player's active missions.
#include "game/stations/passengers.h"

#include "game/base/diagnostics.h"
#include "game/stations/missions.h"
#include "platform/text.h"

namespace game {

// Leaves no list at all, which differs from the empty list loadPassengerImages makes when no
// mission has portraits.
void releasePassengerImages() { passengerImages.reset(); }

void loadPassengerImages() {
    releasePassengerImages();
    passengerImages.emplace();
    for (const auto& mission : playerMissions) {
        // getPeopleFromPassengerMission appends, so without this each reload would add the same
        // portraits to the mission again.
        mission->passengerImageList.clear();
        mission->getPeopleFromPassengerMission();
        passengerImages->insert(passengerImages->end(), mission->passengerImageList.begin(),
                                mission->passengerImageList.end());
    }
    if (!passengerImages->empty())
        debugLog(platform::intToText(static_cast<int64_t>(passengerImages->size())) +
                 " images loaded for passengers.");
}

}  // namespace game
