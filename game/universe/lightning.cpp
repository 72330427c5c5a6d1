// The lightning level value.
#include "game/universe/lightning.h"

namespace game {

float lightningLevel = 0;

}  // namespace game
