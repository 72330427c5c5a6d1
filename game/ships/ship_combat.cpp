// What every ship does when it fights: firing its front gun, its turret and its missiles, choosing a front
// weapon, an NPC's ECM burst, taking hits on shield and hull, being destroyed, and being repaired.
#include <algorithm>
#include <cmath>

#include "game/base/diagnostics.h"
#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/base/screen_shake.h"
#include "game/base/sound_helpers.h"
#include "game/ships/blasts.h"
#include "game/ships/bullets.h"
#include "game/ships/heard_sounds.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/small_ship.h"
#include "game/ships/weapons.h"
#include "game/ships/person.h"
#include "game/ships/speech_queue.h"
#include "game/ships/station.h"
#include "game/universe/debris.h"
#include "game/universe/explosions.h"
#include "game/universe/particles.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// Carries a fight from the trigger to the wreck. The gun, turret and missile methods all build
// their shots through fireBullet(), and the two guns each keep their own reload counter. A bullet
// that hits enters by checkBulletHit() and goes on to damage(), which spends the shield first and
// then the hull. When the hull is used up, damage() itself runs the destruction in a fixed order:
// docking queues, blasts, cargo, the kill score, die() and, except for the player,
// clearYourself().
constexpr double kMuzzleDistance = 25;         // the front gun fires this far ahead, the rear turret this far behind
constexpr float kPlayerTurretVolume = 0.4f;    // the player's own turret is heard at this volume
constexpr float kEcmRangePerSkill = 110;       // an NPC's ECM reaches this far per skill level
constexpr int32_t kCargoGoods = 32;            // goods 0..31 of the hold
constexpr int32_t kTonnesPerBlast = 80;        // a destroyed ship's blast grows by one glow per 80 tonnes of hold
constexpr int32_t kMostExtraBlasts = 4;
constexpr int32_t kShakeRange = 800;           // a ship destroyed nearer the player than this shakes the screen
constexpr int32_t kShakeMillisecs = 670;

// The kill score's change when the player destroys the ship: pirates count up, police and others down.
int32_t killScoreFor(const smallShip& ship) {
    // The sum is applied in damage(), which never lets the player's kills fall below 0.
    if (ship.shipClass() == ShipClass::Pirate) return 1;
    if (ship.shipClass() == ShipClass::Police) return -2;
    return -1;
}

// A debris piece thrown from (atX, atY) in a random direction at a random speed between the two.
std::shared_ptr<TExplosionBit> throwDebris(float atX, float atY, double slowest, double fastest) {
    // May give null, so callers must test the result before colouring it.
    auto bit = TExplosionBit::Create(atX, atY, 1);
    if (bit) {
        const double speed = platform::Rnd(slowest, fastest);
        const double direction = platform::Rnd(0, 360);
        bit->setVel(static_cast<float>(platform::cosDeg(direction) * speed),
                    static_cast<float>(platform::sinDeg(direction) * speed));
    }
    return bit;
}

}  // namespace

// ---- Firing ----

void smallShip::playSoundFromHere(const platform::SoundPtr& sound) const { playSoundHeardFrom(sound, x, y); }

// Makes one bullet and returns it. The launch velocity (baseVx, baseVy) is added to the bullet's
// own, so a shot from a moving ship carries its motion. The ship must be held by a shared_ptr,
// since shared_from_this() throws otherwise.
std::shared_ptr<bullet> smallShip::fireBullet(const std::shared_ptr<weapon>& w, double fromX, double fromY,
                                              double baseVx, double baseVy, float direction,
                                              const std::shared_ptr<smallShip>& at) {
    const auto shot = bullet::New();
    bulletFromWeapon(*shot, w);
    shot->x = static_cast<float>(fromX);
    shot->y = static_cast<float>(fromY);
    // The velocity below uses this scattered angle, so the bullet flies the way it points. A
    // direction of 90 with a spread of 3 gives 87 to 93.
    shot->Angle = direction + static_cast<float>(platform::Rnd(-w->bulletSpread, w->bulletSpread));
    shot->vx = static_cast<float>(baseVx + platform::cosDeg(shot->Angle) * shot->speed);
    shot->vy = static_cast<float>(baseVy + platform::sinDeg(shot->Angle) * shot->speed);
    shot->owner = shared_from_this();
    shot->target = at;
    return shot;
}

