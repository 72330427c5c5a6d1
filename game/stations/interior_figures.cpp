// The interior's figures, layers and large pictures, and the helpers that draw them in depth order.
#include "game/stations/interior_figures.h"

#include <algorithm>
#include <cmath>

#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/resources.h"
#include "game/ships/player_ship.h"
#include "game/stations/conversations.h"
#include "game/base/pick_random_file.h"
#include "game/base/sprite_file_name.h"
#include "game/universe/star_system.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// Largest side of a tile of a BigImage, in pixels. A picture of 600 by 300 becomes three columns
// and two rows, the last column 88 wide and the last row 44 high.
constexpr int32_t kTileSize = 256;
// Tile angles are kept in degrees, as setRotation takes them, while atan2, cos and sin work in
// radians.
constexpr double kDegreesPerRadian = 57.29577951308232;

// The colour of the player's star system; white when there is none.
void systemColour(int32_t& red, int32_t& green, int32_t& blue) {
    // White is set first so that the outputs are valid on the early return, where the tint then
    // changes nothing.
    red = green = blue = 255;
    const auto here = yourShip ? yourShip->sys.lock() : nullptr;
    if (!here) return;
    red = here->r, green = here->g, blue = here->b;
}


// Blends from white towards the colour; strength runs from 0 (white) to 255 (the colour itself).
// At strength 95 the base is 160, so a channel of 0 becomes 160 and the picture is tinted rather
// than blackened.
void tintChannels(int32_t red, int32_t green, int32_t blue, float strength, int32_t& r, int32_t& g, int32_t& b) {
    const auto base = static_cast<int32_t>(255 - strength);
    r = static_cast<int32_t>(static_cast<float>(base) + strength / 255 * static_cast<float>(red));
    g = static_cast<int32_t>(static_cast<float>(base) + strength / 255 * static_cast<float>(green));
    b = static_cast<int32_t>(static_cast<float>(base) + strength / 255 * static_cast<float>(blue));
}

// A frame of the strip, held within its frames; nothing for a missing strip.
void drawStripFrame(const platform::ImagePtr& strip, float x, float y, int32_t frame) {
    if (!strip) return;
    // Callers may pass a frame beyond the strip: frame 6 of a two-frame strip draws frame 1.
    platform::drawImage(strip, x, y, std::clamp(frame, 0, strip->frameCount() - 1));
}

}  // namespace

// ---- Large pictures ----

std::shared_ptr<ImageFragment> ImageFragment::Create(const platform::Pixmap& pixmap, int32_t tx, int32_t ty,
                                                     int32_t width, int32_t height) {
    auto tile = std::make_shared<ImageFragment>();
    tile->img = platform::imageFromPixmap(pixmap.window(tx, ty, width, height), platform::kFilteredImage);
    // The vector from the tile's top left corner to the centre of the picture. Taking 180 off its
    // angle reverses it, so that render can go from the centre to the corner. The first tile of a
    // 512 by 512 picture has dx = dy = 256, angle 45 - 180 = -135 and distance about 362.
    const double dx = pixmap.width() * 0.5 - tx, dy = pixmap.height() * 0.5 - ty;
    tile->x = static_cast<int32_t>(dx);
    tile->y = static_cast<int32_t>(dy);
    tile->angle = std::atan2(dy, dx) * kDegreesPerRadian - 180;
    tile->distance = std::sqrt(dx * dx + dy * dy);
    return tile;
}

// Turns the tile itself and also moves its corner around the picture's centre at (ox, oy), so the
// tiles stay joined at any turn or scale. With no turn and scale 1, the tile of the example above
// lands at (ox - 256, oy - 256).
void ImageFragment::render(float scale, float ox, float oy, float turn) const {
    platform::setRotation(turn);
    platform::setScale(scale, scale);
    const double d = distance * scale;
    const double a = (turn + angle) / kDegreesPerRadian;
    platform::drawImage(img, static_cast<float>(ox + std::cos(a) * d), static_cast<float>(oy + std::sin(a) * d), 0);
}

std::shared_ptr<BigImage> BigImage::Create(const platform::ImagePtr& picture) {
    if (!picture) return nullptr;
    auto big = std::make_shared<BigImage>();
    big->pixmap = picture;
    big->width = picture->width();
    big->height = picture->height();
    big->Load();
    return big;
}

