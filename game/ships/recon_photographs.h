// Recon photographs, as the player's record keeps them: with the "recon camera" upgrade the player photographs the
// screen. A photograph keeps a 320 x 240 picture, the names of the ships, planets, buoys and station people that
// were in view, which station computer page was open, and the galactic date and time; at most three exist.
// Missions ask them what they show (anyPhotoContains) and a save game writes them. Taking them and the
// photographs page are game/frontend/photographs.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/ui_kit/scroll_bar.h"
#include "platform/image.h"
#include "platform/object_list.h"
#include "platform/text.h"

namespace game {

struct SavedPhotograph;

class photograph : public std::enable_shared_from_this<photograph> {
public:
    // Forgets the picture and the names, stops being the selected photograph and leaves photos.
    void clear();
    // "goods", "upgrades", "ships" and "police" ask whether the picture shows that station computer page or a
    // police officer; any other text is a name looked for, ignoring case, among what was in view.
    int32_t analyseFor(const std::string& kindOrName) const;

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
// 1 when any photograph's analyseFor gives 1.
int32_t anyPhotoContains(const std::string& kindOrName);

}  // namespace game
