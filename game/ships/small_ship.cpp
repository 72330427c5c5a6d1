// The ship base class: creation, the system view, the per-frame update and drawing, and the queries.
#include "game/ships/small_ship.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "game/ships/combat_pilot.h"
#include "game/ships/hud_markers.h"
#include "game/base/diagnostics.h"
#include "game/base/draw_helpers.h"
#include "game/base/geometry.h"
#include "game/base/name_helpers.h"
#include "game/base/resources.h"
#include "game/universe/running_lights.h"
#include "game/base/settings.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_orders.h"
#include "game/ships/police.h"
#include "game/ships/weapons.h"
#include "game/ships/station.h"
#include "game/universe/asteroid_belt.h"
#include "game/ships/derelict.h"
#include "game/universe/particles.h"
#include "game/universe/star_system.h"
#include "game/ships/tractor_beam.h"
#include "game/universe/universe.h"
#include "platform/cache_line.h"
#include "platform/clock.h"
#include "platform/collision.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// Far larger than a normal distance on the map, so a test for "far from any station" also holds in
// a world without stations and needs no separate flag.
constexpr int32_t kNoStationNear = 999999999;  // closeStation of a ship with no station in its world

// The heading brought into [0, 360) from either side.
float headingIn360(float angle) { return static_cast<float>(platform::modFloat(angle + 360.0f, 360.0f)); }

// The candidate nearest to (x, y), distances truncated to whole units; the first of equally near ones wins.
template <class Candidates>
auto nearestTo(double x, double y, const Candidates& candidates) -> std::decay_t<decltype(*candidates.begin())> {
    // Value-initialised to null, so an empty range of candidates returns null and callers must
    // test the result.
    std::decay_t<decltype(*candidates.begin())> nearest{};
    int64_t best = std::numeric_limits<int64_t>::max();
    for (const auto& candidate : candidates) {
        // Truncating makes 10.2 and 10.9 both count as 10, and the strict comparison below then
        // keeps the earlier candidate. The order of the list therefore decides near ties.
        const int32_t d = platform::toInt(getDistance(x, y, candidate->x, candidate->y));
        if (d < best) {
            best = d;
            nearest = candidate;
        }
    }
    return nearest;
}

// The heading the roll animation compares between frames.
int32_t rollHeading(float angle) { return platform::toInt(wrapAngle(angle)) % 360; }

}  // namespace

// The seed text is drawn at construction and read only in createAt. Whoever wants a particular
// captain and outfit has to set randomSeed between the two.
smallShip::smallShip(ConstructionKey) : randomSeed(randomSeedText()) {}

// The sign is the reverse of the usual comparison: a ship at distance 100 compared with one at 250
// gives 1, so the nearer ship ranks as the greater.
int32_t smallShip::compare(const smallShip& other) const {
    if (other.distanceToPlayer == distanceToPlayer) return 0;
    return other.distanceToPlayer > distanceToPlayer ? 1 : -1;
}

bool smallShip::isStationOrDerelict() const {
    return shipClass() == ShipClass::Station || shipClass() == ShipClass::Derelict;
}

// maxMissiles has to hold the kind's value by now, which is why createAt calls this after
// makeThisOfShipKind. A draw that yields no weapon is skipped, so fewer missiles than the count
// may be loaded.
void smallShip::loadRandomMissiles() {
    const int32_t count = platform::Rand(1, maxMissiles);
    for (int32_t i = 0; i < count; ++i)
        if (auto missile = getRandomHomingWeapon()) missilesOnBoard.add(missile);
}

// ---- Creation and the system view ----

