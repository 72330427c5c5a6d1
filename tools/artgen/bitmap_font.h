// A 5 x 7 pixel capital font for the few words painted into pictures (logo, title, news mastheads, labels).
#pragma once

#include <string>

#include "raster.h"

namespace artgen {

// Width in pixels of a text at a pixel size (one glyph cell is 6 x 8 units, the last column blank).
int textWidth(const std::string& text, float unit);
// Draws the text with its top-left corner at (x, y); every font pixel is a `unit` x `unit` square.
void drawText(Canvas& c, const std::string& text, float x, float y, float unit, const Rgba& colour);

}  // namespace artgen
