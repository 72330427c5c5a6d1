// Buoys and junk. Not built yet: there is no junk to update.
#pragma once

namespace game {

inline void updateAllJunk() {}
// The pictures of junk; start-up loads none yet.
inline void loadJunkImages() {}

}  // namespace game
