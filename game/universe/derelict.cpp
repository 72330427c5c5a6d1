// Derelicts in space: creation, loading into the view, update and drawing.
#include "game/universe/derelict.h"

#include "game/ui_kit/timed_texts.h"
#include "game/base/resources.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_load_queue.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

// Builds wrecks as smallShip objects: position, system and state are set here, then the wreck goes
// to shipToLoadFromPipe. Its picture is known just by file name until generateUp loads it, and
// generateDown lets it go again, so Draw has to cope with a null image. Between those two, update
// leans on the base ship's update and Draw paints the hull at the ship's screen position.
std::shared_ptr<derelict> derelict::Create(const std::string& imageFile, const std::string& name, int32_t atX,
                                           int32_t atY, const std::shared_ptr<system>& in) {
    auto wreck = smallShip::New<derelict>();
    wreck->x = atX;
    wreck->y = atY;
    wreck->sys = in;
    wreck->setup();
    wreck->id = platform::Rand(1, 99999);
    wreck->setupDerelict(name, imageFile, "");
    wreck->setSize(3.2f);
    wreck->angle = static_cast<float>(platform::Rand(1, 360));
    wreck->active = 1;
    wreck->crew_captain = "derelict_" + platform::intToText(platform::Rand(1, 1410065407));
    shipToLoadFromPipe::setShip(wreck);
    return wreck;
}

void derelict::setupDerelict(const std::string& derelictName, const std::string& imageFile, const std::string&) {
    name = derelictName;
    imageFileName = imageFile;
}

int32_t derelict::setup() {
    active = 1;
    docked = 0;
    hull = 10000;
    shield = 0;
    return 0;
}

void derelict::generateUp() {
    image = loadCentredImage(imageFileName, platform::kMipmappedImage);
    // Random draws after this no longer continue a seed set earlier, so a sequence that must
    // repeat has to be finished before this or seeded again.
    platform::seedRandom(platform::millisecs());
    beenGenerated = 1;
}

void derelict::generateDown() {
    smallShip::generateDown();
    image = nullptr;
}

std::string derelict::update() {
    // Cleared before the base update, so that smallShip::update starts with 0 here.
    getOrders = 0;
    smallShip::update();
    // Stops at 0: a value of 3 is used up after three updates.
    if (justDocked > 0) --justDocked;
    return "";
}

void derelict::Draw(float, float) {
    if (!image) return;
    beginDraw();
    // The angle is cut to whole degrees first: 300.7 becomes 300 and is drawn at 30.
    platform::setRotation(static_cast<float>(platform::toInt(angle) - 270));
    const auto screenX = static_cast<float>(platform::toInt(dx)), screenY = static_cast<float>(platform::toInt(dy));
    platform::drawImage(image, screenX, screenY);
    platform::setRotation(0);
    platform::setScale(1, 1);
    // Drawn after rotation and scale are put back, so the marker stays upright and at its own size
    // whatever the hull's angle.
    platform::drawImage(hudItemsImage, screenX, screenY, 0);
}

int32_t derelict::communicate(const std::shared_ptr<smallShip>& other) {
    if (yourShip && other.get() == yourShip.get()) postInformation("There is no response from the derelict.", 0, 0);
    return 0;
}

}  // namespace game