void smallShip::fireShot(const std::shared_ptr<weapon>& w, double fromX, double fromY, double baseVx, double baseVy,
                         float direction, const std::shared_ptr<smallShip>& at) {
    // The spread is drawn anew for each bullet, which fans out a weapon with several.
    for (int32_t i = 0; i < w->bulletCount; ++i) fireBullet(w, fromX, fromY, baseVx, baseVy, direction, at);
}

int32_t smallShip::shootBaby() {
    if (weaponticker > 0) return 0;
    // Reset before the weapon test, so a ship without a weapon asks for a random one once per
    // reload rather than on every call.
    weaponticker = weaponSpeed;
    if (!currentWeapon) {
        debugLog("ship " + name + " has no weapon. " + platform::intToText(maxWeaponSlots));
        setMainWeaponByName("random");
        return 0;
    }
    const auto w = currentWeapon;
    // Only a homing weapon is given the target; other shots fly straight on.
    fireShot(w, x + platform::cosDeg(angle) * kMuzzleDistance, y + platform::sinDeg(angle) * kMuzzleDistance, vx, vy,
             angle, w->homing == 1 ? target.as<smallShip>() : nullptr);
    playSoundFromHere(w->sound1);
    return 0;
}

// Fires from the rear of the ship, but in the direction the caller gives, which need not follow
// the ship's heading. The bullet does take on the ship's velocity.
int32_t smallShip::shootTurret(float direction) {
    if (turret_weaponticker > 0) return 0;
    turret_weaponticker = turret_weaponSpeed;
    if (!turretWeapon) {
        debugLog("ship " + name + " has no weapon. " + platform::intToText(maxWeaponSlots));
        return 0;
    }
    const auto w = turretWeapon;
    fireShot(w, x + platform::cosDeg(angle - 180) * kMuzzleDistance,
             y + platform::sinDeg(angle - 180) * kMuzzleDistance, vx, vy, direction, nullptr);
    // The player's shot has a fixed volume, without the distance reckoning of other ships, and
    // counts in the player's statistics.
    if (isYourShip(this)) {
        playSoundEffect(w->sound1, kPlayerTurretVolume);
        ++yourShip->record.bulletsFired;
    } else {
        playSoundFromHere(w->sound1);
    }
    return 0;
}

// The mounted turret: it fires from its mount along turretAngle, with a launch velocity of 0, so
// the ship's motion is not added.
int32_t smallShip::shootTurretBaby() {
    if (turret_weaponticker > 0) return 0;
    turret_weaponticker = turret_weaponSpeed;
    if (!turretWeapon) return 0;
    const auto w = turretWeapon;
    fireShot(w, x + platform::cosDeg(turretFromAngle - 180) * turretFromD,
             y + platform::sinDeg(turretFromAngle - 180) * turretFromD, 0, 0, turretAngle, nullptr);
    playSoundFromHere(w->sound1);
    return 0;
}

std::shared_ptr<bullet> smallShip::fireMissile() {
    if (!armedMissile) {
        if (!missilesOnBoard.empty()) {
            armedMissile = missilesOnBoard.first();
            fireMissile();
        }
        return nullptr;
    }
    if (missilesOnBoard.empty()) return nullptr;
    const bool player = isYourShip(this);
    if (player) ++yourShip->record.missilesFired;
    // A copy is kept because armedMissile is replaced or reset below while the missile is still
    // needed.
    const auto missile = armedMissile;
    const double mountAngle = turretFromAngle + angle;
    const auto launched = fireBullet(missile, x + platform::cosDeg(mountAngle) * turretFromD,
                                     y + platform::sinDeg(mountAngle) * turretFromD, vx, vy, angle, target.as<smallShip>());
    missilesOnBoard.remove(missile);
    playSoundFromHere(missile->sound1);
    // With the upgrade the player's next missile is armed at once; without it armedMissile is left
    // empty after the launch.
    if (player && yourShip->hasUpgrade("M2 auto missile reloader") != 0 && !missilesOnBoard.empty())
        armedMissile = missilesOnBoard.first();
    else
        armedMissile.reset();
    return launched;
}