// Cuts frame 0 of the picture into tiles. Clearing the list first lets it run again without
// doubling them. It reads pixmap, so it must not be called after clear().
void BigImage::Load() {
    fragments.clear();
    const platform::Pixmap& pixels = pixmap->framePixels(0);
    for (int32_t ty = 0; ty == 0 || ty < height; ty += kTileSize)
        for (int32_t tx = 0; tx == 0 || tx < width; tx += kTileSize)
            fragments.add(ImageFragment::Create(pixels, tx, ty, std::min(kTileSize, width - tx),
                                                std::min(kTileSize, height - ty)));
}

// The origin moves to the middle of the screen, so x and y place the picture's centre relative to
// that point. It has to go back to 0, 0 because it would shift everything drawn afterwards.
void BigImage::render() const {
    platform::setOrigin(static_cast<float>(platform::graphicsWidth()) * 0.5f,
                        static_cast<float>(platform::graphicsHeight()) * 0.5f);
    for (const auto& tile : fragments) tile->render(scale, x, y, rotation);
    platform::setOrigin(0, 0);
}

void BigImage::clear() {
    for (const auto& tile : fragments) tile->clear();
    fragments.clear();
    pixmap = nullptr;
}

// ---- Figures ----

void station_person::joinScene(const std::shared_ptr<station_person>& person) {
    // The list is kept sorted because the draw helpers paint in its order. Whoever changes a
    // figure's z after it has joined must sort again.
    stationPeople.add(person);
    stationPeople.sort(deeper);
}

std::shared_ptr<station_person> station_person::New() {
    auto person = std::make_shared<station_person>();
    joinScene(person);
    return person;
}

// The marker joins the same list as the figures, so clearStationScene disposes of it along with
// them.
std::shared_ptr<positionMarker> positionMarker::New() {
    auto marker = std::make_shared<positionMarker>();
    joinScene(marker);
    return marker;
}

void positionMarker::Draw(int32_t) {
    const int32_t atX = screenX();
    platform::setColor(255, 255, 255);
    platform::setRotation(90);
    platform::setAlpha(1);
    platform::drawText(platform::intToText(x) + ", " + platform::intToText(atX), static_cast<float>(atX + 6), 15);
    // The label is written sideways; without this reset the vertical line below would be turned as
    // well.
    platform::setRotation(0);
    platform::setAlpha(0.5f);
    platform::drawRect(static_cast<float>(atX), 0, 1, static_cast<float>(platform::graphicsHeight()));
    platform::setAlpha(1);
}

void drawStationDebugList() {
    float y = 120;
    for (const auto& person : stationPeople) {
        platform::drawText(person->name, 10, y);
        platform::drawText(platform::intToText(person->x) + ", z:" + platform::intToText(person->z), 130, y);
        y += 8;
    }
    y += 12;
    for (const auto& layer : stationLayers) {
        platform::drawText(platform::doubleToText(layer->x) + ", z: " + platform::intToText(layer->z), 10, y);
        y += 8;
    }
}

// This just marks the figures. Draw lowers fadeOutA by 0.01 a call and takes the figure out of the
// list after about a hundred draws, so the list does not change while this loop walks it.
void station_person::findAndRemoveSpaceBattleTeller() {
    for (const auto& person : stationPeople)
        if (person->spaceBattleTeller != 0) {
            person->fadeOutA = 1.0f;
            person->fadeOut = 1;
        }
}

// The direction is used as the horizontal scale, where -1 mirrors the figure, and as the sign of
// the walking step.
void randomSide(station_person& person) { person.direction = platform::Rand(0, 1) == 0 ? -1 : 1; }

// The back row has z 1 and is drawn before the front row's z -1 by the two people helpers; the
// front row stands 8 pixels lower, which makes it look nearer.
void placeInRandomRow(station_person& person) {
    if (platform::Rand(1, 2) == 1) {
        person.y = 304;
        person.z = 1;
    } else {
        person.y = 312;
        person.z = -1;
    }
}

