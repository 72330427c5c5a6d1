// How a computer-flown ship steers: turning, thrusting toward a point, and the split drive's build-up, travel and
// drop-out with their sounds, screen shake, glow and gate. Moving by the velocity is the ship's update.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/base/screen_shake.h"
#include "game/base/settings.h"
#include "game/base/sound_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/small_ship.h"
#include "game/ships/split_gates.h"
#include "game/universe/particles.h"
#include "game/ships/tractor_beam.h"
#include "platform/clock.h"
#include "platform/maths.h"
#include "platform/sound.h"

namespace game {

namespace {

constexpr float kAlignedWithin = 2.0f;       // degrees between heading and bearing that count as aligned
constexpr float kSplitDriveReach = 2400.0f;  // GoThere splits beyond this (or 17 x the split speed when nearer)
constexpr float kSplitPerSpeed = 17.0f;
constexpr int32_t kThrustWithin = 2000;      // GoThere thrusts (and drops out) nearer than this
constexpr float kGoThereBuildUpPerSpeed = 16.0f;    // build-up milliseconds per unit of split speed
constexpr double kGoThereDropOutSpeed = 12.0;
constexpr float kTravelHeardWithin = 4600.0f;  // the travel loop grows louder as the player nears
constexpr float kOnScreenMargin = 70.0f;
constexpr int32_t kDropOutStep = 5;  // degrees between the drop-out glow's particles

}  // namespace

bool smallShip::alignedWith(float bearing) const { return angleWithin(angle, bearing, kAlignedWithin) != 0; }

void smallShip::turnToward(float bearing) { turnShip(bearing, 1.0f); }

void smallShip::thrust(double amount) {
    vx += platform::cosDeg(angle) * amount;
    vy += platform::sinDeg(angle) * amount;
}

void smallShip::setVelocityAlongHeading(double speed) {
    vx = platform::cosDeg(angle) * speed;
    vy = platform::sinDeg(angle) * speed;
}

double smallShip::speed() const { return std::hypot(vx, vy); }

int32_t smallShip::turnShip(float& target, float) {
    // The headings are compared as the magnitudes of their remainders, so -10 and 10 count as equal. A step
    // that would carry the heading past the target ends on it: a ship turning more than 4 degrees a step would
    // otherwise swing round a bearing for ever without coming within the 2 degrees that count as aligned.
    const float a = std::fmod(target, 360.0f), b = std::fmod(angle, 360.0f);
    const float step = turnSpeed * 1.5f;
    if (std::fabs(std::fabs(a) - std::fabs(b)) >= 1.0f && std::fabs(wrapAngle(target - angle)) > step) {
        angle += angleTurnStep(angle, target, step);
    } else {
        angle = target;
    }
    target = std::fmod(target, 360.0f);
    angle = std::fmod(angle, 360.0f);
    return 0;
}

int32_t smallShip::GoThere(int32_t distance, float bearing, int32_t stopDistance, float, const std::string&) {
    const bool player = isYourShip(this);
    float t = enginePower;
    if (player) {
        // The autopilot's thrust, by the engines' crew bonus and condition, at least 0.02.
        const float engines = (2 * enginePower + 0.0009f * yourShip->getMultiplier("engine")) * 0.01f *
                              static_cast<float>(yourShip->getDamage("engines"));
        t = std::max(engines, 0.08f) / 4;
    }
    if (distance < stopDistance) {
        if (warp != 0) warpOFF();
        return 1;
    }
    if (static_cast<float>(distance) > std::min(kSplitDriveReach, kSplitPerSpeed * warpSpeed)) {
        if (warpSpeed <= 0) {
            if (alignedWith(bearing)) thrust(t);
            turnToward(bearing);
        } else if (warp == 0) {
            if (!alignedWith(bearing)) {
                turnToward(bearing);
            } else if (!player || yourShip->fuel > 0) {
                angle = bearing;
                warpON(0);
                targetAngle = bearing;
            } else {
                // Without fuel the player's ship flies on its engines, slower while it tows something.
                float towed = t;
                if (tractor)
                    if (const auto factor = tractor->towingFactor()) towed = enginePower * *factor;
                turnToward(bearing);
                thrust(towed);
            }
        } else {
            angle = bearing;
            setVelocityAlongHeading(warpSpeed);
        }
    } else if (distance < kThrustWithin) {
        if (warp != 0) {
            warpOFF();
        } else if (alignedWith(bearing)) {
            turnToward(bearing);
            thrust(t);
        } else {
            turnToward(bearing);
        }
    }
    // Between kThrustWithin and the split reach a ship coasts, or keeps its split velocity.
    return 0;
}

int32_t smallShip::warpON(int32_t immediate) {
    if (warp != 0) {
        warpOFF();
        return 0;
    }
    if (warpBuildUpStart != 0) return 0;
    if (warpSpeed <= 0) return 0;  // without a split drive there is nothing to engage, at once or later
    immediateWarpSetting = immediate;
    warpBuildUpStart = platform::millisecs();
    warpBuildUpTime = platform::toInt(warpSpeed * kGoThereBuildUpPerSpeed);
    if (soundEffectsOn()) warpBuildChannel = recueSound(warpBuildChannel, warpSounds[1], 0);
    return 0;
}

int32_t smallShip::warpOFF() {
    warpBuildUpStart = 0;
    warpBuildUpTime = 0;
    if (warp != 0) {
        setVelocityAlongHeading(kGoThereDropOutSpeed);
        if (isOnScreen(static_cast<float>(dx), static_cast<float>(dy), kOnScreenMargin) != 0)
            for (int32_t a = 0; a <= 360; a += kDropOutStep)
                warpBuildUpParticle::createwarpBuildUpParticleStop(static_cast<float>(x), static_cast<float>(y),
                                                                   platform::toInt(x), platform::toInt(y));
    }
    warp = 0;
    if (warpChannel != 0) platform::soundMixer().pause(warpChannel);
    return 0;
}

int32_t smallShip::handleWarp() {
    const bool sound = soundEffectsOn();
    platform::Mixer& mixer = platform::soundMixer();
    const int32_t toPlayer =
        yourShip ? platform::toInt(getDistance(x, y, yourShip->x, yourShip->y)) : std::numeric_limits<int32_t>::max();
    const auto engage = [this] {
        warp = 1;
        immediateWarpSetting = 0;
        setVelocityAlongHeading(platform::toInt(warpSpeed));
    };

    if (warp != 0) {
        if (sound && warpChannel != 0) {
            mixer.resume(warpChannel);
            float volume = 0;
            if (static_cast<float>(toPlayer) < kTravelHeardWithin) {
                volume = std::min(1.0f, 1.0f - static_cast<float>(toPlayer) / kTravelHeardWithin);
                if (volume > 0.87f) startScreenShake(13, 13, 180);
            }
            mixer.setVolume(warpChannel, volume);
        }
        return 0;
    }
    if (immediateWarpSetting != 0) {
        engage();
        return 0;
    }
    if (warpBuildUpStart == 0) return 0;
    if (platform::wrapSub(platform::millisecs(), warpBuildUpStart) > warpBuildUpTime) {
        warpBuildUpStart = 0;
        warpBuildUpTime = 0;
        engage();
        openSplitGate(platform::toInt(x), platform::toInt(y), "NONE");
        if (sound) {
            warpChannel = recueSound(warpChannel, warpLoopSounds[0], 0);
            if (warpBuildChannel != 0) {
                const float volume = volumeAtDistance(static_cast<float>(toPlayer)).value_or(0.0f);
                if (volume > 0.58f) startScreenShake(1, 1, 70);
                mixer.setVolume(warpBuildChannel, volume);
                mixer.resume(warpBuildChannel);
            }
        }
        return 0;
    }
    if (isYourShip(this) || isOnScreen(static_cast<float>(dx), static_cast<float>(dy), kOnScreenMargin) != 0)
        warpBuildUpParticle::createwarpBuildUpParticle(static_cast<float>(x), static_cast<float>(y),
                                                       platform::toInt(x), platform::toInt(y));
    return 0;
}

}  // namespace game
