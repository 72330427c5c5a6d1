// The menus: the title menu and the options menu. Not built yet: both return at once.
#pragma once

#include <cstdint>

namespace game {

// 1 when a menu has started or loaded a game itself.
inline int32_t gameStartedFromMenu = 0;

// The modal title menu; returns when the player starts or loads a game.
inline void titleMenu() {}
// The modal options and pause menu.
inline void optionsMenu(int32_t /*flag*/) {}

}  // namespace game
