// The shared images and sounds of the game, each kept in a game-wide value here for the code that uses it (the
// start-up loaders, app/startup.h, fill them before the first frame), and the picture loaders with their
// fallbacks.
#pragma once

#include <array>
#include <string>

#include "platform/image.h"
#include "platform/sound.h"

namespace game {

// Pictures.
extern platform::ImagePtr cursorImage;  // the game's own mouse cursor (handle at its top-left)
extern platform::ImagePtr roidsImage, helpBackImage, paperHeadersImage, trailImage, buttonOverlayImage;
extern std::array<platform::ImagePtr, 6> warningLampImages;  // sun, heat, scramble, autofly, nebula, scoop
extern platform::ImagePtr positiveImage, negativeImage, containersImage, selectedHudImage, missilesImage;
extern std::array<platform::ImagePtr, 3> roidDebrisImages;
extern platform::ImagePtr mediumPanelImage, bigPanelImage;
extern std::array<platform::ImagePtr, 1> wormholeImages;
extern platform::ImagePtr thrusterSparkImage, splitImage, flashyLightImage, tractorButtonImage, flotsamImage;
extern platform::ImagePtr buttonBackImage, buttonBackOverlayImage, buoyImage, distressImage, makeItSoImage;
extern platform::ImagePtr youInfoImage, missionInfoImage, shipInfoImage, radioImage, mapButtonImage, cameraImage;
extern platform::ImagePtr questionImage, hudImage, expertImage, hudSystemImage, hudAutopilotImage, passengersImage;
extern std::array<platform::ImagePtr, 7> hudImages;  // 5: the screen-frame corner, 6: the particle
extern platform::ImagePtr ringImage, hudPieceImage, hudPieceExtImage, hudItemsImage, nebulaGridImage;
extern platform::ImagePtr nebulaMapImage;  // the galaxy map, placed at (nebulaMapX, nebulaMapY)
extern int nebulaMapX, nebulaMapY;
extern platform::ImagePtr smokeImage, particleJpgImage, warpImage;
extern std::array<platform::ImagePtr, 1> explosionImages;
extern std::array<platform::ImagePtr, 4> sentryImages;  // base1, base2, gun1, gun2
extern std::array<platform::ImagePtr, 2> blobImages;    // the glow blobs of space and of notifications

// Sounds, and the paused channels that looping ones are cued into.
extern std::array<platform::SoundPtr, 4> impactSounds;
extern platform::SoundPtr listingSound, notifySound;
extern std::array<platform::SoundPtr, 3> intercomSounds;
extern platform::SoundPtr afterburnerSound;
extern platform::ChannelId afterburnerChannel;
extern std::array<platform::SoundPtr, 2> warpSounds, warpLoopSounds;
extern std::array<platform::ChannelId, 2> warpChannels, warpLoopChannels;
extern platform::SoundPtr stationHumSound;
extern platform::ChannelId stationHumChannel;
extern platform::SoundPtr thunderRumbleSound;
extern std::array<platform::SoundPtr, 2> chatterSounds;
extern std::array<platform::ChannelId, 2> chatterChannels;
extern platform::SoundPtr backgroundSound, ecmSound, jettisonSound;
extern std::array<platform::SoundPtr, 3> distressSounds;  // 1 sent, 2 received
extern platform::SoundPtr beaconSound, warningSound, selectMissileSound, tractorBeamSound, collectSound;
extern platform::ChannelId beaconChannel, warningChannel, tractorBeamChannel;

// Deletes every file with the extension "tmp" (exactly) under the folder and its subfolders; a linked folder
// is entered only when it lies inside the folder, and each folder once.
void purgeTempFiles(const std::string& folder);

// A picture with its handle at its centre; null when it cannot be loaded.
platform::ImagePtr loadCentredImage(const std::string& path, int flags = platform::kDefaultImageFlags);

// Loads a required picture. When it is missing or empty the program ends with "Could not find image", the path and
// "please reinstall."; when it is there but cannot be read, with "Could not read image", the path, the reason
// and "please reinstall.".
platform::ImagePtr loadImageOrQuit(const std::string& path);

// Loads a picture shown on a screen (flags as for loadImage), or "data/images/brokenImage.png" when the file does
// not exist; mid-handled. Null only when neither can be loaded.
platform::ImagePtr loadImageOrBroken(const std::string& path, int flags = platform::kDefaultImageFlags);

}  // namespace game
