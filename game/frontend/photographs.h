// Recon photographs: so far only the camera-shutter sound, which the frame loop releases once it has played. The
// photographs themselves are not built yet: there are none to clear.
#pragma once

#include "platform/sound.h"

namespace game {

// Clears every photograph and empties both photo lists.
inline void clearPhotoLists() {}

inline platform::SoundPtr cameraShutterSound;
inline platform::ChannelId cameraShutterChannel = 0;

// Releases the camera-shutter sound and its channel once the channel has stopped playing.
inline void releaseCameraShutterWhenStopped() {
    if (cameraShutterChannel == 0 || platform::soundMixer().isPlaying(cameraShutterChannel)) return;
    cameraShutterSound = nullptr;
    cameraShutterChannel = 0;
}

}  // namespace game
