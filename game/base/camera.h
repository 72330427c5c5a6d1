// The camera of the space view: its zoom, the galaxy position drawn at the screen centre, and its scroll this
// frame. The player's ship moves it; everything drawn in space reads it.
#pragma once

namespace game {

// The zoom of the space view and the zoom it moves toward.
inline double zoom = 1;
inline double targetZoom = 0;

// The camera: the galaxy position drawn at the screen centre.
inline double globalX = 0, globalY = 0;

// The camera's scroll this frame, which the screen-space layers (stars, dust) drift against.
inline float scrollVX = 0, scrollVY = 0;

}  // namespace game