int32_t smallShip::switchToWeapon(int32_t index) {
    // An index outside the slots changes nothing, not even the reload.
    if (index < 0 || static_cast<std::size_t>(index) >= weaponSlots.size()) return 0;
    currentWeapon = weaponSlots[static_cast<std::size_t>(index)];
    // The counter starts full, so a ship has to wait one whole reload after switching before it
    // can fire.
    weaponSpeed = weaponticker = currentWeapon->ticker;
    currentWeaponIndex = index;
    return 0;
}

int32_t smallShip::missilesAround(int32_t range) const {
    // Compared in screen coordinates: the player's ship counts as the centre of the screen, other
    // ships use their drawn position.
    const bool player = isYourShip(this);
    const double atX = player ? platform::graphicsWidth() / 2 : dx;
    const double atY = player ? platform::graphicsHeight() / 2 : dy;
    for (const bullet* b : missilesInFlight())
        if (getDistance(b->drawx, b->drawy, atX, atY) < static_cast<float>(range)) return 1;
    return 0;
}

// Does nothing while the ship is warping. The reach grows with skill: level 3 jams missiles within
// 3 * 110 = 330 units.
int32_t smallShip::fire_AI_ECM() {
    if (warp != 0) return 0;
    playSoundFromHere(ecmSound);
    ecmExplosion::createAI(static_cast<float>(x), static_cast<float>(y), skill_level);
    jamMissilesWithin(static_cast<float>(skill_level) * kEcmRangePerSkill);
    return 0;
}

void smallShip::jamMissilesWithin(float reach) {
    for (const auto& b : bulletList.snapshot()) {
        // The owner is not asked, so the ship's own missiles within reach are lost as well.
        // Bullets already spent are skipped, which keeps them from exploding twice.
        if (b->Life <= 0 || !b->isMissile() || getDistance(b->x, b->y, x, y) >= reach) continue;
        b->Life = -1;
        if (const auto glow = largeExplosion(b->x, b->y, 1))
            glow->size = static_cast<float>(platform::Rnd(0.07, 0.2) * 0.7);
    }
}

int32_t smallShip::countPiratesTargettingMe() const {
    const auto pirates = shipsOfClass<pirate>(currentShips);
    return static_cast<int32_t>(std::count_if(pirates.begin(), pirates.end(),
                                              [this](const auto& p) { return p->combatTarget.get() == this; }));
}

// ---- Damage ----

int32_t smallShip::checkBulletHit(bullet& b, int32_t atX, int32_t atY) {
    // Set before damage() runs, so a specialDamage() override already finds the new attacker here.
    beingAttackedBy = b.owner.ship();
    // Marks the bullet as spent even where damage() has no effect, as on a station.
    b.Life = -1;
    damage(b.owner, b.damage, atX, atY);
    return 0;
}

