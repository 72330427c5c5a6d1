// The galaxy map: every star system as a glow at its map position, the hover label, the zoomed view of a
// selected system with its typed description and the panel of its planets and stations, the player's route,
// the travel history, station marks and the toolbar. Its state lives here between frames, so the map keeps it
// while it is closed and reopened.
#pragma once

#include <cstdint>
#include <memory>

#include "game/ships/hud_target.h"
#include "platform/object_list.h"

namespace game {

class system;

// The zoomed view: open while mapSelectedSystem is set, closing (easing back to the system's glow) while
// mapClosingSystem is set and nothing is selected, closed otherwise.
inline std::shared_ptr<system> mapSelectedSystem;
inline std::shared_ptr<system> mapClosingSystem;
inline float mapZoomX = 0, mapZoomY = 0;              // current centre of the zoomed view
inline float mapZoomTargetX = 0, mapZoomTargetY = 0;  // where the centre eases to
inline float mapZoomSize = 1, mapZoomTargetSize = 1;
inline float mapDimAlpha = 0, mapDimTargetAlpha = 0;  // the black layer behind the view
inline float mapPanelOffset = 200, mapPanelTargetOffset = 0;  // the side panel slides in from the right

// The planet or station whose panel button the mouse is over in this frame, where that button is and where the
// body was drawn in the zoomed view.
inline HudTarget mapHoverBody;
inline int32_t mapHoverButtonX = 0, mapHoverButtonY = 0;
inline int32_t mapHoverBodyX = 0, mapHoverBodyY = 0;
inline int32_t mapHoverBodyRadius = 0;

// The toolbar's toggles.
inline int32_t mapShowNebula = 0, mapShowRegions = 0, mapShowStations = 0, mapShowHistory = 0;

// The systems the player marked with right clicks, in marking order.
inline platform::ObjectList<system> mapRoute;

// Opens the zoomed view of `s` as a click on it does; the view centres on (centreX, centreY).
void selectMapSystem(const std::shared_ptr<system>& s, int32_t centreX, int32_t centreY);
// Closes the zoomed view as the GO TO MAP button does: it zooms back to the system and the typed texts fade.
void closeGalaxyMapView();
// A new game or a loaded one: the view closed at once and the map's view state back to its start values.
void resetGalaxyMapView();

// Draws the interactive galaxy map into (x, y, width, height) and handles its input for this frame. A `bare` map
// shows only the systems, the route and the zoomed view (no names, labels, description, panel or buttons, and
// the nebula toggle is switched off); it selects a system only by hovering it while `selectOnHover` is set.
// Returns 0.
int32_t drawMapAtHere(int32_t x, int32_t y, int32_t width, int32_t height, int32_t bare, int32_t selectOnHover);

}  // namespace game
