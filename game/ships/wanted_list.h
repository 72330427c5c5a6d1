// The wanted-pirate list. Not built yet: no pirate is wanted, and entering a system brings none of them in.
#pragma once

namespace game {

class system;

// Lets the wanted pirates of the list that lie in the system enter it with the player.
inline void wantedListThinksAboutSystem(const system& /*entered*/) {}

class pirateWantedList {
public:
    // Draws up a new game's list of wanted pirates.
    static void preparePirateWantedList() {}
};

}  // namespace game