int32_t smallShip::damage(const Shooter& attacker, float amount, int32_t atX, int32_t atY) {
    if (shipClass() == ShipClass::Station) return 0;
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    // Runs before the hit is taken off, so the ship reacts with its shield and hull still at their
    // old values.
    if (attacker) specialDamage(attacker);

    // Any shield left absorbs the whole hit: 20 on a shield of 5 leaves it at -15 and the hull
    // untouched. The next hit goes to the hull.
    if (shield > 0) {
        showShieldAmount = static_cast<float>(platform::Rnd(0.6, 1));
        shield -= amount;
        playImpactSound(x, y);
        return 0;
    }
    hull -= amount;
    const auto hitX = static_cast<float>(atX), hitY = static_cast<float>(atY);
    if (hull > 0) {
        playImpactSound(x, y);
        explosionAt(hitX, hitY);
        if (platform::Rand(1, 10) == 1) throwDebris(hitX, hitY, 0.04, 2.4);
        // The test for lights is needed because an empty list would make the upper bound of the
        // draw -1.
        if (platform::Rand(1, 20) == 1 && !proximity_Lights.empty()) {
            const auto pick = platform::Rand(0, static_cast<int32_t>(proximity_Lights.size()) - 1);
            const auto& light = proximity_Lights[static_cast<std::size_t>(pick)];
            // The light stays dark until repair() switches them all on again.
            light->on = 0;
            if (const auto bit = throwDebris(hitX, hitY, 1.5, 2.4)) {
                bit->cr = light->cr;
                bit->cg = light->cg;
                bit->cb = light->cb;
            }
        }
        return 0;
    }

    // Destroyed. The ship may hold the last reference to itself through the lists it leaves below.
    const auto self = shared_from_this();
    for (const auto& st : shipsOfClass<station>(currentShips)) {
        // Leaving the queue may move the player up to first place; then the player is told to dock
        // and the docking time starts afresh. The search stops at the first station that had the
        // ship queued.
        if (!st->docking.remove(this)) continue;
        if (!st->docking.empty() && yourShip && st->docking.first() == yourShip) {
            speecher::Create(yourShip->lastPersonYouSpokeTosImage,
                             yourShip->lastPersonYouSpokeTosName + ": Please proceed to dock", nullptr, 1);
            yourShip->lastPersonYouSpokeTosImage.reset();
            st->dockingTime = platform::millisecs();
        }
        break;
    }

    // Rounded down and capped: a hold of 200 adds 2 glows, one of 400 would give 5 but adds 4.
    const int32_t extraBlasts = std::min(cargoSize / kTonnesPerBlast, kMostExtraBlasts);
    largeExplosion(hitX, hitY, 1);
    for (int32_t i = 0; i < extraBlasts; ++i) blastGlowNear(hitX, hitY);

    if (yourShip) {
        const int32_t d = platform::toInt(getDistance(x, y, yourShip->x, yourShip->y));
        if (d < kShakeRange) {
            // Falls evenly with distance: 5 at the wreck, 2.5 at 400 units, and 0 just where
            // kShakeRange ends, so there is no jump at the edge. Changing the range means changing
            // the factor.
            const auto amplitude = static_cast<float>(5 - d * 0.00625);
            startScreenShake(amplitude, amplitude, kShakeMillisecs);
        }
    }
    // The last argument silences the jettison sound, so a wreck spilling many goods does not play
    // it for each.
    for (int32_t good = 0; good < kCargoGoods; ++good)
        if (cargo[static_cast<std::size_t>(good)] != 0) ejectCargo(good, cargo[static_cast<std::size_t>(good)], 1);
    if (yourShip && yourShip->target.get() == this) yourShip->targetObject(nullptr, 0);

    // The player's ship leaves here: it scores no kill and is not cleared away by clearYourself().
    if (isYourShip(this)) {
        die(attacker);
        return 0;
    }
    if (yourShip && attacker.is(yourShip.get())) {
        // The floor works on the running score: with 1 kill, destroying a police ship gives 1 - 2
        // = -1, kept as 0.
        if (you) you->kills = std::max(0, you->kills + killScoreFor(*this));
        yourShip->record.shipsYouveKilled.push_back(platform::lower(name));
    }
    // Must come before clearYourself(), so that die() still finds the ship's data in place.
    die(attacker);
    if (yourShip && yourShip->target.get() == this) yourShip->targetObject(nullptr, 0);
    clearYourself();
    return 0;
}

int32_t smallShip::repair() {
    hull = 100;
    shield = 100;
    for (const auto& light : proximity_Lights) light->on = 1;
    return 0;
}

// Sets off three pairs of explosions, each up to 7 units off the ship's position, throws out what
// the hold still carries, this time with sound, and then removes traces of the ship from others.
int32_t smallShip::dieExplosion() {
    for (int i = 0; i < 3; ++i) {
        const int32_t animX = platform::toInt(x + platform::Rnd(-7, 7));
        const int32_t animY = platform::toInt(y + platform::Rnd(-7, 7));
        TExplosion::Create(animX, animY);
        const auto blastX = static_cast<float>(x + platform::Rnd(-7, 7));
        const auto blastY = static_cast<float>(y + platform::Rnd(-7, 7));
        explosion::create(blastX, blastY);
    }
    for (int32_t good = 0; good < kCargoGoods; ++good)
        if (cargo[static_cast<std::size_t>(good)] != 0) ejectCargo(good, cargo[static_cast<std::size_t>(good)], 0);
    // Other ships forget this one as their attacker, so none goes on reacting to a wreck.
    for (const auto& ship : currentShips)
        if (ship->beingAttackedBy.get() == this) ship->beingAttackedBy.reset();
    for (const auto& st : shipsOfClass<station>(specialShips2)) {
        // The station lists hold names, not ships, so entries are removed by name, and every equal
        // entry goes.
        std::erase(st->dockingListOfShips, name);
        std::erase(st->undockListofShips, name);
    }
    return 0;
}

}  // namespace game
