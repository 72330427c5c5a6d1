// Buoys and junk. Not built yet: there is no junk to update.
#pragma once

namespace game {

inline void updateAllJunk() {}

}  // namespace game