void smallShip::createAt(const std::shared_ptr<station>& at, const std::shared_ptr<system>& in,
                         const std::shared_ptr<loadedShip>& kind, int32_t splitDriveOnly) {
    // Without a station x and y keep the values they already had. The random heading is drawn
    // before the reseeding below, so it does not repeat with the seed text.
    if (!at) {
        angle = static_cast<float>(platform::Rand(1, 360));
        nearestStation.reset();
    } else {
        x = at->x;
        y = at->y;
        angle = at->angle;
        nearestStation = at;
    }
    sys = in;
    gridx = worldToMap(platform::toInt(x));
    gridy = worldToMap(platform::toInt(y));
    // The captain, weapons, kind, missiles and set-up are a function of the ship's seed text. The generator then
    // goes on from where it was: reseeding it from the clock here made every ship created within one millisecond
    // draw the same seed text, kind and place as the one before, and the world update removed them as copies.
    const platform::RandomSequenceKept sequence;
    // From here to the end of setup the order of the random draws is part of the result. Adding,
    // removing or moving one changes everything drawn after it for the same seed text.
    platform::seedRandom(seedFromString(randomSeed));
    crew_captain = randomPersonName(1);
    const bool player = isYourShip(this);
    if (!player) setMainWeaponByName("random");
    // A random kind is drawn only when none was passed, so the same seed text with and without a
    // given kind can lead to different turrets and missiles.
    if (shipClass() != ShipClass::Pirate) makeThisOfShipKind(kind ? kind : getRandomShipKind(splitDriveOnly));
    if (!player) {
        // This has to follow the choice of kind, because makeThisOfShipKind is what copies
        // turretPoint from the kind.
        if (turretPoint != 0 && shipClass() != ShipClass::Police) setTurretWeaponByName("random");
        if (skill_level > 1) loadRandomMissiles();
    }
    // Last, so that the class's own set-up finds position, captain, weapons, kind and missiles in
    // place. It still draws from the seeded sequence.
    setup();
}

void smallShip::makeThisOfShipKind(const std::shared_ptr<loadedShip>& kind) {
    // A missing kind is only traced: the ship keeps all its previous values, and createAt carries
    // on with them.
    if (!kind) {
        debugLog("no ship kind for " + name);
        return;
    }
    for (const auto& light : proximity_Lights) light->on = 1;
    proximity_Lights.clear();
    // Each ship gets its own copies, since drawing switches a light's state. Sharing the kind's
    // lights would let one ship change those of every other ship of that kind.
    for (const auto& light : kind->proximityLights) proximity_Lights.add(std::make_shared<proximity_light>(*light));
    debugLog("setting up ship " + name + " with ship kind " + kind->ShipName);
    shipLoaderName = kind->ShipName;
    image = kind->image;
    cargoSize = kind->cargoSize;
    actualCargoSize = static_cast<float>(kind->cargoSize);
    warpSpeed = kind->warpSpeed;
    enginePower = kind->enginePower;
    turnSpeed = kind->turnSpeed;
    cost = kind->cost;
    maxMissiles = kind->maxMissiles;
    maxCrew = kind->maxCrew;
    turretPoint = kind->turretPoint;
    passenger_quarters = kind->passenger_quarters;
    imageFileName = kind->imageFile;
    initialCargoSize = kind->cargoSize;
    ShootFromAngle = kind->shootFromAngle;
    shootFromD = kind->shootFromD;
    turretFromAngle = kind->turretFromAngle;
    turretFromD = kind->turretFromD;
    // Copied point by point for the same reason as the lights: setSize multiplies the distances in
    // place, which would otherwise alter the kind and all ships sharing it.
    thrusterPositions.clear();
    for (const auto& point : kind->thrusterPositions) {
        auto copy = std::make_shared<thrusterPositionT>();
        copy->ang = point->ang;
        copy->d = point->d;
        thrusterPositions.add(copy);
    }
    kind->fuelCells = 6;
    // Comes after imageFileName is set, because a change of size on a generated ship reloads the
    // lights from that picture.
    setSize(1.0f);
    combatFriendly = isCombatFriendlyKind(kind->ShipName);
}

