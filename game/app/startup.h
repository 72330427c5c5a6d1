// The start-up loaders: the shared pictures and sounds in their fixed order, the galaxy from its seed with the
// fixed sequence that follows it, the HUD layers and the objects other parts create at start-up, all filled
// before the first frame.
#pragma once

#include <string>
#include <vector>

namespace game {

// The first loader, before the logo fades in.
void loadResources();
// The second loader, after the logo has faded in.
void loadResources2();

// Lets go of what the two loaders filled: every picture, sound and cued channel they set, the HUD layers, the
// galaxy and its nebula grid, as before the first loader ran.
void releaseResources();

// The pictures and sounds the loaders could not load in this run (they are not reported otherwise).
const std::vector<std::string>& missingResources();

}  // namespace game
