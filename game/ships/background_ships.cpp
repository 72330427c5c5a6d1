// Background traffic: the ships' pictures, their creation, their step through the modes and their drawing.
#include "game/ships/background_ships.h"

#include <algorithm>
#include <utility>

#include "game/base/diagnostics.h"
#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/base/settings.h"
#include "game/ships/player_ship.h"
#include "game/ships/station.h"
#include "game/ships/system_stations.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// The trailing slash matters: setupBackgroundShipImages appends each file name straight to this
// text.
constexpr const char* kShipFolder = "data/backgroundships/";
constexpr const char* kCargoPicture = "data/images/particles/background_cargo.png";
// createbackgroundShip draws container frames as 0 to 3, so a change of the frame count has to be
// made there as well.
constexpr int kCargoFrameSize = 32, kCargoFrames = 4;

constexpr int32_t kDrawDistance = 1400;  // units from the view centre
constexpr float kDrawScale = 1.3f;
constexpr double kContainerSpacing = 21;
// Drag limits the speed: under steady thrust a ship settles at 50 times its `speed` per step,
// because 0.98 * 50 + 1 = 50. A thrust of 0.1 therefore ends at 5 units per step.
constexpr double kDrag = 0.98;
constexpr int32_t kArrived = 51;        // a measurement this close starts the wait
constexpr int32_t kNearParking = 70;    // this close, the ship measures more often
constexpr int32_t kSlowTurnAbove = 49;  // farther out, the ship turns at half its rate
constexpr float kTurnTolerance = 2;

// Running-light colours 1 to 4: red, green, yellow, blue.
constexpr std::array<std::array<int32_t, 3>, 4> kLightColours{{{255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255}}};

}  // namespace

// Clearing first lets the pictures be loaded again without duplicates. A picture that fails to
// load is logged and left out, so the list holds loaded pictures and may end up empty.
void tinyBackgroundShipImage::setupBackgroundShipImages() {
    backgroundShipImages.clear();
    for (const auto& file : platform::listFolder(kShipFolder)) {
        const std::string path = std::string(kShipFolder) + file;
        if (auto picture = loadCentredImage(path, 0)) backgroundShipImages.push_back({picture});
        else debugLog("cannot load background ship picture " + path);
    }
    backgroundCargoImage = platform::loadAnimImage(kCargoPicture, kCargoFrameSize, kCargoFrameSize, 0, kCargoFrames, 0);
    if (backgroundCargoImage) backgroundCargoImage->midHandle();
    else debugLog(std::string("cannot load ") + kCargoPicture);
}

platform::ImagePtr tinyBackgroundShipImage::getRandomBackgroundShipImage() {
    // With no pictures `last` would be -1 and no index would be valid. The ship then gets a null
    // image, and Draw leaves out its hull.
    if (backgroundShipImages.empty()) return nullptr;
    const int32_t last = static_cast<int32_t>(backgroundShipImages.size()) - 1;
    return backgroundShipImages[static_cast<std::size_t>(platform::Rand(0, last))].i;
}

backgroundShip::Mode backgroundShip::modeFromText(const std::string& text) {
    static constexpr std::array<std::pair<const char*, Mode>, 7> kNames = {{{"none", Mode::none},
                                                                            {"rove", Mode::rove},
                                                                            {"goto", Mode::goTo},
                                                                            {"begin waiting", Mode::beginWaiting},
                                                                            {"wait", Mode::wait},
                                                                            {"inactive", Mode::inactive},
                                                                            {"active", Mode::active}}};
    // The text is lowered before the comparison, so the names in the table must themselves be in
    // lower case.
    const std::string lower = platform::lower(text);
    for (const auto& [name, mode] : kNames)
        if (lower == name) return mode;
    return Mode::other;
}

