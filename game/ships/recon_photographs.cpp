// Recon photographs as the player's record keeps them: what they show, their save-game records, clearing them.
#include "game/ships/recon_photographs.h"

#include "game/base/diagnostics.h"
#include "game/base/open_page.h"
#include "game/base/save_game_file.h"
#include "game/base/text_helpers.h"
#include "platform/pixmap.h"

namespace game {

// Holds one photograph's life after it is taken: it answers what the picture shows, turns into a
// plain save record and back, and is dropped singly or with the rest. toSaved() and fromSaved()
// must stay in step, because the saved pixels are a bare list without coordinates. The functions
// share photos, selectedPhoto and activeScreen, so clearing has to leave no selection or open page
// behind. clear() leaves photos as its last step, since that list may hold the last reference to
// the object.
void photograph::clear() {
    pix = nullptr;
    objectsIn.clear();
    if (selectedPhoto.get() == this) selectedPhoto = nullptr;
    photos.remove(this);
}

// The four page words are matched exactly and win over the names, so "police" reports the flag
// even if something in view bore that name, while "Police" falls through to the name search. A
// flag is returned as it stands, so callers should test for nonzero.
int32_t photograph::analyseFor(const std::string& kindOrName) const {
    debugLog("Looking for " + kindOrName + "...");
    if (kindOrName == "goods") return ofGoods;
    if (kindOrName == "upgrades") return ofUpgrades;
    if (kindOrName == "ships") return ofShips;
    if (kindOrName == "police") return ofPolice;
    for (const std::string& name : objectsIn) {
        debugLog("Looking at " + name);
        if (equalsIgnoreCase(name, kindOrName)) return 1;
    }
    return 0;
}

SavedPhotograph photograph::toSaved() const {
    SavedPhotograph saved;
    // Without a picture the pixel list stays empty, and fromSaved() then makes a photograph
    // without one.
    if (pix) {
        const platform::Pixmap& pixels = pix->framePixels(0);
        saved.width = pixels.width(), saved.height = pixels.height();
        // Column by column, as the save game stores them.
        for (int32_t x = 0; x < saved.width; ++x)
            for (int32_t y = 0; y < saved.height; ++y)
                saved.pixels.push_back(static_cast<int32_t>(pixels.readPixel(x, y)));
    }
    saved.objectsIn = objectsIn;
    saved.dateTaken = dateTaken, saved.timeTaken = timeTaken;
    saved.ofGoods = static_cast<uint8_t>(ofGoods), saved.ofShips = static_cast<uint8_t>(ofShips);
    saved.ofPolice = static_cast<uint8_t>(ofPolice), saved.ofUpgrades = static_cast<uint8_t>(ofUpgrades);
    return saved;
}

std::shared_ptr<photograph> photograph::fromSaved(const SavedPhotograph& saved) {
    auto photo = std::make_shared<photograph>();
    // Photographs are taken at one size; pixels of any other are left out (a damaged file).
    if (saved.width == kPhotoWidth && saved.height == kPhotoHeight &&
        saved.pixels.size() == static_cast<size_t>(saved.width) * static_cast<size_t>(saved.height)) {
        platform::Pixmap pixels(saved.width, saved.height);
        // Runs down a column before moving right, as toSaved() wrote them: with 240 rows, pixel
        // (2, 5) is entry 2 * 240 + 5 = 485.
        size_t i = 0;
        for (int32_t x = 0; x < saved.width; ++x)
            for (int32_t y = 0; y < saved.height; ++y)
                pixels.writePixel(x, y, static_cast<platform::Pixel>(saved.pixels[i++]));
        photo->pix = platform::imageFromPixmap(pixels);
    }
    photo->objectsIn = saved.objectsIn;
    photo->dateTaken = saved.dateTaken, photo->timeTaken = saved.timeTaken;
    photo->ofGoods = saved.ofGoods, photo->ofShips = saved.ofShips;
    photo->ofPolice = saved.ofPolice, photo->ofUpgrades = saved.ofUpgrades;
    // The scroll bar is not part of the record, so a loaded photograph gets a new one.
    photo->scrollBar = pageScrollBar();
    return photo;
}

void clearAllPhotos() {
    if (photos.empty()) return;
    // Walks a snapshot because clear() takes the photograph out of photos during the loop.
    for (const auto& photo : photos.snapshot()) photo->clear();
    selectedPhoto = nullptr;
    if (activeScreen == kPhotographsPage) activeScreen = kNoPage;
    photos.clear();
}

int32_t anyPhotoContains(const std::string& kindOrName) {
    for (const auto& photo : photos)
        if (photo->analyseFor(kindOrName) != 0) return 1;
    return 0;
}

}  // namespace game