void smallShip::positionShip(int32_t atX, int32_t atY, int32_t place) {
    x = atX;
    y = atY;
    angle = static_cast<float>(platform::Rnd(0, 360));
    // The coordinates must be stored before this block, as both searches measure from x and y.
    // With place 0 the ship keeps its old system and nearest station, even if it moved far away.
    if (place != 0) {
        sys = getClosestSystem();
        nearestStation = getNearestStation();
        sortSystemsNearestFirst();
    }
    if (isYourShip(this)) {
        yourShip->lastSecondAgo = platform::millisecs();
        if (nearestStation)
            for (const auto channel : chatterChannels) platform::soundMixer().setVolume(channel, 0);
    }
    docked = 0;
}

void smallShip::setSkillLevel(int32_t level) {
    skill_level = level;
    // A level outside the table is still stored in skill_level but leaves shield, hull and money
    // alone. Level 3 reads entry 2: shield 100, hull 180, money 14000.
    if (level < 1 || level > static_cast<int32_t>(kSkillLevels.size())) return;
    const SkillLevelValues& values = kSkillLevels[static_cast<std::size_t>(level - 1)];
    shield = values.shield;
    hull = values.hull;
    money = values.money;
}

void smallShip::setSize(float s) {
    // Leaving early on an unchanged size matters, since the thruster distances are multiplied in
    // place below and would otherwise change on each repeated call.
    if (s == size) return;
    size = s;
    if (beenGenerated == 0) return;
    proximity_Lights = loadProximityLights(imageFileName, size, 0);
    for (const auto& point : thrusterPositions) point->d *= size;
}

void smallShip::setActive() {
    // Must be set before the call to update, which gives up early on an inactive ship.
    active = 1;
    update();
}

void smallShip::setInactive() { active = 0; }

void smallShip::makeSpecial() {
    debugLog("Making " + name + " special");
    addToSpecialShips2(shared_from_this());
}

void smallShip::generateUp() {
    debugLog("\t\t> " + name + " has been generated!");
    // Registrations are kept in lower case and only once, so a ship that enters the view
    // repeatedly adds a single entry.
    const std::string registration = platform::lower(name);
    if (!platform::contains(destroyedShipNames, registration)) destroyedShipNames.push_back(registration);
    beenGenerated = 1;
    const bool isStation = shipClass() == ShipClass::Station;
    const int32_t halfHeight = platform::graphicsHeight() / 2;
    if (isStation) {
        // A station gets no marker when its system is known and destroyed; with no system at all
        // it still gets one.
        const auto home = sys.lock();
        if (!home || home->destroyed == 0) hud_item::Create(mainHud, shared_from_this(), 1, halfHeight - 70);
    } else {
        hud_item::Create(mainHud, shared_from_this(), 1, halfHeight - 170);
    }
    if (!isYourShip(this)) {
        // The smoke point is polar: 3 to 8 units from the centre at any angle. It is drawn once
        // per entry into the view, so the smoke keeps rising from the same spot relative to the
        // ship's position.
        rndFireX = static_cast<float>(platform::Rnd(3, 8));
        rndFireY = static_cast<float>(platform::Rnd(0, 360));
        if (!isStation) assignInitialCargo();
    }
}

// Only the flag changes. update then stops after refreshing the map position and Draw shows
// nothing, while orders, weapons and references stay until clearYourself.
void smallShip::generateDown() { beenGenerated = 0; }

