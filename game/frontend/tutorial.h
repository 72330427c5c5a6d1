// The tutorial. Not built yet: there is no tutorial to run.
#pragma once

namespace game {

inline void updateTutorial() {}

}  // namespace game
