// The wanted-pirate list. Not built yet: no pirate is wanted, and entering a system brings none of them in.
#pragma once

#include <cstdint>
#include <string>

namespace game {

class station;
class system;

class pirateWantedList {
public:
    // 1 when a pirate captain of that name is on the list.
    int32_t isOnTheWantedList(const std::string& /*name*/) const { return 0; }
    // Draws up a new game's list of wanted pirates.
    void preparePirateWantedList() {}
    // Takes the first pirate of that captain's name off the list; the list holds none yet.
    void removePossiblePirate(const std::string& /*captain*/) {}
    // The station computer's wanted-pirates page at (x, y); the list holds none yet, so it shows nothing.
    void drawWantedList(const station& /*at*/, int32_t /*x*/, int32_t /*y*/) const {}
};

inline pirateWantedList wantedList;

// Lets the wanted pirates of the list that lie in the system enter it with the player.
inline void wantedListThinksAboutSystem(const system& /*entered*/) {}

}  // namespace game
