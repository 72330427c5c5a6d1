// Buoys and junk. Not built yet: there is no junk to update, and start-up loads none of its pictures.
#pragma once

#include "platform/image.h"

namespace game {

inline void updateAllJunk() {}
inline void loadJunkImages() {}

// The strip of debris pictures ("data/images/anim.png").
inline platform::ImagePtr junkAnimImage;

}  // namespace game