void smallShip::clearYourself() {
    generateDown();
    tractor.reset();
    crewWages.fill(0);
    crewComplained.fill(0);
    combatTarget.reset();
    target.reset();
    armedMissile.reset();
    otherShipWarpChannel = 0;
    // The channels are stopped while their ids are still known; zeroing the ids first would leave
    // the sounds playing with no way to reach them.
    for (const platform::ChannelId channel : {warpChannel, warpBuildChannel}) platform::soundMixer().stop(channel);
    warpChannel = warpBuildChannel = 0;
    formationAngleTakenUp.fill(nullptr);
    proximity_Lights.clear();
    if (secondaryHud) secondaryHud->deleteHudItem(this);
    missilesOnBoard.clear();
    combatData.fill(0);
    busyAttacking.reset();
    beingAttackedBy.reset();
    attacking_last.reset();
    weaponSlots.clear();
    currentWeapon.reset();
    turretWeapon.reset();
    shipHelping.reset();
    nearestStation.reset();
    pInt.fill(0);
    pStr.fill("");
    pObj.fill(nullptr);

    // Other ships' targets are cleared through both lists, because a special ship may be aiming at
    // this one without being in currentShips. A ship found in both lists is simply visited twice.
    for (const auto* list : {&currentShips, &specialShips2})
        for (const auto& other : *list)
            if (other.get() != this && other->target.get() == this) other->target.reset();
    if (yourShip) {
        if (const auto& beam = yourShip->tractor) {
            if (beam->target.get() == this) beam->target.reset();
            if (beam->source.lock().get() == this) beam->source.reset();
        }
        // The player's target goes through targetObject rather than a plain reset, so the player
        // ship's own handling of a target change runs.
        if (yourShip->target.get() == this) yourShip->targetObject(nullptr, 0);
    }
    if (mainHud) mainHud->deleteHudItem(this);
    if (secondaryHud) secondaryHud->deleteHudItem(this);
    beenGenerated = 0;
    // Has to stay the last statement: the list may hold the last owning reference, and the ship's
    // fields must not be touched after that.
    currentShips.remove(this);
}

// ---- Per frame ----

std::string smallShip::update() {
    // Damage smoke on every call, also on those that skip the rest.
    if (hull < 25 && warp == 0 && docked == 0 && active != 0) {
        // Turns the polar smoke point into a position: distance 5 at angle 90 puts the smoke at
        // (x, y + 5).
        TParticle_Flame::Create(platform::toInt(x + platform::cosDeg(rndFireY) * rndFireX),
                                platform::toInt(y + platform::sinDeg(rndFireY) * rndFireX), 1);
    }
    // A full step ends with dirty at 0, so the next call only sets it back to 1. The early returns
    // below leave it at 1, so inactive ships, ships out of view, stations and wrecks get past this
    // test on every call.
    if (dirty == 0) {
        dirty = 1;
        return "";
    }
    if (active == 0) return "";
    ++updatesPerCycle;
    const int32_t start = platform::millisecs();
    // Done before the test for the detailed view, so that active ships outside it still have a
    // current map position.
    gridx = worldToMap(platform::toInt(x));
    gridy = worldToMap(platform::toInt(y));
    if (beenGenerated == 0) return "";
    angle = static_cast<float>(platform::modFloat(angle, 360.0f));
    if (isStationOrDerelict()) {
        angle = headingIn360(angle);
        return "";
    }
    handleWarp();
    // The search through all stations runs on about one step in twenty, or at once when the known
    // station is gone. nearestStation may thus lag behind for some steps, while the distance to it
    // is fresh on each one.
    if (platform::Rand(1, 20) == 1 || !nearestStation) nearestStation = getNearestStation();
    const auto near = nearestStation.lock();
    closeStation = near ? platform::toInt(getDistance(x, y, near->x, near->y)) : kNoStationNear;
    // Reload times count full steps, not calls: a ticker of 30 needs 30 full steps, which is about
    // 60 calls of update.
    if (weaponticker > 0) --weaponticker;
    if (turret_weaponticker > 0) --turret_weaponticker;
    // However hard the last hit was, a shield below zero is put back to -0.1 on each full step.
    // The gain below is too small to lift it past zero in one step (at level 5, -0.1 + 0.0054), so
    // a broken shield stays down until something else raises it.
    if (shield < 0) shield = -0.1f;
    const bool player = isYourShip(this);
    // Regeneration works only below 100, so the 140 and 200 that levels 4 and 5 start with are not
    // restored once lost. Level 4 gains 0.9 x 0.002 = 0.0018 per full step. The range test guards
    // the table index.
    if (!player && shield < 100 && skill_level >= 1 && skill_level <= static_cast<int32_t>(kShieldRegeneration.size())) {
        const ShieldRegeneration& regeneration = kShieldRegeneration[static_cast<std::size_t>(skill_level - 1)];
        shield += 0.9f * regeneration.rate;
        shieldColour_red = regeneration.r;
        shieldColour_green = regeneration.g;
        shieldColour_blue = regeneration.b;
    }
    // Planning and carrying out fall on different steps: orders added here are first followed on
    // the next full step. The player's orders wait in the queue while the autopilot is off.
    if (tasks.empty()) {
        decideWhatToDo(0, {}, "");
    } else if (const auto task = tasks.first()) {
        if (!player || yourShip->autopilot != 0) updateWhatYoureDoing(task);
    }
    x += vx;
    y += vy;
    // Drag applies only outside the split drive. A coasting ship loses 1.6 percent of its speed
    // per full step, which halves it in about 43 steps.
    if (warp == 0) {
        vx *= 0.984;
        vy *= 0.984;
    }
    // Steering may leave a negative heading, so it is normalised again: -30 becomes 330.
    angle = headingIn360(angle);
    dirty = 0;
    // Wrapping subtraction keeps the duration right when the millisecond clock passes the end of
    // its range.
    timeToUpdate = platform::wrapSub(platform::millisecs(), start);
    return "";
}