std::shared_ptr<station_person> station_person::addAnotherPersonQuickly(const std::string& personName,
                                                                        const std::string& stripFile,
                                                                        const std::string& conversationFile) {
    // Callers must expect null here, when no interior is open.
    if (!stationSceneOpen) return nullptr;
    auto person = New();
    person->x = platform::Rand(860, 1150);
    person->name = personName;
    person->preImage = stripFile == "random" ? pickRandomFile("data/stations/standing_at_bar") : stripFile;
    person->convoFile = conversationFile;
    person->position = "well special";
    randomSide(*person);
    placeInRandomRow(*person);
    const SpriteFileName strip = parseSpriteFileName(person->preImage);
    // For a figure with everTalks set, drawStill and drawTalking both use strip 1, so this one
    // strip is enough. The frame size and count come from the file name.
    person->images[1] = loadFigureStrip(person->preImage);
    if (strip.frameCount > 1) person->talking = platform::Rand(0, 1);
    person->h = strip.frameHeight;
    person->frames = strip.frameCount;
    person->everTalks = 1;
    // New() sorted the figure by its initial z; placeInRandomRow has changed it since.
    stationPeople.sort(deeper);
    return person;
}

void station_person::tint(int32_t red, int32_t green, int32_t blue, float strength) {
    tintChannels(red, green, blue, strength, r, g, b);
}

// The player's x is already a screen position, while the others stand in the room and scroll: a
// person at 900 with playerX() at 500 appears at 400.
int32_t station_person::screenX() const { return this == playerPerson.get() ? x : x - playerX(); }

// Tests the figure's reference point alone, with the edges excluded, so a figure partly in view
// can count as off screen.
int32_t station_person::onScreen() const {
    const int32_t sx = screenX();
    return sx > 0 && sx < platform::graphicsWidth() && y > 0 && y < platform::graphicsHeight() ? 1 : 0;
}

// Removes the figure from the list, which is why clearStationScene loops over a snapshot.
void station_person::clear() {
    images = {};
    stationPeople.remove(this);
}

int32_t station_person::charHasSpeech() const {
    for (const auto& bubble : speechQueue)
        if (bubble->droneSpeaking.get() == this) return 1;
    return 0;
}

// Also sets the alpha for the figure itself: Draw works out the fade but does not apply it. Call
// this before drawing the strip, or the figure would ignore the fade and lie under its shadow.
void station_person::drawShadow(float atX, float alpha) const {
    platform::setAlpha(0.6f * alpha);
    platform::drawImage(shadowImage, atX, static_cast<float>(y - 8), 0);
    platform::setAlpha(alpha);
}

void station_person::drawStill(float atX, float alpha) {
    const auto fy = static_cast<float>(y);
    if (this == playerPerson.get()) {
        if (idle == 0) {
            frame = 0;
            drawShadow(atX, alpha);
            drawStripFrame(images[1], atX, fy, 0);
            return;
        }
        // About once in 80 draws the idle player picks one of two frames, which may be the same
        // one again.
        if (platform::Rand(1, 80) == 1) frame = static_cast<float>(platform::Rand(0, 1));
        drawShadow(atX, alpha);
        // Walking or talking can leave the frame as high as 6, while the idle pose uses frames 0
        // and 1.
        frame = std::min(frame, 1.0f);
        drawStripFrame(images[0], atX, fy, static_cast<int32_t>(frame));
    } else if (everTalks != 0) {
        // Without its strip the figure draws nothing this time; clearing both flags sends later
        // draws to the last branch, which uses strip 0.
        if (!images[1]) {
            talking = everTalks = 0;
            return;
        }
        frame = 0;
        drawShadow(atX, alpha);
        drawStripFrame(images[1], atX, fy, 0);
        // Starts the talking animation by chance, about once in 120 draws, unless the figure has a
        // bubble in the speech queue. drawTalking ends it with the same odds.
        if (frames >= 1 && platform::Rand(1, 120) == 1 && charHasSpeech() == 0) talking = 1;
    } else {
        drawShadow(atX, alpha);
        drawStripFrame(images[0], atX, fy, static_cast<int32_t>(frame));
    }
}

