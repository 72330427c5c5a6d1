// Sound effects placed in space: a sound heard from a distance plays quieter, and not at all beyond 600 units.
// Every effect plays only while the sound-effects setting is on. Also the channels that ships keep for their
// looping and repeated sounds.
#pragma once

#include <optional>

#include "platform/sound.h"

namespace game {

// The volume a sound heard from `distance` plays at: 0.75 - 0.00125 x distance, at most 0.75; none beyond 600.
std::optional<float> volumeAtDistance(float distance);

// Plays the sound on a new channel at the volume for its distance, while the sound-effects setting is on.
// Returns the channel, or 0 when nothing plays.
platform::ChannelId playSoundAtDistance(const platform::SoundPtr& sound, float distance);

// A kept channel given a new sound: the old channel is stopped (a paused channel is never released by the mixer
// on its own) and the sound is cued, paused, at `volume` on the channel returned.
platform::ChannelId recueSound(platform::ChannelId old, const platform::SoundPtr& sound, float volume);

// The sound played as it is, at `volume`.
platform::ChannelId playSoundEffect(const platform::SoundPtr& sound, float volume);

}  // namespace game
