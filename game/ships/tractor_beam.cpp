// The tractor beam: its kinds by the fitted upgrade, locking on, the per-frame drawing and what it does to each
// kind of target, its release, and how what it tows weighs on thrust.
#include "game/ships/tractor_beam.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/ships/hud_markers.h"
#include "game/ui_kit/timed_texts.h"
#include "game/base/textured_poly.h"
#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/base/screen_shake.h"
#include "game/base/settings.h"
#include "game/base/sound_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "game/base/goods_table.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/buoys.h"
#include "game/universe/debris.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace game {

namespace {

using platform::cosDeg;
using platform::sinDeg;

// Ties one ship to one target and works on it frame by frame. Create picks a row of the kind table
// by the fitted upgrade's value, copies it into a new beam and hangs the beam on the ship. From
// then on update finds both ends on screen, checks the length, draws, and branches on the target's
// kind. Lengths are measured on screen, while pulls and holding positions apply to world
// coordinates. update ends the beam through releaseTractorBeam, which cuts the ship's reference to
// it.
struct BeamKind {
    int32_t value;  // of the fitted upgrade; 0 stands for any other
    int32_t r, g, b;
    float speed;
    int32_t minetime;
    int32_t maxMass;
    int32_t maxDistance;
};

// The 0 row must stay last, because kindOf falls back to the final entry. A value of 19 gives
// speed 8, a mining step of 12000 ms, a mass limit of 600 and a reach of 250; a value such as 25
// has no row and gets 3, 10000 ms, 300 and 140.
constexpr std::array<BeamKind, 4> kBeamKinds = {{
    {18, 240, 6, 6, 3, 19000, 300, 140},
    {19, 200, 200, 0, 8, 12000, 600, 250},
    {20, 60, 60, 250, 17, 6000, 1200, 500},
    {0, 255, 255, 255, 3, 10000, 300, 140},
}};

constexpr int32_t kTowedGraceMillis = 3000;  // after a drop out of split drive a towed target may lag behind
constexpr float kAsteroidReach = 40;         // asteroids are pulled until this near
constexpr float kShipReach = 80;             // ships and containers are pulled until this near, then held
constexpr float kDebrisReach = 6;            // debris pieces are collected this near
constexpr float kBuoyReach = 3;              // buoys are scooped this near
constexpr double kShipHoldDistance = 79;     // a locked ship is held this far from its holder
constexpr double kContainerHoldDistance = 78;
// Added to the target's velocity on each pulling update. Unlike the asteroid pull, they take in
// neither the beam's speed nor the target's mass, so a stronger upgrade brings these targets in no
// faster.
constexpr double kShipPull = 0.001, kContainerPull = 0.001, kDebrisPull = 0.008, kBuoyPull = 0.008;
constexpr double kCollectNudge = 0.003;
constexpr float kTrailWidth = 8;
constexpr float kPulseScale = 0.045f;
constexpr size_t kPulseFlare = 4;  // the sun flare drawn as the travelling pulse

const BeamKind& kindOf(int32_t value) {
    for (const auto& k : kBeamKinds)
        if (k.value == value) return k;
    return kBeamKinds.back();
}

void shake(int32_t low, int32_t high, int32_t milliseconds) {
    const auto s = static_cast<float>(platform::Rand(low, high));
    startScreenShake(s, s, milliseconds);
}

// The player's ship drops its target when it is `object`.
void untargetIfTargeted(const void* object) {
    if (yourShip && yourShip->target.get() == object) yourShip->targetObject(nullptr, 0);
}

void playCollectSound() { playSoundAtDistance(collectSound, 1); }

void postImportant(const std::string& text) { postInformation(text, 1, 0); }

std::string nameOfGood(int32_t good) { return isGood(good) ? goodName[static_cast<size_t>(good)] : ""; }

}  // namespace

