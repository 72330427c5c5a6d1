// Opening and closing the in-game pages from buttons: the ship pages and personal pages as sets that one button
// toggles, and the cargo page.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/frontend/pages.h"

namespace game {

// The ship pages and the personal pages (4 belongs to that set though no page of that number exists).
inline constexpr std::initializer_list<int32_t> kShipPages = {kShipInfoPage, kCargoPage, kUpgradesPage,
                                                              kMissionsPage, kPassengersPage};
inline constexpr std::initializer_list<int32_t> kPersonalPages = {kPersonalPage, 4, kPossessionsPage};

// Closes the open page with a negative beep when it is one of `pages` (fading the timed texts out with
// `fadeOnClose`); otherwise opens `page` with a HUD sound, fading the timed texts out. True when it opened it
// (hud_buttons.cpp).
bool togglePage(std::initializer_list<int32_t> pages, int32_t page, bool fadeOnClose);
// Closes the cargo page with a negative beep when it is open; otherwise opens it at the top with a HUD sound
// (the map's timed texts fade) (status_row.cpp).
void toggleCargoPage();

}  // namespace game