// Creates the ship and adds it to backgroundShipList, which is what gets it moved and drawn. The
// parking point is left unset: a "rove" ship picks one in its first update, before that step's
// turn, while an "inactive" ship is switched off there and so keeps its random heading.
std::shared_ptr<backgroundShip> backgroundShip::createbackgroundShip(const std::string& name, int32_t x, int32_t y,
                                                                     const std::string& mode) {
    auto ship = std::make_shared<backgroundShip>();
    ship->name = name;
    ship->x = x;
    ship->y = y;
    ship->angle = static_cast<float>(platform::Rnd(0, 360));
    ship->mode = modeFromText(mode);
    // Both ends can be drawn, so one ship in five gets 0 and has no running light.
    ship->lightColour = platform::Rand(0, 4);
    ship->speed = static_cast<float>(platform::Rnd(0.08, 0.1));
    ship->flashStart = platform::millisecs();
    ship->flashMillisecs = platform::Rand(800, 3000);
    ship->image = tinyBackgroundShipImage::getRandomBackgroundShipImage();
    if (platform::Rand(1, 4) == 1) {
        ship->cargo = platform::Rand(3, kMaxCargo);
        for (int32_t i = 0; i < ship->cargo; ++i) {
            ship->cargoLast[i] = platform::Rand(0, 3);
            // Starting on the ship's own heading puts the whole train in a straight line behind
            // it.
            ship->cargoLastA[i] = ship->angle;
        }
        // Replaces the thrust drawn above: a towing ship levels out at 0.5 to 1.5 units per step
        // instead of 4 to 5.
        ship->speed = static_cast<float>(platform::Rnd(0.01, 0.03));
    }
    backgroundShipList.add(ship);
    return ship;
}

void backgroundShip::clearAllBackgroundShips() { backgroundShipList.clear(); }

void backgroundShip::updateAllBackgroundShips() {
    // Switching the setting off freezes the ships where they are rather than removing them. Waits
    // are timed by the clock, so they run on meanwhile.
    if (settingsInts[kSettingBackgroundShips] == 0) return;
    for (const auto& ship : backgroundShipList) {
        ship->update();
        ship->Draw();
    }
}

// The distance is stored in whole units and goes stale as the ship moves. The arrival and turning
// tests use this stored value, not the true distance.
void backgroundShip::measure() { lastDistance = platform::toInt(getDistance(data[0], data[1], x, y)); }

// Chooses the next station and a random parking point around it, then sends the ship off. Without
// a player ship, a system or a station the mode falls back to none, from which update returns an
// active ship to rove, so it tries again two steps later.
void backgroundShip::pickStation() {
    const auto here = yourShip ? yourShip->sys.lock() : nullptr;
    const auto previous = lastStation.lock();
    auto next = here ? getRandomStation(*here, 1, 1) : nullptr;
    // A new station each time; with a single station in the system the ship goes back to it.
    if (next && next == previous && compileStationsHere(*here, 1).size() > 1)
        while (next == previous) next = getRandomStation(*here, 1, 1);
    lastStation = next;
    if (!next) {
        mode = Mode::none;
        return;
    }
    landD = platform::toInt(platform::Rnd(40, 270));
    landR = static_cast<float>(platform::Rnd(0, 360));
    // The point lies landD units from the station in direction landR: with landD 100 and landR 90
    // it is 100 units further along y.
    data[0] = next->x + platform::cosDeg(landR) * landD;
    data[1] = next->y + platform::sinDeg(landR) * landD;
    // Must come before the flight starts: the distance left from the last arrival is below
    // kArrived and could end the new trip on its first step.
    measure();
    lastAngle = getAngle(data[0], data[1], x, y) - 180;
    mode = Mode::goTo;
    // One trip in 65 is skipped, and the ship waits where it is.
    if (platform::Rand(1, 65) == 1) mode = Mode::beginWaiting;
}

void backgroundShip::flyToParkingPoint() {
    // A rare change of plan in mid-flight. The rest of the step still runs, so an arrival below
    // overrides it with a wait.
    if (platform::Rand(1, 3020) == 1) mode = Mode::rove;
    // Far out, distance and heading are refreshed about once in 260 steps; after a measurement
    // below 70, about once in 5. In between the ship flies by the old values.
    if (platform::Rand(1, 260) == 1 || (lastDistance < kNearParking && platform::Rand(1, 5) == 1)) {
        measure();
        lastAngle = getAngle(data[0], data[1], x, y) - 90;
    }
    if (lastDistance < kArrived) {
        mode = Mode::beginWaiting;
        // Thrust ends here and drag alone slows the ship, so it coasts on while it waits.
        return;
    }
    vx += platform::cosDeg(angle) * speed;
    vy += platform::sinDeg(angle) * speed;
}

