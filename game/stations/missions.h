// The player's Lua missions and the station's mission board. A mission is one Lua script in its own engine: the
// game asks the script whether the offer exists, for its texts, prize, contact and destination, whether it may be
// taken or cancelled and, every 400 ms while it is active, whether it is complete. The board is drawn from the
// mission kinds by the security and technology of the player's system on each docking.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/stations/lua_script_engine.h"
#include "platform/image.h"
#include "platform/object_list.h"

namespace game {

class missionBountyTrigger;

// A mission, on the station's board as an offer or among the player's active missions.
class LUAMission : public std::enable_shared_from_this<LUAMission> {
public:
    // A new offer of the kind ("data/missions/" + kind + ".ovl") appended to missionBoard; none (with a trace)
    // when the script gives no prototype (as a missing or damaged one does) or offers no prize.
    static std::shared_ptr<LUAMission> createMission(const std::string& kind);
    // A mission made from a script file in a fresh engine, not yet on any list. A script that cannot be read,
    // decoded or run is reported on standard output as "Error: " + why; the mission is kept (its calls fail).
    static std::shared_ptr<LUAMission> fromScript(const std::string& file);

    // Takes the offer when the script lets it: missionsAccepted + 1, joins playerMissions (staying on the board)
    // with the galactic date and time, then the script's takeMission with the agreed prize. A refusal goes to
    // the ticker; 0.
    int32_t takeMission();
    // Makes the mission the player's without asking canTakeMission: missionsAccepted + 1, joins playerMissions
    // with the galactic date and time, then the script's takeMission with the agreed prize.
    void activate();
    // The script's picture, or "data/images/brokenImage.png" when it names no non-empty file inside the data
    // folder.
    std::string getImageFile();
    std::string getBigDesc();
    std::string getSmallDesc();
    // "" when the player may take (cancel) the mission, else the refusal.
    std::string canTakeMission();
    std::string canCancel();
    std::string getContact();
    std::string getDestination();
    // Asks canCancel; when it allows or `force` is set the mission is cancelled at its next update, otherwise
    // the refusal is posted as an important ticker message.
    int32_t cancel(int32_t force);
    int32_t CreatePrototype();
    int32_t getPrize();
    // A cancellation is carried out, or (at most every updateSpeed ms) the script is asked whether the mission
    // is complete. Either ends the mission: it leaves the lists and is recorded with the player. 1 once ended.
    int32_t update();
    // The script's cleanUp, then the mission leaves playerMissions.
    int32_t stop();
    // Fills passengerImageList with the portraits the script's getPeople names (one random person's when it
    // names none). 0.
    int32_t getPeopleFromPassengerMission();
    // Where the picture is asked among the terms: not at all, before the destination (a board offer) or last (a
    // mission a script gives).
    enum class PictureTerm { None, BeforeDestination, Last };
    // Asks the script for the texts, prize and contact, then the destination, with the picture where `picture`
    // puts it; the update clock starts just before the destination is asked.
    void readTerms(PictureTerm picture);
    // The key the player's records keep: the name of the script's decoded copy without its extension, lower-cased,
    // so a random suffix drawn when the script was read follows the path ("data/missions/cargo1_qxbtaf").
    const std::string& recordKey() const { return recordKey_; }

    std::string filename;
    std::string recordKey_;
    std::string small;  // title
    std::string big;    // description
    int32_t prize = 0;
    std::string contact;
    std::unique_ptr<TLuaScriptEngine> se;  // none for a mission made without a script: it answers nothing
    int32_t updateSpeed = 400;
    int32_t startUpdate = 0;
    std::string destination;  // may hold a grid cell "[x, y]"
    int32_t showContact = 0;
    std::vector<platform::ImagePtr> passengerImageList;
    platform::ImagePtr tempImage;  // the contact's portrait, once loaded
    std::string imageFile;
    platform::ImagePtr image;
    std::string takenDateAndTime;
    int32_t haggled = 0;
    int32_t haggleRating = 1;   // a haggle wins one time in haggleRating
    float haggleExtra = 1;      // the prize factor of a won haggle
    std::string successHaggle;  // posted when a haggle wins
    std::string failedHaggle;   // posted when it does not
    int32_t cancelled = 0;      // 1: cancelled, carried out at the next update
    int32_t complete = 0;       // 1 once ended
    int32_t alien = 0;  // 1: written in the alien script
    // The card animation: the text column's offset and its target, the extra description width, the alpha of
    // the picture and prize and its target.
    float textWidthA = 0, TextWidthB = 0, textWidthC = 0, textWidthD = 0, textWidthE = 0;

private:
    // Calls the script function with one result wanted (0 for none) and the argument, if any; a failure is
    // traced. False on failure.
    bool ask(const std::string& function, int32_t resultCount, std::optional<double> argument = std::nullopt);
    std::string askText(const std::string& function);
    int32_t askNumber(const std::string& function);
    // Ends the mission: it leaves the board and the player's list and is complete. 1.
    int32_t finish();
    // Draws the haggle odds and lines, and whether the offer is written in the alien script.
    void drawOfferTerms();
};

// The offers of the station the player is docked at, and the player's active missions (at most 4).
inline platform::ObjectList<LUAMission> missionBoard;
inline platform::ObjectList<LUAMission> playerMissions;
inline constexpr int32_t kMaxActiveMissions = 4;
inline constexpr const char* kBrokenImageFile = "data/images/brokenImage.png";

// Takes the offer (see LUAMission::takeMission) unless it is already active.
void takeMission(const std::shared_ptr<LUAMission>& offer);

// Updates every active mission in list order; ended missions leave the list.
void updateAllMissions();
// Stops every mission of the player (their scripts clean up) and removes it.
void stopAllMissions();

// The bounty and cleaner triggers of the missions.
inline platform::ObjectList<missionBountyTrigger> triggerList;

// 1 once the cleaner capital ship of the story has been destroyed (the developer panel reports it).
inline int32_t cleanerCapitalShipDestroyed = 0;

// Rebuilds the board of the station the player docked at (a pirate station's when `pirate`); with `allKinds`
// one offer of every kind.
void generateMissionBoard(int32_t pirate, int32_t allKinds);

// True while the player has active missions.
inline bool playerHasActiveMissions() { return !playerMissions.empty(); }

// What scripts and conversations do with missions.
// "You already have too many missions." with four active, else the script's refusal lower-cased ("" to allow).
std::string canGivePlayerMission(const std::string& file);
// Stops every active mission, then makes the file's mission active at once, even when its script cannot run.
void givePlayerMission(const std::string& file);
// Removes the first active mission of that file name without calling its script.
void removePlayerMission(const std::string& file);
// 2 when a mission of that file was failed, else 1 when one was completed, else 0.
int32_t missionHasFinished(const std::string& file);
// The conversation command "givemission": the mission of the file becomes active when its script lets the
// player take it (a refusal is only traced; no mission is stopped). A missing file ends the game; a damaged one
// is reported and still asked for its prototype, which it then cannot give.
void giveMissionFromConversation(const std::string& file);
// Cancels (forced) the first active mission whose long description mentions the text, ignoring case.
void cancelMissionMentioning(const std::string& text);

}  // namespace game
