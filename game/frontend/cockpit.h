// The in-flight HUD: everything of the cockpit display that is not a full-screen page, drawn once per frame
// while the player flies. In frame order: the shortcut keys of expert mode (or the column of HUD buttons), the
// target panel in the upper right corner, the two marker layers, the status row at the top left (money, fuel,
// ship name, cabin temperature, cargo), the speed readout and toggles at the bottom left, the options button,
// countdown timers and date, the shield and hull boxes, the department boxes with their repair orders, the
// reliability flash and the split build-up indicator.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui_kit/cockpit_values.h"

namespace game {

// The whole HUD for one frame (nothing while the developer console is open).
void drawHud();

// The steps of drawHud, in its order.

// The keys of the HUD buttons without the buttons (expert mode). False when the frame's HUD ends here.
bool handleExpertKeys();
// The target panel while the player's ship has a target. False when the target was dropped for its distance
// (the frame's HUD ends here).
bool drawTargetPanel();
// Where the status row leaves its pens: the x where the row ends (the cargo gauge goes there) and the x of the
// next toggle in the bottom row.
struct StatusRowPens {
    float x = 25;
    int32_t toggleX = 100;
};
// Money, fuel bar, ship name with refuelling, cabin temperature; the speed readout and the bottom toggles.
StatusRowPens drawStatusRow();
// The expert-mode toggle button: at `toggleX` in the bottom row while the buttons show, else at the left.
void drawExpertToggle(int32_t toggleX);
// The cargo gauge at pen x `x`.
void drawCargoGauge(float x);
// The options button, the timers and date, shield and hull boxes, department boxes, reliability flash and split
// build-up indicator.
void drawStatusBoxes();
// The column of image buttons at the right screen edge (nothing during a conversation).
void drawHudButtons();

// The range of the fitted tractor beam: value 18 gives 140, 19 gives 250, 20 gives 500; 0 without a beam.
int32_t tractorRange();

// A distance in galaxy units as the target panel shows it: beyond 124000 the first four characters of the LY
// value, from 6000 to 124000 the first three of the AU value, otherwise `units` followed by " OM".
std::string panelDistanceText(int32_t distance, const std::string& units);

// The danger word of a pirate's security rating.
std::string pirateStatusText(float securityRating);

}  // namespace game
