// The derelict boarding scene and its interior.
#include "game/frontend/derelict_interior.h"

#include <algorithm>
#include <cmath>

#include "game/base/draw_helpers.h"
#include "game/base/input_sampling.h"
#include "game/base/name_helpers.h"
#include "game/base/pick_random_file.h"
#include "game/base/resources.h"
#include "game/base/screenshot.h"
#include "game/base/session.h"
#include "game/base/settings.h"
#include "game/base/sound_helpers.h"
#include "game/frontend/cockpit.h"
#include "game/frontend/menus.h"
#include "game/frontend/pages.h"
#include "game/ships/derelict.h"
#include "game/ships/person.h"
#include "game/ships/player_ship.h"
#include "game/stations/goods.h"
#include "game/stations/interior_figures.h"
#include "game/stations/station_interior.h"
#include "game/stations/story_director.h"
#include "game/ui_kit/timed_texts.h"
#include "game/universe/star_system.h"
#include "game/ships/world_update.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// The walls of the wreck and the door zone between them and 145.
constexpr float kLeftWall = 126, kRightWall = 485, kDoorEnd = 145;
// Both are per frame: from rest, 52 frames of thrust (1.3 / 0.025) reach the top speed.
constexpr float kAcceleration = 0.025f, kTopSpeed = 1.3f;
constexpr float kFlareTop = 0.7f;
// Measured in pixels on the screen, between the figure and the crate as drawn.
constexpr int32_t kCrateReach = 40;
constexpr const char* kFolder = "data/stations/derelicts/";
constexpr const char* kDroneFolder = "data/sounds/system drones";

platform::ImagePtr loadMidHandled(const std::string& file, int flags = platform::kDefaultImageFlags) {
    return loadCentredImage(file, flags);
}

// Sets the handle to the middle of one cell, not of the whole strip, so that positions mean the
// centre and turning pictures spin in place. A strip that fails to load comes back null, and the
// drawing code then skips it.
platform::ImagePtr loadMidHandledStrip(const std::string& file, int cell, int cellHeight, int frames,
                                       int flags = platform::kDefaultImageFlags) {
    auto strip = platform::loadAnimImage(file, cell, cellHeight, 0, frames, flags);
    if (strip) strip->setHandle(static_cast<float>(cell) / 2, static_cast<float>(cellHeight) / 2);
    return strip;
}

// One frame of the world while the ship docks, with the wreck drawn over it.
void boardingFrame(derelict& wreck) {
    worldFrameWithoutPlayer();
    overlord->update();
    wreck.Draw(0, 0);
}

}  // namespace

floatingDerelictThing floatingDerelictThing::Create(float atX, int32_t imageFrame) {
    floatingDerelictThing thing;
    thing.x = atX;
    thing.frame = imageFrame;
    thing.y = platform::Rand(160, 340);
    thing.rot = static_cast<float>(platform::Rnd(0, 360));
    // 0 is a possible draw and gives a piece that bobs without turning.
    thing.direction = platform::Rand(-1, 1);
    thing.rot_speed = static_cast<float>(platform::Rnd(0.4, 5.9));
    return thing;
}

void floatingDerelictThing::update(const platform::ImagePtr& strip, int32_t scrollX) {
    rot += static_cast<float>(direction) * rot_speed;
    platform::setRotation(rot);
    // The whole-number division gives one degree every 50 ms, so a full bob takes 18 seconds and
    // moves 2.3 pixels either way. All pieces read the same clock and rise and sink together.
    const double bob = platform::sinDeg(static_cast<double>(platform::millisecs() / 50)) * 2.3;
    if (strip) platform::drawImage(strip, x - static_cast<float>(scrollX), static_cast<float>(y + bob), frame);
    platform::setRotation(0);
}

derelictCrate derelictCrate::Create(int32_t atX, int32_t atY, int32_t good, int32_t tons) {
    derelictCrate crate;
    crate.imageFrame = platform::Rand(0, 4);
    crate.x = atX;
    crate.y = atY;
    crate.goodsIndex = good;
    crate.amount = tons;
    return crate;
}

