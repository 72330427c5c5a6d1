// The full-screen page open over the running game: the page numbers, the one now open and whether a mission
// offer opened the map page. Anything may ask whether a page is open or open one by its number; the pages
// themselves and their dispatch are the front end's.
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

// The millisecond time at which a mission offer opened the galaxy map page with its destination selected; 0
// otherwise. While it is set the map's view buttons return to the missions page and its toolbar is inactive;
// whatever closes the pages for something else (a conversation starting) sets it back to 0.
inline int32_t mapSelectionTime = 0;

}  // namespace game
