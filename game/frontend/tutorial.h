// The tutorial. Not built yet: there is no tutorial to create or run.
#pragma once

namespace game {

// Creates the tutorial at its first step; runs its current step once per frame; drops it.
inline void createTutorial() {}
inline void updateTutorial() {}
inline void freeTutorial() {}

}  // namespace game
