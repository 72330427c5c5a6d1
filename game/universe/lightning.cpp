// The lightning level and its target.
#include "game/universe/lightning.h"

namespace game {

float lightningLevel = 0;
float lightningTarget = 0;

}  // namespace game
