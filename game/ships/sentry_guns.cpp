// The station sentry guns: mounting, the search and fire step, the shot and the drawing.
#include "game/ships/sentry_guns.h"

#include "game/base/geometry.h"
#include "game/ships/heard_sounds.h"
#include "game/ships/player_ship.h"
#include "game/base/resources.h"
#include "game/base/sound_helpers.h"
#include "game/ships/bullets.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/weapons.h"
#include "game/base/conversation_active.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/universe/particles.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// A fight is given up beyond this many times the detection range.
constexpr int32_t kPursuitRanges = 3;
// Within this distance the gun aims straight at its target instead of leading it.
constexpr int32_t kNoLeadDistance = 20;
// A searching gun turns to face the player's ship within this distance.
constexpr int32_t kWatchPlayerDistance = 80;
// An idle barrel this close to look_angle, in degrees, stops turning.
constexpr float kIdleAimTolerance = 2;
// The muzzle flash appears this far ahead of the gun's position, along the shot's heading.
constexpr int32_t kSentryMuzzleDistance = 8;

int32_t distanceToShip(float fromX, float fromY, const smallShip& ship) {
    return platform::toInt(getDistance(fromX, fromY, ship.x, ship.y));
}

}  // namespace

// Turns the polar mount (a, d) into a position, with the station's heading added so the gun swings
// round with the hull. With a = 90, a station heading of 90 and d = 50, the angle is 0 and the gun
// sits 50 to the right of the centre. If the station is gone, the old position stays.
void sentryGun::place() {
    const auto on = s.lock();
    if (!on) return;
    x = static_cast<float>(on->x + platform::cosDeg(a + on->angle - 180) * d);
    y = static_cast<float>(on->y + platform::sinDeg(a + on->angle - 180) * d);
}

void sentryGun::Draw() {
    if (!s.lock()) return;
    place();
    const ScreenPoint at = toScreen(x, y);
    const auto z = static_cast<float>(zoom);
    platform::setScale(z, z);
    platform::setAlpha(1);
    platform::setColor(255, 255, 255);
    platform::setRotation(0);
    const auto picture = [](int32_t index) {
        // An index outside sentryImages gives null, and that part is then left undrawn.
        return index >= 0 && index < static_cast<int32_t>(sentryImages.size()) ? sentryImages[index] : nullptr;
    };
    if (const auto base = picture(image)) platform::drawImage(base, at.x, at.y, 0);
    // Only the barrel is rotated; the base was drawn at rotation 0.
    platform::setRotation(gunAngle);
    if (const auto barrel = picture(gunImage)) platform::drawImage(barrel, at.x, at.y, 0);
    // Rotation and scale are drawing state shared with whatever is drawn next, so both are put
    // back.
    platform::setRotation(0);
    platform::setScale(1, 1);
}

void normalSentry::generate(int32_t baseImage, int32_t barrelImage, const std::shared_ptr<station>& on,
                            float distance, float angleOnStation) {
    s = on;
    image = baseImage;
    gunImage = barrelImage;
    d = distance;
    a = angleOnStation;
    // The range also sets how far a fight is pursued: 3 * 1880 = 5640 units.
    maxRange = 1880;
    mode = "search";
    turnSpeed = 2;
    // If weaponList has no such weapon this stays null: the gun still searches and turns, but
    // shoot() returns at once and the default reload values remain.
    gunWeapon = nullptr;
    for (const auto& w : weaponList)
        if (platform::lower(w->name) == "plasma cannon") {
            gunWeapon = w;
            break;
        }
    if (gunWeapon) {
        weaponSpeed = static_cast<float>(gunWeapon->ticker);
        weaponticker = gunWeapon->ticker;
    }
    // Placed at once, so that the first search looks from the gun's place and not from the galaxy's origin.
    place();
}

// One step: count down the reload, wrap the angles, then search or fight. A search that finds a
// ship only changes the mode, so the fight begins on the next step.
void normalSentry::update() {
    if (hull < 0) return;
    if (weaponticker > 0) --weaponticker;
    angle = static_cast<float>(platform::modFloat(angle, 360));
    gunAngle = static_cast<float>(platform::modFloat(gunAngle, 360));
    const auto on = s.lock();
    // Guns of a pirate station neither search nor fight, though their reload has already been
    // counted down above.
    if (on && on->pirateStation != 0) return;
    const auto fought = target.lock();
    // Measured once here and handed to fight(), which uses it for both the pursuit limit and the
    // flight time of the shot.
    const int32_t dist = fought ? distanceToShip(x, y, *fought) : 0;
    if (mode.empty()) mode = "search";
    if (mode == "search") search();
    else if (mode == "destroy") fight(dist);
}

