// Sound effects heard at the player's ship: a sound made somewhere in the galaxy plays at the volume for its
// distance from the ship.
#pragma once

#include "platform/sound.h"

namespace game {

// The sound as heard at the player's ship from the galaxy point (x, y), the distance truncated to whole units;
// nothing plays without a player's ship.
platform::ChannelId playSoundHeardFrom(const platform::SoundPtr& sound, double x, double y);

// One of the four impact sounds (drawn whether or not it plays), heard from (x, y).
platform::ChannelId playImpactSound(double x, double y);

}  // namespace game
