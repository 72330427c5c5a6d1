// Recon photographs: with the "recon camera" upgrade the player photographs the screen. A photograph keeps a
// 320 x 240 picture, the names of the ships, planets, buoys and station people that were in view, which station
// computer page was open, and the galactic date and time; at most three exist. Missions ask them what they show
// (anyPhotoContains); the photographs page draws them as thumbnails or one of them enlarged. Also the
// camera-shutter sound, which the frame loop releases once it has played.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/ui_kit/scroll_bar.h"
#include "platform/image.h"
#include "platform/object_list.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace game {

struct SavedPhotograph;

class photograph : public std::enable_shared_from_this<photograph> {
public:
    // Photographs what is on screen now and joins photos (the photograph must be held by a shared pointer); 0, with a message to the player, when three exist.
    int32_t takePhoto();
    // Forgets the picture and the names, stops being the selected photograph and leaves photos.
    void clear();
    // "goods", "upgrades", "ships" and "police" ask whether the picture shows that station computer page or a
    // police officer; any other text is a name looked for, ignoring case, among what was in view.
    int32_t analyseFor(const std::string& kindOrName) const;
    // The picture at (x, y) at `scale`: below 1 a thumbnail with its date, time, contents and DELETE; from 1 on
    // enlarged. Hovering offers ZOOM (thumbnail) or ZOOM OUT (enlarged).
    void Draw(int32_t x, int32_t y, float scale);

    // The record of the save game, and a photograph made from one (its picture only when it has the size
    // photographs are taken at).
    SavedPhotograph toSaved() const;
    static std::shared_ptr<photograph> fromSaved(const SavedPhotograph& saved);

    platform::TextList objectsIn;
    platform::ImagePtr pix;
    std::string dateTaken, timeTaken;
    int32_t ofGoods = 0, ofShips = 0, ofPolice = 0, ofUpgrades = 0;
    TScrollBar scrollBar;  // for the contents list
};

// A photograph's picture size.
inline constexpr int32_t kPhotoWidth = 320, kPhotoHeight = 240;
inline constexpr size_t kMaxPhotos = 3;

// The player's photographs, oldest first.
inline platform::ObjectList<photograph> photos;
// The photograph opened on the photographs page; null while the thumbnails show.
inline std::shared_ptr<photograph> selectedPhoto;

// Every photograph goes, and the photographs page closes when it is open.
void clearAllPhotos();
// The camera button: a photograph of what is on screen, with the shutter sound.
void takePhotograph();
// 1 when any photograph's analyseFor gives 1.
int32_t anyPhotoContains(const std::string& kindOrName);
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
