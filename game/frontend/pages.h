// The full-screen information pages drawn over the running game while `activeScreen` holds their number:
// their numbers, the dispatch that draws the open one each frame, and the pages built here (help, the two
// galaxy-map pages and the photographs page). Every page is a panel image at the left screen edge, vertically
// centred; a big page closes with an "X" button at its top right.
#pragma once

#include <cstdint>

namespace game {

// The page numbers `activeScreen` takes (0 = no page open).
enum PageNumber : int32_t {
    kNoPage = 0,
    kShipInfoPage = 1,
    kPersonalPage = 2,
    kMapPage = 3,
    kPossessionsPage = 5,
    kCargoPage = 6,
    kMissionsPage = 7,
    kPassengersPage = 8,
    kUpgradesPage = 9,
    kPhotographsPage = 11,
    kSavePage = 12,
    kLoadPage = 13,
    kNewsPage = 14,
    kDiscListPage = 15,
    kDiscReaderPage = 16,
    kContactsPage = 17,
    kSecondMapPage = 18,
    kMoneyHistoryPage = 19,
    kHelpPage = 20,
    kChatPage = 21,
};

// The open full-screen page.
inline int32_t activeScreen = kNoPage;

// Once per frame in flight (not while the developer console is open): Escape closes the page (and the help
// labels and timed texts go); then the open page draws.
void drawActiveScreen();

// The top of a panel image of height `panelHeight`, centred on the screen (integer halves).
int32_t pageTop(int32_t panelHeight);

// The pages built here; each draws only while `activeScreen` holds its number.
void drawHelpScreen();         // the keys of the game
void drawMapScreen();          // the galaxy map with the player's ship and its position
void drawSecondMapScreen();    // the galaxy map alone
void drawPhotographsScreen();  // the recon photographs

}  // namespace game
