// The cockpit warning lamps on screen: the frame loop draws the lit lamps once per frame and counts their frames
// down. The lamps and their switches are ui_kit/lamp_switches.h.
#pragma once

#include "game/ui_kit/lamp_switches.h"

namespace game {

// Draws each lit lamp in row order and counts its frames down (a negative count moves further from 0, so it
// stays lit). Nothing while the developer console is open, so the lit lamps keep their state.
void updateWarningLights();

}  // namespace game
