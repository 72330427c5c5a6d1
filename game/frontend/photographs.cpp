// Recon photographs: taking one (what was in view, the station computer page, a shrunk copy of the screen),
// asking one what it shows, drawing one as a thumbnail or enlarged, the photographs page's body, and the
// save-game record of one.
#include "game/frontend/photographs.h"

#include "game/frontend/pages.h"
#include "game/ui_kit/timed_texts.h"
#include "game/base/diagnostics.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/galactic_time.h"
#include "game/base/geometry.h"
#include "game/base/graphics_mode.h"
#include "game/base/input_sampling.h"
#include "game/base/save_game_file.h"
#include "game/base/settings.h"
#include "game/ships/ship_lists.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/stations/interior_figures.h"
#include "game/frontend/station_computer.h"
#include "game/universe/body.h"
#include "game/universe/buoys.h"
#include "game/universe/universe.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/pixmap.h"

namespace game {

namespace {

// Takes recon photographs and draws them on their page. takePhotograph creates and stamps one,
// then takePhoto records the names in view and a shrunk copy of the screen and adds it to
// `photos`. The page shows these as thumbnails, or a single one enlarged while `selectedPhoto` is
// set, and the buttons in drawPhotograph switch between the two. Photographs must be owned by a
// shared_ptr, because the code here obtains further owners from the object itself.
constexpr float kThumbnailScale = 0.53125f, kEnlargedScale = 1.7f;

// The pixmap shrunk (or grown) to w x h, each pixel taken from the nearest source pixel.
platform::Pixmap resized(const platform::Pixmap& source, int32_t w, int32_t h) {
    platform::Pixmap out(w, h);
    // Multiplying before dividing keeps the integer steps right. Going from 800 to 320 columns, x
    // = 1 reads column 800 / 320 = 2 and x = 319 reads 797, so reads stay inside the source;
    // dividing first would give column 0 throughout.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            out.writePixel(x, y, source.readPixel(x * source.width() / w, y * source.height() / h));
    return out;
}

// The names of the ships, planets and buoys on screen (planets from further off), in that order.
platform::TextList namesInView() {
    platform::TextList names;
    for (const auto& ship : currentShips) {
        // Ships are placed from their world position at this moment, while the bodies below are
        // tested by the drawX and drawY they already hold.
        const ScreenPoint at = toScreenPixel(ship->x, ship->y);
        if (isOnScreen(at.x, at.y, 10) != 0) names.push_back(ship->name);
    }
    if (!universe) return names;
    // Bodies are walked twice, so that planets come before buoys whatever their order in the
    // universe.
    for (const auto& b : universe->bodies)
        if (dynamic_cast<const planet*>(b.get()) && isOnScreen(b->drawX, b->drawY, 1500) != 0)
            names.push_back(b->name);
    for (const auto& b : universe->bodies)
        if (dynamic_cast<const buoy*>(b.get()) && isOnScreen(b->drawX, b->drawY, 10) != 0) names.push_back(b->name);
    return names;
}

void trace(const std::string& label, int32_t value) { debugLog(label + platform::intToText(value)); }

}  // namespace

// Returns 1 when the photograph was stored and 0 when the store is full. The limit is checked
// first, so a refused photograph is left unchanged.
int32_t takePhoto(photograph& photo) {
    if (photos.size() >= kMaxPhotos) {
        // The number is written out in the text, so a change to kMaxPhotos has to be made here as
        // well.
        postInformation("The high quality camera cannot store more than 3 photographs. Please delete some first.", 0,
                        0);
        return 0;
    }
    photo.objectsIn = namesInView();
    // The page flags are written only while docked with the computer in station mode; otherwise
    // they keep their values. previousComputerPage holds one name, so at most one of the three
    // becomes 1.
    if (yourShip && yourShip->docked != 0 && computerMode == "station") {
        photo.ofGoods = previousComputerPage == "goods" ? 1 : 0;
        photo.ofShips = previousComputerPage == "ships" ? 1 : 0;
        photo.ofUpgrades = previousComputerPage == "upgrades" ? 1 : 0;
    }
    for (const auto& person : stationPeople) {
        if (person->onScreen() == 0) continue;
        photo.objectsIn.push_back(person->name);
        // Matches the word anywhere in the name and in any case, so "Station Officer" counts. The
        // flag is only ever raised here, so people later in the list cannot undo it.
        if (platform::lower(person->name).find("officer") != std::string::npos) photo.ofPolice = 1;
    }

    debugLog("objects in photo:");
    for (const std::string& name : photo.objectsIn) debugLog("object " + name);
    trace("photo.ofGoods = ", photo.ofGoods);
    trace("photo.ofShips = ", photo.ofShips);
    trace("photo.ofUpgrades = ", photo.ofUpgrades);
    trace("photo.ofPolice = ", photo.ofPolice);
    debugLog("");

    // Copies what has been drawn by the time of the call, at full window size. If the grab fails,
    // the photograph is still stored, without a picture.
    const auto screen = platform::grabPixmap(0, 0, platform::graphicsWidth(), platform::graphicsHeight());
    if (screen) photo.pix = platform::imageFromPixmap(resized(*screen, kPhotoWidth, kPhotoHeight));
    photo.scrollBar = pageScrollBar();
    // Throws if `photo` is not already held by a shared_ptr; takePhotograph creates it with
    // make_shared for this.
    photos.add(photo.shared_from_this());
    return 1;
}

void drawPhotograph(photograph& photo, int32_t x, int32_t y, float scale) {
    // Without a picture the standard size stands in, so the frame and buttons keep their places.
    const int32_t w = platform::toInt((photo.pix ? photo.pix->width() : kPhotoWidth) * scale);
    const int32_t h = platform::toInt((photo.pix ? photo.pix->height() : kPhotoHeight) * scale);
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    // The scale alone decides the layout: below 1 the date, contents and DELETE follow, otherwise
    // just the picture and its zoom button.
    const bool thumbnail = scale < 1;

    platform::setScale(scale, scale);
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    platform::drawImage(photo.pix, fx, fy);
    // Scale is shared drawing state; the outlines and text below are laid out in unscaled pixels.
    platform::setScale(1, 1);

    if (thumbnail) {
        platform::setAlpha(0.3f);
        // The height is fixed: the frame runs from 2 above the picture to 392 below its top,
        // enclosing the DELETE button, which ends at 373 + 16 = 389.
        drawRectOutline(fx - 2, fy - 2, static_cast<float>(w + 4), 394, 1);
        platform::setAlpha(1);
    }
    if (mouseInRect(fx, fy, static_cast<float>(w), static_cast<float>(h)) != 0) {
        platform::setColor(120, 120, 120);
        platform::setAlpha(0.3f);
        drawRectOutline(fx, fy, static_cast<float>(w), static_cast<float>(h), 1);
        const bool clicked = pageButton(x + 5, y + h - 20, 80, 16, thumbnail ? "ZOOM" : "ZOOM OUT");
        platform::setAlpha(1);
        if (clicked) {
            selectedPhoto = thumbnail ? photo.shared_from_this() : nullptr;
            // Leaves at once, because clearing selectedPhoto gives up an owner of `photo`, which
            // should not be used after that.
            return;
        }
    }
    if (!thumbnail) return;

    platform::setColor(255, 255, 255);
    platform::setAlpha(0.3f);
    // This line and the text under it sit at fixed offsets, so a thumbnail taller than 150 pixels
    // would run into them.
    platform::drawRect(fx + 4, fy + 150, static_cast<float>(w - 8), 1);
    platform::setAlpha(1);
    platform::drawText("DATE: " + photo.dateTaken, fx + 5, fy + 158);
    platform::drawText("TIME: " + photo.timeTaken, fx + 5, fy + 166);
    platform::drawText("PHOTO CONTENTS:", fx + 5, fy + 182);
    photo.scrollBar.SetShape(x + w - 18, y + 190, 17, 172);
    photo.scrollBar.setViewP(x, y + 190, w - 20, 170);
    photo.scrollBar.beginViewP();
    // Scrolling shifts the first row up: at Pos 16 it starts at y + 182, above the view that
    // begins at y + 190.
    int32_t row = y + 198 - photo.scrollBar.Pos;
    if (photo.objectsIn.empty()) platform::drawText("+ NO CONTENTS", fx + 5, static_cast<float>(row));
    for (const std::string& name : photo.objectsIn) {
        platform::drawText("+ " + platform::upper(name), fx + 5, static_cast<float>(row));
        row += 8;
    }
    // The range follows the list at 8 pixels a name, so 30 names make 240 against a view of 170.
    photo.scrollBar.autoRange(8 * static_cast<int32_t>(photo.objectsIn.size()), 8, 17);
    // The view must end before the bar is drawn: it is w - 20 wide, and the bar begins at w - 18,
    // outside it.
    photo.scrollBar.endViewP();
    photo.scrollBar.Render();

    // DELETE closes the thumbnail's frame: 373 below its top, which is y = 488 on the 600-high design screen; a
    // fixed 488 would cover the contents list in every taller window.
    platform::setColor(120, 120, 120);
    if (pageButton(x, y + 373, w, 16, "DELETE")) photo.clear();
}

void takePhotograph() {
    const auto photo = std::make_shared<photograph>();
    photo->dateTaken = galacticTime ? galacticTime->GetDate() : "";
    photo->timeTaken = galacticTime ? galacticTime->getTime(0) : "";
    // takePhoto stands first in the condition, so the picture is taken even with sound effects
    // off; a refused one makes no shutter sound.
    if (takePhoto(*photo) == 0 || !soundEffectsOn()) return;
    cameraShutterSound = platform::loadSound("data/sounds/camera.ogg", false);
    cameraShutterChannel = platform::soundMixer().play(cameraShutterSound);
    // The volume belongs to the channel, which is known only once play has returned it.
    platform::soundMixer().setVolume(cameraShutterChannel, 1.3f);
}

void drawPhotographsPage(int32_t x, int32_t y, int32_t /*width*/, int32_t /*height*/) {
    platform::setFont(bigFont);
    drawShadowText("PHOTOGRAPHS", static_cast<float>(x + 5), static_cast<float>(y + 5));
    // The small font is put back before the return paths below, as the remaining text is laid out
    // for it.
    platform::setFont(smallFont);
    if (photos.empty()) {
        platform::drawText("YOU HAVE NO PHOTOGRAPHS", static_cast<float>(x + 15), static_cast<float>(y + 28));
        return;
    }
    if (selectedPhoto) {
        drawPhotograph(*selectedPhoto, x + 5, y + 28, kEnlargedScale);
        return;
    }
    int32_t px = x + 15, py = y + 38;
    int32_t inRow = 0;
    // Walks a snapshot, so a DELETE click that changes `photos` during the pass does not disturb
    // the loop.
    for (const auto& photo : photos.snapshot()) {
        // Wraps before drawing the fourth, so columns stand at x + 15, x + 195 and x + 375, and no
        // new row begins until there is a photograph for it.
        if (inRow == 3) px = x + 15, py += 186, inRow = 0;
        drawPhotograph(*photo, px, py, kThumbnailScale);
        px += 180;
        ++inRow;
    }
}

}  // namespace game
