// The intro of a new game. Not built yet: nothing plays.
#pragma once

namespace game {

// The modal intro sequence: music and dated history lines over the introduction pictures.
inline void playIntroSequence() {}

}  // namespace game
