// The player's record: what the player has done and carries from ship to ship (the money history, the systems
// entered, the story's progress, the data discs owned, the fighting, flying and mission figures and the ships
// killed). The world's events add to it, the personal pages show it and a saved game writes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text.h"

namespace platform {
class Stream;
}

namespace game {

struct PlayerRecord {
    // Puts the line reason + "," + amount first into the money history, which keeps the newest 19.
    void noteMoneyChange(const std::string& reason, int32_t amount);
    // The history as a count and that many sized strings, newest first; loading replaces the history and stops
    // at the first entry a damaged stream cannot give whole.
    void saveMoneyHistoryToStream(platform::Stream& stream) const;
    void loadMoneyHistoryFromStream(platform::Stream& stream);

    platform::TextList moneyHistory;     // "reason,amount", newest first
    std::vector<std::string> footsteps;  // the names of the systems the player has entered
    std::string plotPoint = "unstarted";
    int32_t cluesFound = 0;
    int32_t bought_off_crim_Record = 0;
    platform::TextList ownedDataDiscs;
    int32_t bulletsFired = 0, missilesFired = 0, bulletsHit = 0, missilesHit = 0;
    int32_t WarpedTimes = 0, minedFor = 0, dockedTimes = 0;
    int32_t missionsAccepted = 0, missionsCompleted = 0, missionsCancelled = 0;
    platform::TextList shipsYouveKilled;
};

}  // namespace game