void normalSentry::search() {
    const bool playerIsWanted = you && you->crim_record.size() >= 2;
    for (const auto& ship : currentShips) {
        // Police ships are passed over before the hostility test, so not even one stored in
        // beenAttackedBy is picked here. Docked ships are passed over too.
        if (dynamic_cast<const police*>(ship.get()) || ship->docked != 0) continue;
        const bool hostile = beenAttackedBy.get() == ship.get() || (isYourShip(ship.get()) && playerIsWanted) ||
                             dynamic_cast<const pirate*>(ship.get()) != nullptr;
        if (!hostile || ship->warp != 0 || distanceToShip(x, y, *ship) >= maxRange) continue;
        targetObject(ship);  // the walk goes on: the last hostile ship in range wins
        mode = "destroy";
    }
    // One draw per step decides the idle look: on a 1 the barrel gets a random direction, provided
    // there is no target; on any other number it follows the player's ship when that is close.
    // look_angle otherwise keeps its value.
    const int32_t draw = platform::Rand(1, 600);
    if (draw == 1 && !target) look_angle = static_cast<float>(platform::Rnd(0, 360));
    else if (draw != 1 && mode == "search" && yourShip && distanceToShip(x, y, *yourShip) < kWatchPlayerDistance)
        look_angle = getAngle(yourShip->x, yourShip->y, x, y);
    if (angleWithin(gunAngle, look_angle, kIdleAimTolerance) == 0)
        gunAngle += angleTurnStep(gunAngle, look_angle, static_cast<float>(turnSpeed));
}

// Runs only in "destroy" mode. The checks that end the fight come before any turning, and each
// puts the mode back to "search"; the conversation check merely skips the step, keeping target and
// mode so the fight resumes afterwards.
void normalSentry::fight(int32_t dist) {
    const auto fought = target.lock();
    if (!fought) {
        mode = "search";
        return;
    }
    if (fought->docked != 0) {
        mode = "search";
        target.reset();
        return;
    }
    if (isYourShip(fought.get()) && conversationActive != 0) return;  // holds its fire while the player talks
    if (fought->shield + fought->hull <= 0 || dist > kPursuitRanges * maxRange) {
        target.reset();
        mode = "search";
        return;
    }
    gunAngle += angleTurnStep(gunAngle, getAngle(x, y, fought->x, fought->y) - 180, static_cast<float>(turnSpeed));
    // The aim point leads the target by the time the shot takes to reach it.
    int32_t aimX = platform::toInt(fought->x), aimY = platform::toInt(fought->y);
    // The speed test also guards the division below. For a target 300 away and a projectile speed
    // of 10, k is 30 steps; a target moving at vx = 2 is then aimed at 60 units further along x.
    if (dist >= kNoLeadDistance && gunWeapon && gunWeapon->projectileSpeed > 0) {
        const double k = dist / gunWeapon->projectileSpeed;
        aimX = platform::toInt(fought->x + fought->vx * k);
        aimY = platform::toInt(fought->y + fought->vy * k);
    }
    // A shot is not held back for a ship in the line of fire.
    if (angleWithin(gunAngle, getAngle(x, y, aimX, aimY) - 180, static_cast<float>(fireAngleMax)) != 0) shoot();
}

void normalSentry::shoot() {
    if (weaponticker >= 1 || !gunWeapon) return;
    // The random 10 to 40 steps keep guns with the same weapon from firing in lockstep: a base of
    // 30 gives a wait of 40 to 70 steps.
    weaponticker = platform::toInt(weaponSpeed + platform::Rand(10, 40));
    const auto shot = bullet::New();
    bulletFromWeapon(*shot, gunWeapon);
    playSoundHeardFrom(gunWeapon->sound1, x, y);
    const float heading = gunAngle - 90;
    shot->x = x;
    shot->y = y;
    shot->Angle = heading;
    // Added to the velocity already in the shot; the station's own motion is not included.
    shot->vx += static_cast<float>(platform::cosDeg(heading) * shot->speed);
    shot->vy += static_cast<float>(platform::sinDeg(heading) * shot->speed);
    shot->owner = shared_from_this();
    weaponMuzzleFlash::create1(platform::toInt(shot->x + platform::cosDeg(heading) * kSentryMuzzleDistance),
                               platform::toInt(shot->y + platform::sinDeg(heading) * kSentryMuzzleDistance),
                               platform::toInt(shot->Angle), shot->r, shot->g, shot->b);
}

void updateAllSentries() {
    sentryList.sweep([](sentryGun& gun) {
        // The step comes before the drawing, so the barrel is shown at its new angle. Draw() also
        // calls place(), so the next step works from the position set here.
        gun.update();
        gun.Draw();
        return true;
    });
}

void stopSentriesTargetingPlayer() {
    for (const auto& gun : sentryList) {
        const auto sentry = std::dynamic_pointer_cast<normalSentry>(gun);
        if (!sentry || !yourShip || sentry->target.get() != yourShip.get()) continue;
        // Forgotten along with the target, because search() treats a remembered attacker as
        // hostile and would pick the player's ship again.
        sentry->beenAttackedBy.reset();
        sentry->mode = "search";
        sentry->target.reset();
    }
}

}  // namespace game