void derelictCrate::Draw(const platform::ImagePtr& strip, int32_t scrollX) const {
    if (strip) platform::drawImage(strip, static_cast<float>(x - scrollX), static_cast<float>(y), imageFrame);
}

// Empties the crate into the player's hold. The crate is marked empty before anything else, so it
// cannot be opened twice, even when there is no ship to load.
void derelictCrate::givePlayer() {
    empty = 1;
    if (!yourShip) return;
    // Only what fits is taken: a crate of 120 T with 80 T free gives 80 T, which is also the
    // amount the message names. The crate counts as empty all the same.
    amount = std::min(amount, yourShip->getCargoFree());
    // An index that names no good loads nothing, and the message then has a blank name; without
    // the test it would reach outside the cargo array.
    if (isGood(goodsIndex)) yourShip->cargo[static_cast<std::size_t>(goodsIndex)] += amount;
    const std::string good = isGood(goodsIndex) ? goodName[static_cast<std::size_t>(goodsIndex)] : "";
    postInformation("you found " + platform::intToText(amount) + " T of " + good + " in the crate.", 1, 0);
}

// Builds the whole scene: pictures, crate, figures, floating pieces and sounds. The wreck must not
// be null, as it is used at once; boardDerelict sees to that. The random draws follow the seeding
// below, so adding, dropping or reordering one changes what the wrecks contain.
DerelictInterior::DerelictInterior(std::shared_ptr<derelict> wreck) : wreck_(std::move(wreck)) {
    const std::string darknessFolder = std::string(kFolder) + "darkness/darkness";
    for (int i = 0; i < 3; ++i)
        wreck_->darkness[static_cast<std::size_t>(i)] = loadMidHandled(darknessFolder + platform::intToText(i + 1) + ".png");
    if (you) ++you->lootedDerelicts;
    // The old scene has to go before the new layer and figure are added further down.
    clearStationScene();
    stationSceneOpen = true;

    // The same wreck builds the same scene on every visit.
    platform::seedRandom(seedFromString(wreck_->name) + wreck_->id);
    // Drops the keys and clicks left over from the docking, so that an earlier Enter does not act
    // on the first frame aboard.
    platform::flushKeys();
    clearKeyHits();
    mouseHit1 = mouseHit2 = mouseHit3 = 0;

    flare_ = loadMidHandled(std::string(kFolder) + "flare_50x108_1.png");
    addStationLayer(pickRandomFile(std::string(kFolder) + "backgrounds"), 200, 0, 5);
    crates_ = loadMidHandledStrip(std::string(kFolder) + "derelictCrates_150x120_5.png", 150, 120, 5);
    floatsStrip_ = loadMidHandledStrip(std::string(kFolder) + "derelictfloats_50x50_5.png", 50, 50, 5,
                                       platform::kMipmappedImage);

    // Half of the wrecks may hold a crate. Opening it sets entered, so that a later visit does not
    // offer it again.
    if (platform::Rand(1, 2) == 1 && wreck_->entered == 0) {
        auto dear = listGoodsPricedAbove(static_cast<float>(platform::Rand(200, 250)));
        // With fewer than three goods above the price limit there is no crate; the test also keeps
        // the index drawn below within the list.
        if (dear.size() > 2) {
            const auto& name = dear[static_cast<std::size_t>(platform::Rand(0, static_cast<int32_t>(dear.size()) - 1))];
            // Drawn in a statement of its own because C++ does not fix the order in which
            // arguments are evaluated; inside the call, the position and the tonnage could swap
            // their random numbers.
            const int32_t tons = platform::Rand(50, 200);
            crate_ = derelictCrate::Create(platform::Rand(500, 800), 286, getGoodIndex(name), tons);
            hasCrate_ = true;
        }
    }

    shadowImage = loadMidHandled("data/stations/misc/shadow.png");
    suit_ = loadFigureStrip(std::string(kFolder) + "player/dravoSuited_50x108_6.player");

    // The station code's figure of the player is parked at y -200, above the picture. What the
    // player sees is the suited strip that draw shows at x_; step copies x_ into this figure each
    // frame.
    playerPerson = station_person::New();
    playerPerson->x = 130;
    playerPerson->y = -200;
    playerPerson->name = you ? you->name : "";
    const char* const strips[] = {"tamber4idle3_50x115_2.player", "tamber4talk_50x115_7.player",
                                  "tamber4_50x108_6.player", "tamber4_50x115_1.player"};
    for (std::size_t i = 0; i < 4; ++i) playerPerson->images[i] = loadFigureStrip(std::string("data/stations/player/") + strips[i]);
    playerPerson->everTalks = 1;
    playerPerson->h = 110;

    // Three wrecks in four get 6 to 15 floating pieces, the fourth 15 to 25.
    int32_t count = platform::Rand(6, 15);
    if (platform::Rand(1, 4) == 1) count = platform::Rand(15, 25);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t frame = platform::Rand(0, 4);
        floats_.push_back(floatingDerelictThing::Create(static_cast<float>(platform::Rnd(240, 900)), frame));
    }

    // Stays black for the whole visit; leave sets the game's own clearing colour again.
    platform::setClsColor(0, 0, 0);
    if (soundEffectsOn()) {
        wind_ = playSoundEffect(platform::loadSound("data/sounds/derelict/wind.ogg", true), 0.2f);
        drone_ = playSoundEffect(platform::loadSound(pickRandomFile(kDroneFolder), false),
                                 static_cast<float>(platform::Rnd(0.3, 0.4)));
    }
    debrisAngle_ = static_cast<float>(platform::Rnd(0, 360));
}

