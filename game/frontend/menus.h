// The menus: the title menu and the options menu. Not built yet: the title menu returns at once as if NEW GAME
// had been chosen, the options menu returns at once.
#pragma once

#include <cstdint>
#include <memory>

#include "game/stations/person.h"

namespace game {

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

}  // namespace game
