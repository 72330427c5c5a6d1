// Sound effects heard at the player's ship.
#include "game/ships/heard_sounds.h"

#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/base/sound_helpers.h"
#include "game/ships/player_ship.h"
#include "platform/random.h"

namespace game {

// Plays sounds at the volume for their distance from yourShip, returning channel 0 without a ship;
// playImpactSound picks a sound and goes the same way.
platform::ChannelId playSoundHeardFrom(const platform::SoundPtr& sound, double x, double y) {
    if (!yourShip) return 0;
    return playSoundAtDistance(sound, static_cast<float>(platform::toInt(getDistance(x, y, yourShip->x, yourShip->y))));
}

platform::ChannelId playImpactSound(double x, double y) {
    // Both ends can be drawn, hence size - 1: four sounds give 0..3.
    const auto pick = static_cast<std::size_t>(platform::Rand(0, static_cast<int32_t>(impactSounds.size()) - 1));
    return playSoundHeardFrom(impactSounds[pick], x, y);
}

}  // namespace game