void station_person::drawTalking(float atX, float alpha) {
    const auto fy = static_cast<float>(y);
    if (this == playerPerson.get()) {
        // The inner call picks a limit from 8 to 16 and the outer one then hits with one chance in
        // that many, so the mouth changes at uneven intervals.
        if (platform::Rand(1, platform::Rand(8, 16)) == 1) frame = static_cast<float>(platform::Rand(0, 6));
        frame = std::min(frame, 6.0f);
        drawShadow(atX, alpha);
        drawStripFrame(images[1], atX, fy, static_cast<int32_t>(frame));
        return;
    }
    if (!images[1]) {
        talking = 0;
        return;
    }
    if (frames > 1) {
        if (platform::Rand(1, platform::Rand(8, 16)) == 1) frame = static_cast<float>(platform::Rand(0, frames - 1));
        if (platform::Rand(1, 120) == 1) talking = 0;
    } else {
        frame = 0;
    }
    drawShadow(atX, alpha);
    drawStripFrame(images[1], atX, fy, static_cast<int32_t>(std::floor(frame)));
}

// Tints and fades the figure, then draws one pose: walking goes before talking, and talking before
// standing still. The parameter is not used.
void station_person::Draw(int32_t /*speed*/) {
    int32_t red, green, blue;
    systemColour(red, green, blue);
    tint(red, green, blue, 95);
    platform::setColor(r, g, b);
    float alpha = 1;
    if (fadeOut != 0) {
        // From 1.0 the fade takes about a hundred draws, so its length depends on the frame rate.
        fadeOutA -= 0.01f;
        alpha = fadeOutA;
        if (fadeOutA < 0) {
            fadeOutA = 0;
            stationPeople.remove(this);
            // Colour and other drawing settings are shared by everything drawn, so they are reset
            // on this early return too.
            resetDrawing();
            return;
        }
    }
    platform::setScale(static_cast<float>(direction), 1);
    if (walking != 0) {
        if (frame > 6) frame = 0;
        drawShadow(static_cast<float>(screenX()), alpha);
        // x holds whole pixels, so the fraction of the 1.3 step is carried over. From 0, four
        // draws to the right move 1, 1, 1 and 2 pixels and leave about 0.2. The two loops do the
        // same for either direction.
        moveAccumulatorX += 1.3f * static_cast<float>(direction);
        while (moveAccumulatorX > 1) {
            ++x;
            moveAccumulatorX -= 1;
        }
        while (moveAccumulatorX < -1) {
            --x;
            moveAccumulatorX += 1;
        }
        drawStripFrame(images[2], static_cast<float>(screenX()), static_cast<float>(y), static_cast<int32_t>(frame));
    } else if (talking == 0) {
        drawStill(static_cast<float>(screenX()), alpha);
    } else {
        drawTalking(static_cast<float>(screenX()), alpha);
    }
    resetDrawing();
}

// ---- Layers ----

std::shared_ptr<stationImage> stationImage::New() {
    auto layer = std::make_shared<stationImage>();
    stationLayers.add(layer);
    stationLayers.sort(deeper);
    return layer;
}

void stationImage::tint(int32_t red, int32_t green, int32_t blue, float strength) {
    tintChannels(red, green, blue, strength, r, g, b);
}

// Fills either biggen or image. Draw tries biggen first, then image, and shows a text in place of
// the layer when both are null.
void stationImage::loadImageTo(const std::string& file, double atX, double atY, int32_t depth, int32_t big) {
    x = atX;
    y = atY;
    z = depth;
    if (big != 0) biggen = BigImage::Create(loadImageOrQuit(file));
    else image = platform::loadImage(file);
}

// Must run before Draw in each frame: a big picture gets its scrolled position here, while a plain
// image subtracts playerX() when drawn. The tint is weaker than the 95 used for figures.
void stationImage::update() {
    int32_t red, green, blue;
    systemColour(red, green, blue);
    tint(red, green, blue, 75);
    if (biggen) biggen->setPosition(static_cast<float>(x - playerX()), static_cast<float>(y));
}

void stationImage::Draw() const {
    if (biggen) {
        platform::setColor(r, g, b);
        biggen->render();
    } else if (image) {
        platform::setColor(r, g, b);
        platform::drawImage(image, static_cast<float>(x - playerX()), static_cast<float>(y), 0);
    } else {
        drawShadowText("COULD NOT FIND BACKGROUND.", static_cast<float>(static_cast<int32_t>(x - playerX())),
                       static_cast<float>(static_cast<int32_t>(y)));
    }
    resetDrawing();
}

void stationImage::clear() {
    image = nullptr;
    if (biggen) biggen->clear();
    biggen = nullptr;
    stationLayers.remove(this);
}