void smallShip::Draw(float, float) {
    if (docked != 0 || beenGenerated == 0) return;
    if (!image) debugLog(name + "'s image doesn't seem to exist. Why? - " + platform::intToText(platform::millisecs()));
    if (tractor) tractor->update();
    beginDraw();
    platform::setRotation(angle - 90 - 180);
    const float screenX = static_cast<float>(platform::toInt(dx)), screenY = static_cast<float>(platform::toInt(dy));
    const bool isStation = shipClass() == ShipClass::Station;
    // The shape written is always the level frame, whatever the roll, and it carries this ship as
    // its owner. The player's ship and stations are left out of the layer here.
    if (!isYourShip(this) && !isStation)
        platform::collideWrite(image, screenX, screenY, kLevelFrame, kShipCollisionLayer, shared_from_this());

    int frame = 0;
    if (!isStationOrDerelict()) {
        // amount_turned still holds the heading of the previous drawing, so this comparison must
        // come before the line at the end of Draw that overwrites it.
        const int32_t previous = rollHeading(amount_turned), current = rollHeading(angle);
        rollVX *= 0.95f;
        roll *= 0.95f;
        if (previous < current) rollVX = 0.25f;
        else if (current < previous) rollVX = -0.25f;
        // A steady turn adds 0.25 per drawing against a 5 percent decay, reaching the limit of 2
        // after 10 drawings. The clamp is what keeps the frame index within 0 to 4.
        roll = std::clamp(roll + rollVX, -2.0f, 2.0f);
        // The cast truncates toward zero: a roll of 1.5 gives frame 3, -1.5 gives frame 1, and
        // anything between -1 and 1 stays level. The outermost frames appear only at the full roll
        // of 2.
        frame = static_cast<int>(roll) + 2;
    }
    if (visible != 0) {
        platform::drawImage(image, static_cast<float>(dx), static_cast<float>(dy), frame);
        platform::setRotation(0);
        platform::setScale(1, 1);
        platform::setAlpha(1);
        drawDetails(frame);
    } else {
        platform::setAlpha(0.2f);
        platform::drawImage(image, static_cast<float>(dx), static_cast<float>(dy), frame);
    }

    if (showShieldAmount > 0) {
        // The value is both timer and opacity: a flash set to 1 fades over about 40 drawings.
        showShieldAmount -= 0.025f;
        platform::setBlend(platform::kLightBlend);
        // Drawn a tenth larger than the ship, so the coloured flash shows as a rim around the
        // hull.
        const auto flashScale = static_cast<float>(size * 1.1 * zoom);
        platform::setScale(flashScale, flashScale);
        platform::setRotation(angle - 270);
        platform::setAlpha(showShieldAmount);
        platform::setColor(shieldColour_red, shieldColour_green, shieldColour_blue);
        platform::drawImage(image, static_cast<float>(dx), static_cast<float>(dy), frame);
        platform::setBlend(platform::kAlphaBlend);
    }

    // The combat pilot exists only while fighting, so the flashing lights mark a police ship in
    // action.
    if (visible != 0 && AI && shipClass() == ShipClass::Police) {
        const KeepDrawState kept;
        const int32_t clock = platform::millisecs();
        platform::setBlend(platform::kLightBlend);
        const auto lightScale = static_cast<float>(0.3 * zoom);
        platform::setScale(lightScale, lightScale);
        // The division by 4 gives one pulse per 1440 milliseconds, with the alpha swinging between
        // 0.5 and 1.1. The rotation uses the clock directly as degrees, one turn per 360
        // milliseconds, with blue opposite red.
        platform::setAlpha(static_cast<float>(0.8 + platform::sinDeg(clock / 4) * 0.3));
        platform::setColor(255, 0, 0);
        platform::setRotation(static_cast<float>(clock));
        platform::drawImage(flashyLightImage, static_cast<float>(dx), static_cast<float>(dy));
        platform::setColor(0, 0, 255);
        platform::setRotation(static_cast<float>(clock + 180));
        platform::drawImage(flashyLightImage, static_cast<float>(dx), static_cast<float>(dy));
    }
    resetDrawing();  // what is drawn next starts from the usual state
    amount_turned = angle;
    drawnOnce = 1;
}