// Keeps a drone sounding now and then. A finished one clears drone_, after which each frame has a
// chance of one in six to start another, so the gap is about six frames on average.
void DerelictInterior::updateDrone() {
    if (!soundEffectsOn()) return;
    if (drone_ != 0 && !platform::soundMixer().isPlaying(drone_)) drone_ = 0;
    if (drone_ == 0 && platform::Rand(1, 6) == 1)
        drone_ = playSoundEffect(platform::loadSound(pickRandomFile(kDroneFolder), false),
                                 static_cast<float>(platform::Rnd(0.1, 0.5)));
}

// One frame of the visit; false ends it. Input is read first, then the door and the crate set the
// label, then the scene is drawn and the figure moved, so a key press shows in the next frame's
// picture.
bool DerelictInterior::step() {
    platform::endProgramIfAsked();
    platform::cls();
    // A load asked for aboard is served by the frame loop once the player is back in space.
    if (!pendingLoadFile.empty()) return false;
    updateDrone();

    platform::sampleInput();
    updateFrameInput();
    updateStationLayers();
    mouseHit1 = platform::mouseHit(1);
    mouseHit2 = platform::mouseHit(2);
    // Read once into a variable because both the door and the crate below need it.
    const bool enter = keyHitThisFrame(platform::key::kEnter) != 0;

    bool leaving = false;
    label_.clear();
    if (x_ > kLeftWall && x_ < kDoorEnd) {
        label_ = "UNDOCK";
        hoverPerson = nullptr;
        // Only noted here: the frame is still drawn in full, and the return at the end acts on it.
        leaving = enter;
    }
    // The crate is drawn at its x less x_ and the figure at x_, so they meet where the crate's x
    // is twice x_. A crate at 600 is thus reached around x_ 300, between 280 and 320. With crates
    // placed from 500 to 800 this never overlaps the door zone.
    if (hasCrate_ && crate_.empty == 0 &&
        platform::toInt(std::fabs(static_cast<float>(crate_.x) - 2 * x_)) < kCrateReach) {
        label_ = "OPEN CRATE";
        if (enter) {
            crate_.givePlayer();
            wreck_->entered = 1;
        }
    }

    // Each cell of the suit's strip shows for about 33 frames, whether the figure moves or not.
    frame_ += 0.03f;
    if (frame_ > 6) frame_ = 0;
    playerPerson->x = platform::toInt(x_);

    // Escape does one thing: it closes an open page (as the page drawing reads it) or else opens the options
    // menu once the frame is drawn.
    const bool optionsAsked = activeScreen == kNoPage && takeKeyHit(platform::key::kEscape) != 0;
    draw();
    move();
    // Laid over the finished picture; the label, the options menu and the cursor come later, so
    // they are not darkened.
    drawDarkness();
    if (!label_.empty()) {
        platform::setColor(255, 255, 255);
        platform::drawText(label_, static_cast<float>((platform::graphicsWidth() - platform::textWidth(label_)) / 2), 40);
    }
    if (optionsAsked) optionsMenu(0);
    drawCursor();

    drawBlackOverScreen(fade_);
    resetDrawing();
    // The black cover thins by 0.02 a frame and stops at about a half, so the interior stays dim
    // for the whole visit.
    if (fade_ > 0.5f) fade_ -= 0.02f;
    platform::sleepMillisecs(1);
    platform::flip(-1);
    // The load is tested again because the pages or the options menu of this frame may just have
    // chosen a save.
    return !leaving && pendingLoadFile.empty();
}

