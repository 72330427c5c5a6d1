// Textured polygons: images drawn along thick lines with colours blended from end to end. Only the set-up that
// every opening of the graphics mode calls is here so far.
#pragma once

namespace game {

class TPoly {
public:
    // Prepares textured-polygon drawing for the current graphics driver. The drawing layer needs no set-up of its
    // own yet, so this does nothing until the textured lines are built.
    static void Initialise() {}
};

}  // namespace game
