// The small map of a star system (its sun, planets, moons, stations, belts, ships and the player around it),
// drawn by the HUD over a hovered system marker, by the galaxy map's zoomed view, by scripts and over the launch
// animation of a station the player leaves. It draws the world as it stands and keeps no state of its own, so it
// sits with the ships it shows, below the stations and the panels that draw it.
#pragma once

#include <cstdint>

namespace game {

class system;

// The world-to-map scale of `s` on a map `size` pixels across: its outermost planet orbit fills 0.46 of the
// size. 0 for a system without planets (everything is then drawn at the centre).
float systemMapScale(const system& s, float size);

// Draws the map of `s` centred at (x, y), `size` pixels across, and records where each planet, moon and station
// was drawn (their drawnMapX, drawnMapY). Switches: showShips draws the system's ships as coloured blobs,
// showLabels names the planets and moons under the mouse, scaleBar together with showLabels and finished draws
// the scale bar, crosshair draws lines across the screen through the player's position. The drawing state is
// restored afterwards. Returns 0.
int32_t drawMapOfYourself(const system& s, int32_t x, int32_t y, float size, int32_t scaleBar, int32_t showShips,
                          int32_t showLabels, int32_t finished, int32_t crosshair);

}  // namespace game
