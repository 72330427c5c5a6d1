// The player's ship in a fight: its front gun with the tactical officer's bonus, its ECM, the hits it takes, its
// destruction (reported for the death screen), and its drawing at the centre of the screen.
#include <algorithm>

#include "game/base/draw_helpers.h"
#include "game/base/geometry.h"
#include "game/base/requests.h"
#include "game/base/resources.h"
#include "game/base/screen_shake.h"
#include "game/base/settings.h"
#include "game/base/sound_helpers.h"
#include "game/ships/blasts.h"
#include "game/ships/bullets.h"
#include "game/ships/player_death.h"
#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "game/ships/weapons.h"
#include "game/universe/nebulae.h"
#include "game/universe/particles.h"
#include "game/ships/tractor_beam.h"
#include "platform/collision.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

namespace {

constexpr float kOwnSoundVolume = 0.4f;  // the player's own gun is heard at this volume
constexpr float kEcmReachPerValue = 2;   // the ECM reaches twice its upgrade's value
constexpr int32_t kHitShakeMillisecs = 250;

// The heading brought into 0..360 and truncated, as the banking compares it between frames.
int32_t bankingHeading(float angle) {
    // The second modulo is for headings below zero: -30 becomes 330, while 725 becomes 5. Whole
    // degrees are kept, so a turn from 10.2 to 10.9 counts as no turn.
    return platform::toInt(platform::modFloat(platform::modFloat(angle, 360.0) + 360.0, 360.0));
}

}  // namespace

// One tactical bonus, 0 while that post is vacant, serves both reload and damage. With a bonus of
// 40, a weaponSpeed of 20 gives a countdown of 18, and a weapon damage of 1 multiplies each
// bullet's own damage by 1.4.
int32_t playerControlled::shootBaby() {
    if (!currentWeapon || weaponticker > 0) return 0;
    const float bonus = getMultiplier("weapons");
    weaponticker = platform::toInt(weaponSpeed - 0.05 * bonus);
    const auto w = currentWeapon;
    playSoundEffect(w->sound1, kOwnSoundVolume);
    // Counts shots, not bullets: a weapon with a bulletCount of 3 still adds 1.
    ++record.bulletsFired;
    // The gun point is kept as an angle and a distance from the ship's centre; adding the heading
    // makes it turn with the ship.
    const double gunAngle = ShootFromAngle + angle;
    const double fromX = x + platform::cosDeg(gunAngle) * shootFromD, fromY = y + platform::sinDeg(gunAngle) * shootFromD;
    // Stays null unless the weapon homes and the player's target is a ship; a targeted station or
    // system of another type gives no homing target.
    const auto at = w->homing == 1 ? target.as<smallShip>() : nullptr;
    for (int32_t i = 0; i < w->bulletCount; ++i)
        fireBullet(w, fromX, fromY, vx, vy, angle, at)->damage *= w->damage + 0.01f * bonus;
    return 0;
}

// The split drive is tested first, so a refused pulse makes no sound and leaves ecmEnergy as it
// was.
int32_t playerControlled::fireECM() {
    if (warp != 0) return 0;
    playSoundEffect(ecmSound, 1);
    ecmEnergy = 0;
    playerEcmBlast(static_cast<float>(x), static_cast<float>(y));
    // An upgrade value of 300 reaches 600 units; with no ECM fitted the reach is 0, though the
    // blast is still shown and the energy emptied.
    const auto ecm = getFittedUpgradeOfDepartment("ecm");
    jamMissilesWithin(kEcmReachPerValue * (ecm ? ecm->value : 0));
    return 0;
}

// The bullet's Life is set to -1 before the damage is dealt, because a fatal hit runs the death
// screen before control comes back here.
int32_t playerControlled::checkBulletHit(bullet& b, int32_t atX, int32_t atY) {
    b.Life = -1;
    damage(b.owner, b.damage, atX, atY);
    startScreenShake(static_cast<float>(platform::Rand(1, 5)), static_cast<float>(platform::Rand(1, 5)),
                     kHitShakeMillisecs);
    return 0;
}

// The wreck can be hit again before a new ship replaces it, so the test comes before the
// explosion. The explosion must precede the report, which returns only after the death screen has
// run.
int32_t playerControlled::die(const Shooter& killer) {
    if (playerDeathPending()) return 0;  // destroyed already: its death screen has run
    dieExplosion();
    reportPlayerDeath(killer, 0);
    return 0;
}

// Compares the reported ship with the present one, so putting a new ship in yourShip ends the
// pending state without any reset. With no ship at all the answer is false.
bool playerDeathPending() {
    const auto lost = lastPlayerDeath.ship.lock();
    return lost && lost == yourShip;
}

