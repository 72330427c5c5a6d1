// The player's Lua missions, the station's mission board and the mission triggers. Only what the job console
// reads is built: a mission's card fields, the board and active lists, and taking an offer. Running mission
// scripts, generating the board and the triggers are not built yet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/image.h"
#include "platform/object_list.h"

namespace game {

class missionTrigger;

// A mission, on the station's board as an offer or among the player's active missions.
class LUAMission {
public:
    // The reason the mission cannot be cancelled now; empty when it can. Mission scripts are not run yet, so
    // nothing refuses.
    std::string canCancel() const { return ""; }

    std::string filename;
    std::string small;  // title
    std::string big;    // description
    int32_t prize = 0;
    std::string contact;
    std::string destination;  // may hold a grid cell "[x, y]"
    int32_t showContact = 0;
    platform::ImagePtr tempImage;  // the contact's portrait, once loaded
    std::string imageFile;
    platform::ImagePtr image;
    int32_t haggled = 0;
    int32_t haggleRating = 1;   // a haggle wins one time in haggleRating
    float haggleExtra = 1;      // the prize factor of a won haggle
    std::string successHaggle;  // posted when a haggle wins
    std::string failedHaggle;   // posted when it does not
    int32_t alien = 0;          // 1: written in the alien script
    std::string takenDateAndTime;
    // The card animation: the text column's offset and its target, the extra description width, the alpha of
    // the picture and prize and its target.
    float textWidthA = 0, TextWidthB = 0, textWidthC = 0, textWidthD = 0, textWidthE = 0;
};

// The offers of the station the player is docked at, and the player's active missions (at most 4).
inline platform::ObjectList<LUAMission> missionBoard;
inline platform::ObjectList<LUAMission> playerMissions;
inline constexpr int32_t kMaxActiveMissions = 4;

// Junk pieces destroyed by bullets, reset and read by the junk-clearing missions.
inline int32_t junkDestroyedCount = 0;

// Takes the offer: the ship's missionsAccepted + 1, the mission joins playerMissions (it stays on the board) with
// the galactic date and time it was taken.
void takeMission(const std::shared_ptr<LUAMission>& offer);

inline void updateAllMissions() {}
// Stops every mission of the player and removes it.
inline void stopAllMissions() { playerMissions.clear(); }

// The bounty and cleaner triggers of the missions.
inline platform::ObjectList<missionTrigger> triggerList;

// 1 once the cleaner capital ship of the story has been destroyed (a mission function reports it).
inline int32_t cleanerCapitalShipDestroyed = 0;

// Builds the mission board of the station the player docked at (a pirate station's when `pirate`). Not built
// yet: the board stays empty.
inline void generateMissionBoard(int32_t /*pirate*/, int32_t /*unused*/) {}

// True while the player has active missions.
inline bool playerHasActiveMissions() { return !playerMissions.empty(); }

}  // namespace game