void smallShip::beginDraw() {
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    // World to screen: with x 500, zoom 2 and a screen origin of 800 the ship lands at 200.
    // Everything drawn later in the frame relies on these two values.
    dx = x * zoom - getScreenOriginX();
    dy = y * zoom - getScreenOriginY();
    const auto scale = static_cast<float>(size * zoom);
    platform::setScale(scale, scale);
}

void smallShip::drawDetails(int frame) {
    const auto screenX = static_cast<float>(dx), screenY = static_cast<float>(dy);
    const bool isStation = shipClass() == ShipClass::Station;
    const bool trails = settingsInts[kSettingShipTrails] != 0;
    if (isOnScreen(static_cast<float>(platform::toInt(dx)), static_cast<float>(platform::toInt(dy)), 10) &&
        warp == 0) {
        // New thrust is emitted only above a speed of 0.2, but the trail is drawn at any speed, so
        // a ship that slows down does not lose it abruptly.
        if (std::hypot(vx, vy) > 0.2 && trails)
            for (const auto& point : thrusterPositions) point->fireThrust(screenX, screenY, angle);
        if (trails)
            for (const auto& point : thrusterPositions) point->Draw(screenX, screenY, angle);
    }
    if (settingsInts[kSettingRunningLights] != 0) {
        // Stations need their own test because their frame stays 0, which is not the level frame.
        // A rolling ship's lights are not updated until it levels out.
        if (frame == kLevelFrame || isStation)
            for (const auto& light : proximity_Lights) light->update(screenX, screenY, angle);
    } else {
        for (const auto& light : proximity_Lights) light->on = 0;
    }
    if (!isStation && yourShip && yourShip->hasUpgrade("advanced combat ship scanner") != 0) {
        drawRoundedBoxTinted(screenX - 15, screenY - 27, 30, 6, static_cast<float>(platform::toInt(shield)));
        drawRoundedBoxTinted(screenX - 15, screenY - 20, 30, 6, static_cast<float>(platform::toInt(hull)));
    }
    if (turretWeapon) {
        const auto turretScale = static_cast<float>(0.6 * zoom);
        platform::setScale(turretScale, turretScale);
        platform::setColor(255, 255, 255);
        platform::setRotation(turretAngle - 180);
        // The turret sits 4 pixels behind the centre along the ship's heading, a distance that
        // does not grow with zoom, while its rotation follows turretAngle alone.
        platform::drawImage(sentryImages[0], static_cast<float>(dx + platform::cosDeg(angle - 180) * 4),
                            static_cast<float>(dy + platform::sinDeg(angle - 180) * 4));
    }
}