std::shared_ptr<tractorBeam> tractorBeam::Create(const std::shared_ptr<smallShip>& ship, const HudTarget& target) {
    if (!ship) return nullptr;
    const auto fitted = getFittedUpgradeOfDepartment("tractor beam");
    const auto value = fitted ? static_cast<int32_t>(fitted->value) : 0;
    // No upgrade and an upgrade of value 0 end alike, and a beam the ship already has stays as it
    // is.
    if (value == 0) return nullptr;

    // update calls shared_from_this, so a shared_ptr has to own the beam.
    auto beam = std::make_shared<tractorBeam>();
    // Held weakly, since the ship owns the beam through `tractor` and a strong link back would
    // keep both alive.
    beam->source = ship;
    beam->target = target;
    beam->kind = value;
    const BeamKind& k = kindOf(value);
    beam->r = k.r, beam->g = k.g, beam->b = k.b;
    beam->speed = k.speed;
    beam->minetime = k.minetime;
    beam->maxMass = k.maxMass;
    beam->maxDistance = k.maxDistance;

    // There is no branch for a ship: it keeps its motion and nothing shakes.
    if (const auto piece = target.as<TExplosionBit>()) {
        piece->setVel(0, 0);
        shake(1, 2, 100);
    } else if (const auto box = target.as<cargoContainer>()) {
        box->xvel = box->yvel = 0;
        shake(1, 2, 100);
    } else if (const auto dropped = target.as<buoy>()) {
        dropped->vx = dropped->vy = 0;
        shake(1, 1, 170);
    } else if (const auto rock = target.as<TAsteroid>()) {
        rock->xvel = rock->yvel = 0;
        // Mining time counts from the lock, so the first tonne comes only after a full minetime.
        beam->start = platform::millisecs();
        shake(2, 3, 470);
    }
    if (soundEffectsOn()) platform::soundMixer().resume(tractorBeamChannel);
    beam->v1 = 0;
    ship->tractor = beam;
    return beam;
}