// An active ship cycles through rove, goTo, beginWaiting, wait and none, then back to rove. The
// mode's step comes first, so a new heading or thrust takes effect in the same step.
void backgroundShip::update() {
    switch (mode) {
        case Mode::inactive:
            active = 0;
            mode = Mode::none;
            break;
        case Mode::active:
            active = 1;
            mode = Mode::none;
            break;
        case Mode::none:
            // A ship with active 0 stays in none until its mode is set from outside.
            if (active == 1) mode = Mode::rove;
            break;
        case Mode::rove: pickStation(); break;
        case Mode::goTo: flyToParkingPoint(); break;
        case Mode::beginWaiting:
            waitStart = platform::millisecs();
            waitPeriod = platform::Rand(1000, 12000);
            mode = Mode::wait;
            break;
        case Mode::wait:
            // The wrapping subtraction keeps the elapsed time right when the millisecond counter
            // passes the int32 limit.
            if (platform::wrapSub(platform::millisecs(), waitStart) > waitPeriod) mode = Mode::none;
            break;
        case Mode::other: break;
    }

    if (platform::Rand(1, 50) == 1) showFlasher = 3;
    angle = static_cast<float>(platform::modFloat(angle, 360));
    if (active == 1) {
        // From 50 units out the ship turns at turnSpeed / 2, 4 degrees by default. Closer in it
        // uses the full rate, but holds its heading once within 2 degrees of the wanted one.
        if (lastDistance > kSlowTurnAbove) angle += angleTurnStep(angle, lastAngle, turnSpeed / 2);
        else if (angleWithin(angle, lastAngle, kTurnTolerance) == 0)
            angle += angleTurnStep(angle, lastAngle, turnSpeed);
    }
    x += vx;
    y += vy;
    // Drag comes after the move, so this step's thrust counts in full. It also brings a ship
    // without thrust to rest.
    vx *= kDrag;
    vy *= kDrag;
}

void backgroundShip::Draw() {
    // Leaving here also skips the easing of the containers and the blink countdown, so both stand
    // still while the ship is out of range.
    if (fastDistance(platform::toInt(globalX - x), platform::toInt(globalY - y)) >= kDrawDistance) return;
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    const ScreenPoint at = toScreen(x, y);
    dx = at.x;
    dy = at.y;
    const auto scale = static_cast<float>(kDrawScale * zoom);
    platform::setScale(scale, scale);
    platform::setRotation(angle - 270);
    if (image) platform::drawImage(image, dx, dy, 0);

    // The train of containers: each eases toward its leader's heading, the first most slowly.
    for (int32_t i = 0; i < std::min(cargo, kMaxCargo); ++i) {
        // The leader's heading was already eased in this pass, so the containers must be handled
        // from front to back.
        const float leader = i == 0 ? angle : cargoLastA[i - 1];
        // The last argument falls along the train: 32, 24, 16 and 8 for four containers. As i
        // stays below cargo, it cannot reach 0.
        cargoLastA[i] = easeAngle(cargoLastA[i], leader, static_cast<float>(cargo * 8 - i * 8));
        // Measured from the ship, not from the container ahead: 21, 42, 63 units, each along that
        // container's own heading, which is what bends the train in a turn.
        const double behind = (i + 1) * kContainerSpacing;
        const ScreenPoint c = toScreen(x + platform::cosDeg(cargoLastA[i] - 180) * behind,
                                       y + platform::sinDeg(cargoLastA[i] - 180) * behind);
        platform::setRotation(cargoLastA[i] - 90);
        if (backgroundCargoImage) platform::drawImage(backgroundCargoImage, c.x, c.y, cargoLast[i]);
    }
    // Drawing state is shared, so it is put back before the early return below can leave the
    // method.
    platform::setRotation(0);
    platform::setScale(1, 1);
    platform::setAlpha(1);

    if (showFlasher <= 0 || active != 1 || settingsInts[kSettingRunningLights] == 0 || lightColour < 1 ||
        lightColour > static_cast<int32_t>(kLightColours.size()))
        return;
    const auto& colour = kLightColours[static_cast<std::size_t>(lightColour - 1)];
    platform::setColor(colour[0], colour[1], colour[2]);
    platform::setScale(scale, scale);
    platform::setAlpha(1);
    platform::setBlend(platform::kLightBlend);
    if (blobImages[1]) platform::drawImage(blobImages[1], dx, dy, 0);
    platform::setBlend(platform::kAlphaBlend);
    platform::setAlpha(1);
    platform::setScale(1, 1);
    platform::setColor(255, 255, 255);
    // Counted only when the light passes the tests above, so a blink lasts three such drawings
    // unless update renews it.
    showFlasher -= 1;
}

}  // namespace game