// Draws from back to front: layers and people behind, crate, shadow, suited figure, people and
// layers in front, floating pieces, debris haze, then the frame, buttons and pages. The order
// decides what covers what.
void DerelictInterior::draw() {
    // The scene scrolls left by x_ while the figure itself moves right by x_, so things pass it at
    // twice its speed.
    const int32_t scroll = platform::toInt(x_);
    drawStationLayersBehind();
    drawPeopleBehind();
    resetDrawing();
    if (hasCrate_) crate_.Draw(crates_, scroll);
    if (shadowImage) {
        platform::setAlpha(0.6f);
        platform::drawImage(shadowImage, x_, x_ < 157 ? 310.0f : 326.0f);
        platform::setAlpha(1);
    }
    // A scale of -1 mirrors the pictures when the figure faces left; it is set back to 1 before
    // the people in front are drawn.
    platform::setScale(static_cast<float>(facing_), 1);
    if (flare_) {
        platform::setColor(255, 169, 45);
        platform::setAlpha(flareAlpha_);
        platform::drawImage(flare_, x_, static_cast<float>(y_ - 50));
    }
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    if (suit_) platform::drawImage(suit_, x_, static_cast<float>(y_), static_cast<int>(frame_));
    platform::setScale(1, 1);
    drawPeopleInFront();
    drawStationLayersInFront();
    resetDrawing();
    // update also turns the pieces, so this must run just once a frame to keep their speed.
    for (auto& thing : floats_) thing.update(floatsStrip_, scroll);

    platform::setRotation(debrisAngle_);
    debrisAngle_ += 0.03f;
    platform::setColor(200, 200, 200);
    platform::setAlpha(0.09f);
    platform::setScale(5, 5);
    if (roidDebrisImages[0])
        platform::drawImage(roidDebrisImages[0], static_cast<float>(platform::graphicsWidth() / 2 - 120),
                            static_cast<float>(platform::graphicsHeight() / 2));
    resetDrawing();

    updateInformation();
    drawScreenFrame();
    if (keyHitThisFrame(platform::key::kF12) != 0) takeScreenshot("screenshots/derelict");
    drawHudButtons();
    drawActiveScreen();
    updateTexties();
    resetDrawing();
}