void tractorBeam::update() {
    const auto self = shared_from_this();  // a release below drops the ship's reference to this beam
    const auto ship = source.lock();
    if (!ship) return;
    const bool playerBeam = isYourShip(ship.get());
    if (playerBeam) {
        x1 = static_cast<float>(platform::graphicsWidth() / 2);
        y1 = static_cast<float>(platform::graphicsHeight() / 2);
    } else {
        const ScreenPoint at = toScreen(ship->x, ship->y);
        x1 = at.x, y1 = at.y;
    }
    if (soundEffectsOn()) platform::soundMixer().resume(tractorBeamChannel);

    const auto heldShip = target.as<smallShip>();
    const auto rock = target.as<TAsteroid>();
    const auto piece = target.as<TExplosionBit>();
    const auto box = target.as<cargoContainer>();
    const auto dropped = target.as<buoy>();
    if (!heldShip && !rock && !piece && !box && !dropped) {
        releaseTractorBeam(ship);
        return;
    }
    const ScreenPoint end = toScreen(target.x(), target.y());
    x2 = end.x, y2 = end.y;
    if (rock) {
        x2 += static_cast<float>(platform::Rand(-1, 1));
        y2 += static_cast<float>(platform::Rand(-1, 1));
    }
    const float d = getDistance(x1, y1, x2, y2);

    const bool splitting = yourShip && yourShip->warp != 0;
    // Only the player's beam breaks by length. An asteroid or debris piece is lost at once; a
    // ship, container or buoy is kept while `warp` is not 0 and until more than 3000 ms have
    // passed since tractorSpeedCheck. With a maxDistance of 140 and a length of 150, a container
    // out of warp is kept at 3000 ms and dropped at 3001.
    if (playerBeam && d > static_cast<float>(maxDistance)) {
        const bool towed = heldShip || box || dropped;
        const bool pastGrace = platform::wrapSub(platform::millisecs(), yourShip->tractorSpeedCheck) > kTowedGraceMillis;
        if (!towed || (ship->warp == 0 && pastGrace)) {
            releaseTractorBeam(ship);
            postImportant("The tractor beam has been deactivated because the target was too far away.");
            return;
        }
    }

    const float angle = getAngle(x1, y1, x2, y2) + 90;  // from the ship to the target
    // A unit vector from the target back to the ship; adding it to the target's velocity draws the
    // target in. With the target straight to the right, angle is 0 and the vector is (-1, 0).
    const double backX = cosDeg(angle - 180), backY = sinDeg(angle - 180);
    if (!splitting) {
        // v1 counts down from the beam's length and the pulse is drawn d - v1 from the ship, so it
        // runs towards the target. At speed 3 it moves 0.5 per drawn update and needs about 200 of
        // them for a length of 100.
        v1 -= speed / 6;
        if (v1 < 0) v1 = d;
        const auto colour = 0xFF000000u | static_cast<uint32_t>(packRGB(r, g, b));
        TPoly::Line(trailImage, 0, x1, y1, colour, x2, y2, colour, kTrailWidth, 1, 0);
        platform::setColor(r, g, b);
        const auto pulse = static_cast<float>(kPulseScale * zoom);
        platform::setScale(pulse, pulse);
        platform::setBlend(platform::kLightBlend);
        if (universe)
            platform::drawImage(universe->sunFlares[kPulseFlare],
                                x1 + static_cast<float>(cosDeg(angle)) * (d - v1),
                                y1 + static_cast<float>(sinDeg(angle)) * (d - v1));
        platform::setScale(1, 1);
        platform::setBlend(platform::kAlphaBlend);
        platform::setLineWidth(static_cast<float>(platform::Rand(3, 6) * zoom));
        platform::setAlpha(0.3f);
        platform::drawLine(x1, y1, x2, y2);
        platform::setLineWidth(static_cast<float>(zoom));
        platform::setAlpha(0.99f);
        platform::drawLine(x1, y1, x2, y2);
        platform::setLineWidth(1);
        platform::setAlpha(1);
        platform::setColor(255, 255, 255);
    }

    // Set only for a ship that has come near. From then on the ship is placed anew on the present
    // bearing at each update instead of being pulled; the length check above still applies.
    if (objectLocked != 0) {
        if (heldShip) {
            heldShip->x = ship->x + cosDeg(angle) * kShipHoldDistance;
            heldShip->y = ship->y + sinDeg(angle) * kShipHoldDistance;
        }
        return;
    }

    if (rock) {
        // The pull is speed over mass: at speed 8 a mass of 400 gains 0.02 per update, a mass of
        // 200 gains 0.04. Requiring a mass above 0 keeps the division valid. A rock at or over
        // maxMass gets no pull, yet the mining below goes on.
        if (d > kAsteroidReach && rock->mass > 0 && rock->mass < maxMass) {
            rock->xvel += static_cast<float>(backX * speed / rock->mass);
            rock->yvel += static_cast<float>(backY * speed / rock->mass);
        }
        if (platform::wrapSub(platform::millisecs(), start) <= minetime) return;
        shake(2, 3, 470);
        start = platform::millisecs();
        if (yourShip && yourShip->getCargoFree() > 0) {
            ++yourShip->record.minedFor;
            if (isGood(rock->oreIndex)) {
                auto& hold = ship->cargo[static_cast<size_t>(rock->oreIndex)];
                hold = static_cast<int32_t>(static_cast<float>(hold) + mineAmount);
            }
            // The cut to a whole number makes a step take 1 or 2 off the mass: 100 less 0.4 is
            // 99.6 and becomes 99, 100 less 1.3 is 98.7 and becomes 98. A mass of 1 ends at 0,
            // which uses the rock up.
            rock->mass = static_cast<int32_t>(rock->mass - platform::Rnd(0.4, 1.3));
            playCollectSound();
        } else {
            postInformation("You do not have enough cargo space to accommodate the 1 tonne of " +
                                nameOfGood(rock->oreIndex) + ".",
                            0, 0);
            releaseTractorBeam(ship);
            untargetIfTargeted(rock.get());
        }
        if (rock->mass <= 0) {
            rock->visible = 0;
            releaseTractorBeam(ship);
            untargetIfTargeted(rock.get());
        }
    } else if (heldShip) {
        if (d > kShipReach) {
            heldShip->vx += backX * kShipPull;
            heldShip->vy += backY * kShipPull;
        } else {
            objectLocked = platform::toInt(angle - 180);  // the bearing back to the holder marks the lock
        }
    } else if (piece) {
        if (d > kDebrisReach) {
            piece->xvel += backX * kDebrisPull;
            piece->yvel += backY * kDebrisPull;
            return;
        }
        shake(2, 3, 470);
        piece->xvel += backX * kCollectNudge;
        piece->yvel += backY * kCollectNudge;
        // The piece goes whatever it held: goods that do not fit, or an upgrade without room, go with it. A hold
        // over its size (a cargo expander sold while full) has less than no room: it takes no goods (loading the
        // shortfall would take tonnes out of it) and no upgrade, not even one that takes no tonnes.
        const int32_t free = yourShip ? yourShip->getCargoFree() : 0;
        if (piece->upgradeName.empty()) {
            const std::string good = nameOfGood(piece->whichCargo);
            const int32_t room = std::max(0, free);
            // With 12 tonnes in the piece and 5 free, 5 are loaded and the message names both
            // numbers; the other 7 are lost.
            const int32_t loaded = std::min(piece->howMuchCargo, room);
            if (isGood(piece->whichCargo)) ship->cargo[static_cast<size_t>(piece->whichCargo)] += loaded;
            if (piece->howMuchCargo <= room)
                postImportant(platform::intToText(piece->howMuchCargo) + " TONNES OF " + good +
                              " HAS BEEN LOADED INTO THE CARGO BAY");
            else
                postImportant(platform::intToText(room) + " TONNES OF " + good + " FROM A POSSIBLE " +
                              platform::intToText(piece->howMuchCargo) + " HAVE BEEN LOADED");
        } else if (const auto loot = getUpgradeByName(piece->upgradeName)) {
            if (free >= loot->cargoSpaceTaken) {
                givePlayerUpgrade(piece->upgradeName, 1);
                postImportant(piece->upgradeName + " HAS BEEN FITTED TO THE SHIP");
            } else {
                postImportant(piece->upgradeName + " COULD NOT BE LOADED BECAUSE THERE IS NO ROOM ON BOARD");
            }
        }
        piece->dead = 1;
        if (yourShip) yourShip->targetObject(nullptr, 0);
        if (yourShip) releaseTractorBeam(yourShip);
        playCollectSound();
    } else if (dropped) {
        if (d > kBuoyReach) {
            dropped->vx += static_cast<float>(backX * kBuoyPull);
            dropped->vy += static_cast<float>(backY * kBuoyPull);
            return;
        }
        shake(2, 3, 470);
        dropped->vx = dropped->vy = 0;
        platform::soundMixer().pause(beaconChannel);
        // Testing yourShip first matters: without a player, a buoy whose dropper is gone would
        // compare null with null and count as the player's own.
        const bool ours = yourShip && dropped->droppedBy.lock() == yourShip;
        givePlayerUpgrade(ours ? "standard buoy" : "research buoy", 1);
        if (mainHud) mainHud->deleteHudItem(dropped.get());
        if (universe) universe->removeBody(dropped);
        playCollectSound();
        if (playerBeam) {
            yourShip->targetObject(nullptr, 0);
            releaseTractorBeam(ship);
            postImportant("YOU'VE SCOOPED UP A buoy");
        }
    } else if (box) {
        if (splitting) {
            box->beingTowed = 1;
            box->x = yourShip->tractorTargetX;
            box->y = yourShip->tractorTargetY;
            box->xvel = yourShip->vx;
            box->yvel = yourShip->vy;
            return;
        }
        box->beingTowed = 0;
        if (d > kShipReach) {
            box->xvel += backX * kContainerPull;
            box->yvel += backY * kContainerPull;
            return;
        }
        // Unlike a ship, a container sets no lock. It is halted and placed 78 from the holder at
        // each update within reach, and if the beam grows past 80 the pull starts again.
        box->xvel = box->yvel = 0;
        box->x = ship->x + cosDeg(angle) * kContainerHoldDistance;
        box->y = ship->y + sinDeg(angle) * kContainerHoldDistance;
        if (yourShip) {
            // Saved for the splitting branch above, which places the container from these fields.
            // The fraction is cut off: 1234.8 is kept as 1234.
            yourShip->tractorTargetX = static_cast<int32_t>(box->x);
            yourShip->tractorTargetY = static_cast<int32_t>(box->y);
        }
    }
}

// The first kind that matches decides. A buoy has no factor and gives none, just like an empty
// beam. With a ship in tow, an engine power of 1000 counts as 400.
std::optional<float> tractorBeam::towingFactor() const {
    if (target.as<smallShip>()) return 0.4f;
    if (target.as<TAsteroid>()) return 0.2f;
    if (target.as<TExplosionBit>()) return 0.67f;
    if (target.as<cargoContainer>()) return 0.5f;
    return std::nullopt;
}

// The sound pauses even when there is no ship. The target is not touched and keeps the velocity it
// has; a second call for the same ship finds nothing left to drop.
void releaseTractorBeam(const std::shared_ptr<smallShip>& ship) {
    platform::soundMixer().pause(tractorBeamChannel);
    if (!ship) return;
    ship->tractor.reset();
    if (isYourShip(ship.get())) yourShip->tractorEnabled.reset();
}

}  // namespace game
