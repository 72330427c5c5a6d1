// The full-screen information pages drawn over the running game while `activeScreen` (open_page.h) holds their
// number: the dispatch that draws the open one each frame, the panels and close buttons every page shares,
// and the pages built here (help, the two galaxy-map pages and the photographs page). Every page is a panel image
// at the left screen edge, vertically centred; a big page closes with an "X" button at its top right.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/base/open_page.h"

namespace game {

// Once per frame in flight (not while the developer console is open): Escape closes the page (and the help
// labels and timed texts go); then the open page draws.
void drawActiveScreen();

// The top of a panel image of height `panelHeight`, centred on the screen (integer halves).
int32_t pageTop(int32_t panelHeight);

// What the pages share. The medium or big panel in white at alpha 1 at (0, T); each returns T.
int32_t drawMediumPanel();
int32_t drawBigPanel();
// A page button: rounded, no fill bar, caption centred, not usable during a conversation, in the caller's
// colour. True when clicked; the click is consumed.
bool pageButton(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view caption);
// The "X" of a big page at (626, T + 7), in grey after white at alpha 1 with alpha blending.
bool bigPageCloseClicked(int32_t top);
// The grey full-width "X" bar of a medium page opened from another page, at (5, T + 7).
bool subPageCloseClicked(int32_t top);

// The pages built here; each draws only while `activeScreen` holds its number.
void drawHelpScreen();         // the keys of the game
void drawMapScreen();          // the galaxy map with the player's ship and its position
void drawSecondMapScreen();    // the galaxy map alone
void drawPhotographsScreen();  // the recon photographs

}  // namespace game
