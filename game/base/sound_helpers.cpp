// Sound effects placed in space.
#include "game/base/sound_helpers.h"

#include <algorithm>

#include "game/base/settings.h"

namespace game {

std::optional<float> volumeAtDistance(float distance) {
    // A distance of exactly 600 still passes and yields a volume of about 0, so
    // playSoundAtDistance takes a channel for it.
    if (distance > 600) return std::nullopt;
    // Distance 0 gives 0.75 and 300 gives 0.375; the cap matters only for negative distances.
    return std::min(0.75f - 0.00125f * distance, 0.75f);
}

platform::ChannelId playSoundAtDistance(const platform::SoundPtr& sound, float distance) {
    const std::optional<float> volume = volumeAtDistance(distance);
    return volume ? playSoundEffect(sound, *volume) : 0;
}

platform::ChannelId playSoundEffect(const platform::SoundPtr& sound, float volume) {
    if (!soundEffectsOn() || !sound) return 0;
    platform::Mixer& mixer = platform::soundMixer();
    // The cued channel waits paused, so the volume is in place before resume makes it audible.
    const platform::ChannelId channel = mixer.cue(sound);
    mixer.setVolume(channel, volume);
    mixer.resume(channel);
    return channel;
}

platform::ChannelId recueSound(platform::ChannelId old, const platform::SoundPtr& sound, float volume) {
    platform::Mixer& mixer = platform::soundMixer();
    // Unlike playSoundEffect, this neither checks the setting nor resumes the channel; both are
    // left to the caller.
    mixer.stop(old);
    const platform::ChannelId channel = mixer.cue(sound);
    mixer.setVolume(channel, volume);
    return channel;
}

}  // namespace game