// ---- Helpers ----

std::shared_ptr<stationImage> addStationLayer(const std::string& file, int32_t x, int32_t y, int32_t depth) {
    auto layer = stationImage::New();
    // Positions are meant for an 800 by 600 screen, and BigImage counts from the middle of the
    // screen. At 1024 by 768 the shift is -112 and -84, so the picture's centre stays 400 + x from
    // the left (512 - 112) and 300 + y from the top, before scrolling.
    layer->loadImageTo(file, x + (800 - platform::graphicsWidth()) / 2, y + (600 - platform::graphicsHeight()) / 2,
                       depth, 1);
    return layer;
}

void updateStationLayers() {
    for (const auto& layer : stationLayers) layer->update();
}

// A layer at the player's own depth counts as behind. drawStationLayersInFront uses the opposite
// test, so each layer is drawn by exactly one of the two; keep the tests in step.
void drawStationLayersBehind() {
    const int32_t depth = playerPerson ? playerPerson->z : 0;
    for (const auto& layer : stationLayers.snapshot())
        if (layer->z >= depth) layer->Draw();
}

void drawStationLayersInFront() {
    const int32_t depth = playerPerson ? playerPerson->z : 0;
    for (const auto& layer : stationLayers.snapshot())
        if (layer->z < depth) layer->Draw();
}

// People are split around depth 0, not around the player's z as layers are. The player and figures
// at z 0 are drawn by neither this nor drawPeopleInFront.
void drawPeopleBehind() {
    for (const auto& person : stationPeople.snapshot())
        if (person != playerPerson && person->z > 0) person->Draw(0);
}

void drawPeopleInFront() {
    for (const auto& person : stationPeople.snapshot())
        if (person != playerPerson && person->z < 0) person->Draw(0);
}

// Ignores case. When several people share a name, the first in depth order is returned; callers
// must handle null.
std::shared_ptr<station_person> findStationPerson(const std::string& personName) {
    const std::string wanted = platform::lower(personName);
    for (const auto& person : stationPeople)
        if (platform::lower(person->name) == wanted) return person;
    return nullptr;
}

platform::ImagePtr loadFigureStrip(const std::string& file) {
    if (file.empty()) return nullptr;
    const SpriteFileName strip = parseSpriteFileName(file);
    if (strip.frameWidth < 1 || strip.frameHeight < 1 || strip.frameCount < 1) return nullptr;
    auto image = platform::loadAnimImage(file, strip.frameWidth, strip.frameHeight, 0, strip.frameCount);
    // Puts the reference point at the bottom middle of the frame, so a figure's x and y are where
    // its feet stand, and mirroring turns it in place.
    if (image) image->setHandle(static_cast<float>(strip.frameWidth / 2), static_cast<float>(strip.frameHeight));
    return image;
}

// Blocks until the fade is done, about 50 steps. The screen is grabbed once beforehand, so each
// step darkens the same picture instead of adding to the last.
void fadeScreenToBlack() {
    const int32_t w = platform::graphicsWidth(), h = platform::graphicsHeight();
    const auto screen = platform::createImage(w, h, 1, 0);
    if (screen) platform::grabImage(screen, 0, 0);
    for (float alpha = 0;; alpha += 0.02f) {
        resetDrawing();
        platform::drawImage(screen, 0, 0, 0);
        drawBlackOverScreen(alpha);
        resetDrawing();
        // Leaves before the flip, so the darkest picture is drawn but not yet shown; the next flip
        // brings it up.
        if (alpha + 0.02f > 1) break;
        platform::flip(-1);
    }
}

void clearStationScene() {
    if (monitorImage) monitorImage->clear();
    monitorImage = nullptr;
    if (playerPerson) playerPerson->clear();
    playerPerson = nullptr;
    shadowImage = nullptr;
    // Each clear() removes its layer from stationLayers, so the loop needs a copy of the list; the
    // same goes for the people below.
    for (const auto& layer : stationLayers.snapshot()) layer->clear();
    stationLayers.clear();
    for (const auto& person : stationPeople.snapshot()) person->clear();
    stationPeople.clear();
    // From here on addAnotherPersonQuickly adds nobody and returns null.
    stationSceneOpen = false;
}

}  // namespace game