// ---- Queries ----

std::shared_ptr<station> smallShip::getNearestStation() const {
    // The candidates are plain pointers, so the winner is turned back into a shared reference
    // through its own counts. The static cast holds because the list contains only stations.
    station* nearest = nearestTo(x, y, shipsOfClassKept<station>(currentShips));
    return nearest ? std::static_pointer_cast<station>(nearest->shared_from_this()) : nullptr;
}

std::shared_ptr<asteroidPosition> smallShip::getNearestAsteroidBelt() const { return nearestTo(x, y, asteroidBelts); }

std::shared_ptr<system> smallShip::getClosestSystem() const {
    std::shared_ptr<system> nearest;
    float best = std::numeric_limits<float>::infinity();
    if (!universe) return nearest;
    for (const auto& s : universe->systems) {
        // Unlike nearestTo, this compares untruncated distances, so fractions of a unit decide.
        // Without a universe or any systems the result is null.
        const float d = getDistance(x, y, s->x, s->y);
        if (d < best) {
            best = d;
            nearest = s;
        }
    }
    return nearest;
}

// ---- Fetching ahead ----

namespace {

// Starts fetching the cache lines of [begin, end).
void prefetchBytes(const void* begin, const void* end) {
    const auto* from = static_cast<const char*>(begin);
    const auto* to = static_cast<const char*>(end);
    for (; from < to; from += platform::kCacheLineBytes) __builtin_prefetch(from);
    // The stride starts at an unaligned address and can miss the last line. With 64-byte lines,
    // 100 bytes from offset 60 are fetched at 60 and 124, yet end at 159 in a third line.
    __builtin_prefetch(to - 1);
}

// An object made by make_shared, with the counts its shared references change just before it.
template <class T>
void prefetchShared(const T* object) {
    if (object == nullptr) return;
    // Stepping back two pointers reaches the reference counts. The address is only used as a fetch
    // hint, which does not fault, so a different layout would cost speed and not correctness.
    const auto* at = reinterpret_cast<const char*>(object);
    prefetchBytes(at - 2 * sizeof(void*), at + sizeof(T));
}

}  // namespace

void smallShip::prefetchOwnFields() const {
    // The range ends with proximity_Lights, so the order of declaration in the class matters: a
    // per-frame field placed after it is not fetched, and moving that member changes what is.
    prefetchBytes(reinterpret_cast<const char*>(this) - 2 * sizeof(void*), &proximity_Lights + 1);
}

void smallShip::prefetchOrderList() const {
    // Fetches just the list's first entry, the pointer to the order. prefetchOrderAndPilot later
    // reads that pointer, which would stall if it were called straight away.
    if (!tasks.empty()) __builtin_prefetch(&tasks.first());
}

void smallShip::prefetchOrderAndPilot() const {
    if (!tasks.empty()) prefetchShared(tasks.first().get());
    prefetchShared(AI.get());
}

// ---- Operations of the concrete classes ----

void smallShip::undefinedOperation(const char* operation) const {
    platform::runtimeError(std::string("Ship ") + name + " cannot " + operation +
                           ": its class does not define that operation.");
}

// These bodies need no return value because undefinedOperation never returns. A new ship class
// that is created through createAt has to override setup at least.
int32_t smallShip::setup() { undefinedOperation("set up"); }
int32_t smallShip::communicate(const std::shared_ptr<smallShip>&) { undefinedOperation("communicate"); }
int32_t smallShip::die(const Shooter&) { undefinedOperation("die"); }
int32_t smallShip::specialDamage(const Shooter&) { undefinedOperation("take special damage"); }
int32_t smallShip::isThreat(const std::shared_ptr<smallShip>&, int32_t) { undefinedOperation("judge threats"); }
std::shared_ptr<smallShip> smallShip::checkThreats(int32_t) { undefinedOperation("check threats"); }

}  // namespace game
