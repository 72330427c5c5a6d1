// The HUD's drawing of its layers and markers: where a marker sits (on its object or on the ring around the
// screen centre), how it draws, fades, reacts to the mouse and stacks with its neighbours, and the compass ring of
// the main layer. The layers and markers themselves are kept in game/ships/hud_markers.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/ships/hud_markers.h"
#include "platform/object_list.h"

namespace game {

// A distance in galaxy units as the markers show it: up to 80 AU the first four characters of the AU value
// (12000 units each), beyond that the first five of the LY value (124000 units each), both as "%#.9g" texts.
std::string markerDistanceText(int32_t distance);

// The marker's object's galaxy position and the marker's screen position for this frame, at ring scale `scale`.
void computeHudItem(hud_item& item, float scale);
// computeHudItem, then the marker: glow and label while hovered, the target's trail, the icon and pointers.
void drawHudItem(hud_item& item, float scale);
// One frame of the layer: ring easing, hover stacking, the compass ring (main layer only), the markers (a marker
// whose object has left the game goes), now and then the pruning of duplicate markers, and the attention rings.
void drawHudLayer(hud& layer);

// The markers hovered this frame, the first being the anchor of the stack, and the anchor's position (0, 0
// when there is no stack).
inline platform::ObjectList<hud_item> hoveredHudItems;
inline int32_t hoverStackX = 0, hoverStackY = 0;

// 1 while hovered system markers draw their small system map (with the "system planet viewer" upgrade).
inline int32_t systemViewerOn = 1;

// Appends the marker unless it is listed already.
void addHoveredHudItem(const std::shared_ptr<hud_item>& item);
// Spreads the hovered markers into a vertical stack while the mouse stays over it; clears it otherwise.
void stackHoveredHudItems();

}  // namespace game