// Moves the figure by thrust and glide. Left is tested first and wins when both keys are held. At
// a wall the flare still lights, but no speed is added.
void DerelictInterior::move() {
    if (platform::keyDown(platform::key::kLeft)) {
        flareAlpha_ = 1;
        if (x_ > kLeftWall) {
            vx_ -= kAcceleration;
            facing_ = -1;
        }
    } else if (platform::keyDown(platform::key::kRight)) {
        flareAlpha_ = 1;
        if (x_ < kRightWall) {
            vx_ += kAcceleration;
            facing_ = 1;
        }
    } else {
        // Without a key the figure glides on, losing 2% of its speed a frame, so half is gone
        // after about 34 frames.
        vx_ *= 0.98f;
        flareAlpha_ *= 0.95f;
    }
    vx_ = std::clamp(vx_, -kTopSpeed, kTopSpeed);
    // A held key sets the flare to 1, which is cut to 0.7 here.
    flareAlpha_ = std::clamp(flareAlpha_, 0.0f, kFlareTop);
    // The figure is put back at the wall and rebounds with 0.4 of its speed: 1.3 to the left
    // becomes 0.52 to the right. As x_ moves after these tests, it may pass a wall by up to 1.3
    // until the next frame.
    if (x_ < kLeftWall) {
        x_ = kLeftWall;
        vx_ *= -0.4f;
    }
    if (x_ > kRightWall) {
        x_ = kRightWall;
        vx_ *= -0.4f;
    }
    x_ += vx_;
}

void DerelictInterior::drawDarkness() const {
    const auto now = static_cast<float>(platform::millisecs());
    // The speeds are degrees per millisecond, so the three pictures turn at 10, 30 and 4 degrees a
    // second. At 0.3 alpha each, full black in all three lets about a third (0.7 x 0.7 x 0.7) of
    // the scene through.
    const struct {
        float turn, speed, scale;
    } layers[] = {{0, 0.01f, 13}, {220, 0.03f, 15}, {120, 0.004f, 20}};
    platform::setBlend(platform::kAlphaBlend);
    platform::setAlpha(0.3f);
    platform::setColor(0, 0, 0);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& picture = wreck_->darkness[i];
        if (!picture) continue;
        platform::setRotation(layers[i].turn + now * layers[i].speed);
        platform::setScale(layers[i].scale, layers[i].scale);
        platform::drawImage(picture, x_, static_cast<float>(y_));
    }
    resetDrawing();
}

// Undoes what the constructor set up for the whole game; it is to be called once, after the last
// step. The screen is faded first, while the scene still exists.
void DerelictInterior::leave() {
    fadeScreenToBlack();
    if (wind_ != 0) platform::soundMixer().stop(wind_);
    clearStationScene();
    hoverPerson = nullptr;
    if (const auto here = playerSystem()) texty::Create(here->name, 30, 50, 9000, 255, 255, 255, 1, 0, 0);
    platform::setClsColor(clsRed, clsGreen, clsBlue);
}

// Plays the docking, the visit and the undocking, and returns when the player is back in space or
// a save waits to be loaded. The local pointer keeps the ship alive until unDock has used it.
void boardDerelict(const std::shared_ptr<derelict>& wreck) {
    const auto player = yourShip;
    if (!player) return;
    if (!wreck) {  // the wreck has left the world since the docking: the ship is back in space
        player->docked = 0;
        player->dockedWith = "";
        insideDerelict = 0;
        return;
    }
    // Both loops count from this start: the docking shows for 1.1 seconds, and the fade then has
    // until 2 seconds. wrapSub keeps the difference right when the millisecond clock wraps around.
    const int32_t start = platform::millisecs();
    while (platform::wrapSub(platform::millisecs(), start) < 1100) {
        boardingFrame(*wreck);
        platform::flip(-1);
    }
    // Ends when the cover is past full black or the time is up, so a slow machine cuts the fade
    // short instead of waiting longer.
    for (float cover = 0; platform::wrapSub(platform::millisecs(), start) < 2000 && cover <= 1;) {
        boardingFrame(*wreck);
        drawBlackOverScreen(cover);
        cover += 0.02f;
        platform::flip(-1);
    }
    resetDrawing();
    {
        // The block destroys the interior before the ship undocks.
        DerelictInterior interior(wreck);
        while (interior.step()) {
        }
        interior.leave();
    }
    // Space comes back from black, matching the fade that leave ended with.
    screenFadeAlpha = 1;
    // The second argument is 0 when a save is waiting, so unDock can tell that from a plain return
    // to space.
    wreck->unDock(player, pendingLoadFile.empty() ? 1 : 0);
}

}  // namespace game