// Has its own test because it can be reached without die. The death is stored before the scene
// starts: the screen reads it, and from then on further reports are dropped.
void reportPlayerDeath(const Shooter& killer, int32_t cargoExplosion) {
    if (playerDeathPending()) return;  // the first report stands
    lastPlayerDeath = {killer, cargoExplosion, yourShip};
    gameRequests.runScene(RequestKind::PlayerDied);
}

// Drawing also advances state: the roll, the shield flash and the heading remembered for the next
// frame all move one step per call, so a second call in a frame would speed them up.
void playerControlled::Draw(float, float) {
    if (docked != 0 || beenGenerated == 0) return;
    const auto centreX = static_cast<float>(platform::graphicsWidth() / 2);
    const auto centreY = static_cast<float>(platform::graphicsHeight() / 2);

    // Both values decay by 7 percent a frame, which levels the ship once it stops turning. In a
    // steady turn the roll gains 0.25 a frame and reaches the limit of 2 on the 12th frame.
    rollVX *= 0.93f;
    roll *= 0.93f;
    const int32_t previous = bankingHeading(amount_turned), current = bankingHeading(angle);
    if (current > previous) rollVX = 0.25f;
    else if (current < previous) rollVX = -0.25f;
    roll = std::clamp(roll + rollVX, -2.0f, 2.0f);
    // The cast truncates toward zero: a roll of -1.7 shows the frame one below level, and anything
    // between -1 and 1 shows the level one.
    const int frame = warp != 0 ? kLevelFrame : kLevelFrame + static_cast<int>(roll);

    // Inside the nearest nebula (where it slows the ship) the ship takes the nebula's colour.
    if (playerInNebula != 0) platform::setColor(109, 54, 37);
    else platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    const auto scale = static_cast<float>(size * zoom);
    platform::setScale(scale, scale);
    platform::setRotation(angle - 270);
    platform::drawImage(image, centreX, centreY, frame);
    // Uses the same image, place and frame as the drawing, and comes before the rotation and scale
    // are reset, so the collision shape matches what is seen.
    platform::collideWrite(image, centreX, centreY, frame, kShipCollisionLayer, shared_from_this());
    platform::setRotation(0);
    platform::setScale(1, 1);
    platform::setColor(255, 255, 255);

    const bool trails = settingsInts[kSettingShipTrails] != 0;
    if (trails && platform::keyDown(platform::key::kUp))
        for (const auto& point : thrusterPositions) point->fireThrust(centreX, centreY, angle);
    if (settingsInts[kSettingRunningLights] == 0) {
        for (const auto& light : proximity_Lights) light->on = 0;
    } else if (frame == kLevelFrame) {
        // The lights are updated only on the level frame; a banking ship leaves them out until it
        // levels.
        for (const auto& light : proximity_Lights) light->update(centreX, centreY, angle - 180);
    }
    if (trails)
        for (const auto& point : thrusterPositions) point->Draw(centreX, centreY, angle);
    if (tractor) tractor->update();

    // The flash loses 0.025 of its opacity each frame, so one that starts at 1 lasts about 40
    // frames.
    if (showShieldAmount > 0) {
        showShieldAmount -= 0.025f;
        platform::setBlend(platform::kLightBlend);
        platform::setScale(scale * 1.2f, scale * 1.2f);
        platform::setRotation(angle - 270);
        platform::setAlpha(showShieldAmount);
        platform::setColor(shieldColour_red, shieldColour_green, shieldColour_blue);
        platform::drawImage(image, centreX, centreY, frame);
        platform::setBlend(platform::kAlphaBlend);
        platform::setRotation(0);
        platform::setScale(1, 1);
    }
    if (const auto ecm = getFittedUpgradeOfDepartment("ecm")) {
        // A missile nearby turns the faint range circle into a solid red one.
        if (missilesAroundYou != 0) {
            platform::setColor(255, 0, 0);
            platform::setAlpha(1);
        } else {
            platform::setAlpha(0.02f);
        }
        drawCircle(centreX, centreY, static_cast<float>(platform::toInt(ecm->value)));
    }
    if (warp != 0) {
        platform::setBlend(platform::kLightBlend);
        platform::setAlpha(0.23f);
        platform::setScale(60, 27);
        platform::setRotation(angle - 90);
        platform::drawImage(particleJpgImage, centreX, centreY);
    }
    resetDrawing();  // what is drawn next starts from the usual state
    // Must stay after the banking comparison above, which needs the previous frame's heading here.
    amount_turned = angle;
    drawnOnce = 1;
}

}  // namespace game
