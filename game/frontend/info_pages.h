// The information pages about the ship, the player and the game world: ship information, personal profile,
// cargo hold, possessions, news, active missions, passengers, upgrades, data discs, contacts, credit history
// and online chat. Not built yet: each page draws nothing while it is open.
#pragma once

#include <cstdint>

namespace game {

inline void drawChatScreen() {}
inline void drawShipInfoScreen() {}
inline void drawPersonalScreen() {}
inline void drawCargoScreen() {}
inline void drawPossessionsScreen() {}
inline void drawNewsScreen() {}
inline void drawMissionsScreen() {}
inline void drawPassengersScreen() {}
inline void drawUpgradesScreen() {}
inline void drawDiscListScreen() {}
inline void drawDiscReaderScreen() {}
inline void drawContactsScreen() {}
inline void drawMoneyHistoryScreen() {}

// Starts the staged reveal of the ship information page over again.
inline void restartReportReveal() {}

// The cargo page's scroll position.
inline int32_t cargoScrollPosition = 0;

}  // namespace game
