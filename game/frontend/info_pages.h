// The information pages about the ship, the player and the game world, each drawn by drawActiveScreen while
// `activeScreen` holds its number: ship information (ship_info_screen.cpp), personal profile
// (personal_screen.cpp), cargo hold (cargo_screen.cpp), upgrades (upgrades_screen.cpp), active missions and
// passengers (missions_screen.cpp), data discs (disc_screens.cpp), and news, contacts, credit history and
// possessions (record_screens.cpp), and the online chat (chat_screen.cpp), which play never opens.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/ui_kit/scroll_bar.h"

namespace game {

class smallShip;
class upgrade;

// ---- Online chat (switched off: nothing turns it on) ----

void drawChatScreen();
inline int32_t onlineChatEnabled = 0;

// ---- Ship information ----

// The ship report: identity, mass, fuel, engine figures, sizes, weapons, and a critical systems report whose
// department rows are revealed one by one.
void drawShipInfoScreen();
// Starts the staged reveal over: [0][0] = now, and each department row k waits [k][1] = Rand(200, 3000) ms.
void restartReportReveal();
inline std::array<std::array<int32_t, 2>, 4> reportReveal{};

// ---- Personal ----

// The player character's name, age, money, ratings, criminal record and possessions (or, toggled in debug
// mode with left Shift + A, the raw statistics).
void drawPersonalScreen();
inline int32_t personalStatsView = 0;  // 1: the statistics view

// ---- Cargo hold ----

// How full the hold is, and every good aboard with its quantity and an EJECT button that arms its ejection.
void drawCargoScreen();
inline std::optional<TScrollBar> cargoScrollBar;  // made on the page's first frame
// The text of the hold's gauges (this page's and the HUD's): the whole capacity less the free tonnes, " / ", the
// whole capacity; counted wide, as a hold whose goods each saturate at INT32_MAX tonnes is far fuller than that.
std::string cargoGaugeText(const smallShip& ship);

// ---- Upgrades ----

// The fitted upgrades, one row per name rolled out row by row, or the details of the selected one.
void drawUpgradesScreen();
inline float upgradeRowsShown = 0;
inline std::shared_ptr<upgrade> selectedUpgrade;  // null: the list shows

// ---- Missions and passengers ----

// The active missions as mission cards with CANCEL; back to the ship page once none is left.
void drawMissionsScreen();
// The passenger missions in a compact list (nothing opens this page).
void drawPassengersScreen();

// ---- Data discs ----

// Makes the two disc scroll bars when they do not exist.
void setupDiscScrollBars();
// The discs the ship owns, each with expunge and READ buttons.
void drawDiscListScreen();
// The text of the disc being read, in a scrolling column.
void drawDiscReaderScreen();
inline std::optional<TScrollBar> discListScrollBar, discReaderScrollBar;
inline std::string currentDiscPath;
inline std::string discText;  // each line of the disc followed by " [br] "

// ---- News, contacts, credit history and possessions ----

void setupNewsScrollBar();
void setupMoneyScrollBar();
// The latest news article as a newspaper clipping.
void drawNewsScreen();
// The people the player knows, with what they do.
void drawContactsScreen();
// The recent money changes (big page; reached with the "credit history" upgrade).
void drawMoneyHistoryScreen();
// The player's possessions (nothing opens this page: the personal page lists them itself).
void drawPossessionsScreen();
// The player's possessions upper-cased from (x, y), 8 pixels apart, or a line saying there are none.
void drawPossessionList(int32_t x, int32_t y);
inline std::optional<TScrollBar> newsScrollBar, contactsScrollBar, moneyScrollBar;

}  // namespace game
