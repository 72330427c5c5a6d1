// The title menu: NEW GAME, LOAD GAME, OPTIONS and QUIT over the running universe and the turning planet.
#pragma once

#include "game/frontend/menus.h"

namespace game {

// One run of the title menu, a frame at a time (titleMenu is the thin loop around it).
class TitleMenu {
public:
    // The entry work: the fade-in starts, the menu music (with MUSIC on), the planet and a black first frame.
    TitleMenu();
    // One frame; false once the player has started a new game or chosen a save. Escape and QUIT end the
    // program.
    bool step();
    // The closing work: lightning cleared, the fade to black (unless a save was chosen), the hum paused.
    void finish();

    // Where the button row starts on this screen: NEW GAME, then every 130 pixels to the right.
    static int32_t rowX();
    static int32_t rowY();

    MenuBackdrop backdrop;
    float humVolume = 0;
};

}  // namespace game
