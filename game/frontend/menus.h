// The menus and full-screen pages: the title menu, the options menu and the page the frame loop draws. None of
// them is built yet: the title menu returns at once as if NEW GAME had been chosen, the options menu returns at
// once and no page opens.
#pragma once

#include <cstdint>

#include "game/shell/input_sampling.h"
#include "game/stations/person.h"
#include "platform/input.h"

namespace game {

// The open full-screen page: 0 none, 3 galaxy map, 7 missions, 11 photographs, 13 load page.
inline int32_t activeScreen = 0;
// 1 when a menu has started or loaded a game itself.
inline int32_t gameStartedFromMenu = 0;

// The modal title menu; returns when the player starts or loads a game. Choosing NEW GAME prepares the player
// character, which is what it does now.
inline void titleMenu() {
    captainName = "JOHN TAMBER";
    you = std::make_shared<man>();
    you->setupYou();
    you->name = captainName;
    you->generate("none", 0, -1, 0);
    you->money = 250;
    you->age = 26;
    you->gender = 0;
    you->job = "captain";
}
// The modal options and pause menu.
inline void optionsMenu(int32_t /*flag*/) {}

// Escape closes an open page; then the open page is drawn.
inline void drawActiveScreen() {
    if (activeScreen != 0 && keyHitThisFrame(platform::key::kEscape) > 0) activeScreen = 0;
}

}  // namespace game
