// Derelicts in space: creation, loading into the view, the boarding check, docking and undocking with the
// launch animation, and drawing.
#include "game/ships/derelict.h"

#include <algorithm>

#include "game/base/geometry.h"
#include "game/base/requests.h"
#include "game/base/resources.h"
#include "game/ships/launch_animation.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_lists.h"
#include "game/ships/ship_load_queue.h"
#include "game/ui_kit/timed_texts.h"
#include "game/universe/body.h"
#include "game/universe/random_pick.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// Puts motionless wrecks into star systems and lets a ship that comes close board one and leave
// again. Create fills in a wreck and queues it; its picture exists only between generateUp and
// generateDown. While it is updated, the wreck watches the player's distance and calls dock, which
// hands over to the boarding scene, and unDock later throws the ship clear. The two sides share
// insideDerelict and the ship's docked and dockedWith, while justDocked keeps the wreck from
// taking the ship straight back.
constexpr int32_t kBoardingRange = 75;
constexpr int32_t kBoardingPause = 200;
constexpr double kLaunchDistance = 400.0;
constexpr double kLaunchSpeed = 4.0;

// The launch animation tinted toward the colour of the sun of the player's system.
void playDerelictLaunch() {
    const auto here = playerSystem();
    const auto sun = here ? here->sun1 : nullptr;
    if (!sun) {
        playLaunchAnimation(255, 255, 255, platform::kMaskedImage);
        return;
    }
    // Maps a channel of 0..255 to 200..250, so the tint stays pale: 0 gives 200, 128 about 225 and
    // 255 gives 250.
    const auto tint = [](int32_t channel) { return platform::toInt(200 + 50.0 / 255.0 * channel); };
    playLaunchAnimation(tint(sun->r), tint(sun->g), tint(sun->b), platform::kMaskedImage);
}

}  // namespace

std::shared_ptr<derelict> derelict::Create(const std::string& imageFile, const std::string& name, int32_t atX,
                                           int32_t atY, const std::shared_ptr<system>& in) {
    auto wreck = smallShip::New<derelict>();
    wreck->x = atX;
    wreck->y = atY;
    wreck->sys = in;
    wreck->setup();
    wreck->id = platform::Rand(1, 99999);
    // Only stores the file name; the picture itself is loaded by generateUp.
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
    platform::seedRandom(platform::millisecs());
    beenGenerated = 1;
}

void derelict::generateDown() {
    smallShip::generateDown();
    image = nullptr;
}

std::string derelict::update() {
    getOrders = 0;
    smallShip::update();
    // Counts down before the check below, so after unDock sets 200 the 200th update reaches 0 and
    // may already board.
    justDocked = std::max(justDocked - 1, 0);
    const auto player = yourShip;
    // The distance is truncated before the comparison: 74.9 counts as 74 and docks, 75.0 does not.
    if (player && player->warp == 0 && justDocked == 0 && player->docked == 0 &&
        static_cast<int32_t>(getDistance(x, y, player->x, player->y)) < kBoardingRange)
        dock(player);
    return "";
}

void derelict::dock(const std::shared_ptr<smallShip>& ship) {
    if (!ship) return;
    ship->docked = 1;
    if (isYourShip(ship.get())) {
        // Set before the scene is asked for, because unDock clears both again before runScene
        // returns.
        insideDerelict = 1;
        yourShip->dockedWith = name;
        gameRequests.runScene(RequestKind::BoardDerelict, name);
        return;  // the scene has undocked the ship as the player left
    }
    // Reached only by other ships: docked goes to 1 and back to 0 within this call, and the ship
    // is still moved in front of the wreck.
    unDock(ship, 1);
}

void derelict::unDock(const std::shared_ptr<smallShip>& ship, int32_t showLaunch) {
    if (!ship) return;
    ship->docked = 0;
    const bool player = isYourShip(ship.get());
    if (player) {
        ship->ok_to_dock = 0;
        insideDerelict = 0;
        yourShip->dockedWith = "";
    }
    for (auto& picture : darkness) picture = nullptr;
    ship->angle = angle;
    const double c = platform::cosDeg(angle), s = platform::sinDeg(angle);
    // At heading 0 the ship lands at x + 400 with vx 4, at heading 90 at y + 400 with vy 4. That
    // is well outside the boarding range and moving away.
    ship->x = x + kLaunchDistance * c;
    ship->y = y + kLaunchDistance * s;
    ship->vx = kLaunchSpeed * c;
    ship->vy = kLaunchSpeed * s;
    if (showLaunch != 0 && player) playDerelictLaunch();
    justDocked = kBoardingPause;
}

void derelict::Draw(float, float) {
    if (!image) return;
    beginDraw();
    platform::setRotation(static_cast<float>(platform::toInt(angle) - 270));
    const auto screenX = static_cast<float>(platform::toInt(dx)), screenY = static_cast<float>(platform::toInt(dy));
    platform::drawImage(image, screenX, screenY);
    // Undoes the wreck's rotation and scale so that the marker is drawn upright and at its own
    // size.
    platform::setRotation(0);
    platform::setScale(1, 1);
    platform::drawImage(hudItemsImage, screenX, screenY, 0);
}

int32_t derelict::communicate(const std::shared_ptr<smallShip>& other) {
    // The test of yourShip also matters for a null `other`: without a player ship the two null
    // pointers would compare equal.
    if (yourShip && other.get() == yourShip.get()) postInformation("There is no response from the derelict.", 0, 0);
    return 0;
}

// Counts specialShips2 only, whereas getRandomDerelict also searches currentShips.
int32_t countDerelicts() { return static_cast<int32_t>(shipsOfClass<derelict>(specialShips2).size()); }

// Declared with the system's queries; derelicts are ships, so the search lives with them.
std::shared_ptr<derelict> system::getRandomDerelict() const {
    // A wreck whose system no longer exists locks to null and so never matches.
    std::vector<std::shared_ptr<derelict>> candidates;
    for (const auto* list : {&specialShips2, &currentShips})
        for (auto& wreck : shipsOfClass<derelict>(*list))
            if (wreck->sys.lock().get() == this) candidates.push_back(std::move(wreck));
    return pickRandom(candidates);
}

}  // namespace game
