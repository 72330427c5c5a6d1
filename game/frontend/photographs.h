// Taking recon photographs and showing them: the camera button photographs the screen (the photographs themselves
// are game/ships/recon_photographs.h); the photographs page draws them as thumbnails or one of them enlarged. Also
// the camera-shutter sound, which the frame loop releases once it has played.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/ships/recon_photographs.h"
#include "platform/image.h"
#include "platform/object_list.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace game {

// Photographs what is on screen now and joins photos (the photograph must be held by a shared pointer); 0, with
// a message to the player, when three exist.
int32_t takePhoto(photograph& photo);
// The picture at (x, y) at `scale`: below 1 a thumbnail with its date, time, contents and DELETE; from 1 on
// enlarged. Hovering offers ZOOM (thumbnail) or ZOOM OUT (enlarged).
void drawPhotograph(photograph& photo, int32_t x, int32_t y, float scale);
// The camera button: a photograph of what is on screen, with the shutter sound.
void takePhotograph();
// The photographs page's body at (x, y): its title, then the thumbnails in a row or the selected one enlarged.
void drawPhotographsPage(int32_t x, int32_t y, int32_t width, int32_t height);

inline platform::SoundPtr cameraShutterSound;
inline platform::ChannelId cameraShutterChannel = 0;

// Releases the camera-shutter sound and its channel once the channel has stopped playing.
inline void releaseCameraShutterWhenStopped() {
    if (cameraShutterChannel == 0 || platform::soundMixer().isPlaying(cameraShutterChannel)) return;
    cameraShutterSound = nullptr;
    cameraShutterChannel = 0;
}

}  // namespace game
