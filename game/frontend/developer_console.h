// The developer console: a drop-down text console with game-changing commands. Not built yet, and play never
// sets it up: it is never open.
#pragma once

namespace game {

// True while the console is shown.
inline bool developerConsoleOpen() { return false; }

}  // namespace game
