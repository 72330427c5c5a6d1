// The space view's camera: the galaxy point at the screen centre, the zoom, and the scroll velocity that the
// screen-space layers (stars, dust) move by. Galaxy points are drawn at x × zoom minus the screen origin.
#pragma once

namespace game {

extern double zoom;
extern double globalX, globalY;
extern float scrollVX, scrollVY;

// The galaxy position drawn at the screen's top-left corner, in zoomed units.
double getScreenOriginX();
double getScreenOriginY();

// Screen position of a galaxy coordinate.
inline float screenXOf(double x) { return static_cast<float>(x * zoom - getScreenOriginX()); }
inline float screenYOf(double y) { return static_cast<float>(y * zoom - getScreenOriginY()); }

}  // namespace game
