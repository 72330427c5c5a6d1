// Recon photographs. Not built yet: no photograph is taken, kept or shown. So far there are the camera-shutter
// sound, which the frame loop releases once it has played, the player's (absent) photographs and the one
// selected on the photographs page.
#pragma once

#include <memory>

#include "game/frontend/pages.h"
#include "platform/object_list.h"
#include "platform/sound.h"

namespace game {

// A recon photograph.
class photograph {};

// The player's photographs (at most three); null while the player has none.
inline std::shared_ptr<platform::ObjectList<photograph>> photos;
// The photograph opened on the photographs page; null while the thumbnails show.
inline std::shared_ptr<photograph> selectedPhoto;

// Every photograph goes, and the photographs page closes when it is open (the recon camera is taken off).
inline void clearAllPhotos() {
    photos.reset();
    selectedPhoto.reset();
    if (activeScreen == kPhotographsPage) activeScreen = kNoPage;
}

// Takes a photograph of what is on screen.
inline void takePhotograph() {}
// Draws the thumbnails, or the selected photograph, into (x, y, width, height).
inline void drawPhotographsPage(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}

inline platform::SoundPtr cameraShutterSound;
inline platform::ChannelId cameraShutterChannel = 0;

// Releases the camera-shutter sound and its channel once the channel has stopped playing.
inline void releaseCameraShutterWhenStopped() {
    if (cameraShutterChannel == 0 || platform::soundMixer().isPlaying(cameraShutterChannel)) return;
    cameraShutterSound = nullptr;
    cameraShutterChannel = 0;
}

}  // namespace game
