// The board of wanted criminals. Each entry is one text of five fields joined by ", ": the captain's name, the
// bounty, the kills, the ship's registration and the system the captain was last seen in. The board drifts as
// the player visits stations, brings its pirates into systems the player enters, loses a pirate when it dies and
// is sorted highest bounty first. The player's own entry ("john tamber", any case) is never drifted away,
// removed or made into a ship.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace game {

class station;
class system;

class pirateWantedList {
public:
    // With a chance of 1 in 30 a name of the fixed table, else a random male name.
    std::string getPirateName() const;
    // A random system below technology 0.6 that is not destroyed; "" when there is none.
    std::string getLastSeenSystem() const;
    // A random bounty (2300 to 345444) and the danger level (kills) that goes with it.
    void getRandomDangerLevel(int32_t& bounty, int32_t& danger) const;
    // 1 when a captain of that name (ignoring case) is on the list.
    int32_t isOnTheWantedList(const std::string& name) const;
    // Takes the first entry of that captain's name (trimmed, ignoring case) off the list.
    void removePossiblePirate(const std::string& captain);
    // Drifts the entries: each with a chance of 1 in 450 (every one with `touchAll`) has one value changed and
    // moves to the front; then one entry is replaced by a new one with a chance of 1 in 3500 (always with
    // `replaceOne`); then the list is sorted.
    void jiggle(int32_t touchAll, int32_t replaceOne);
    // Turns the entries last seen in the entered system into pirates near one of its belts, sometimes with
    // police already after them. Only in systems of technology 0.61 or less that are not destroyed.
    void loadSystemAndThinkAboutIt(const system& entered);
    // A new board of 7 to 10 entries.
    void generate();
    // The station computer's wanted page: a five-column table at (x, y), red at the top to green at the bottom.
    void drawWantedList(const station& at, int32_t x, int32_t y) const;
    // Highest bounty first; equal bounties keep their order.
    void sortByBounty();
    // The board as read from a save: the stored player entry is replaced by a fresh one at the front.
    void loadFromEntries(const platform::TextList& entries);
    // Appends the player's own entry as the story script brands the player: "JOHN TAMBER", "$250000000", the
    // kills, the ship and its system as they are now. The board is sorted at its next drift or load.
    void addPlayerEntry();

    // A new game's board.
    static void preparePirateWantedList();

    platform::TextList wanted;
};

inline pirateWantedList wantedList;

// True for a crime that puts the player on the board: one that names them wanted "dead/alive", in any case.
bool crimePutsPlayerOnBoard(std::string_view crime);

// A bounty or kills field as a number: trimmed, any "$" removed.
int32_t wantedNumber(const std::string& entry, int32_t field);

}  // namespace game
