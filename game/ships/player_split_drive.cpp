// The player's split drive: a build-up whose length the drive's speed, a "split settings" upgrade and the drive's
// condition set; a speed that follows the local star's gravity well and, beyond the furthest planet, grows step
// by step toward a cap; the drop out, slowed by the collapse accelerator; the plot's broken drive; and the
// drive's sounds, shake, particles and gates.
#include <algorithm>

#include "game/ui_kit/cockpit_values.h"
#include "game/ui_kit/timed_texts.h"
#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/base/screen_shake.h"
#include "game/base/settings.h"
#include "game/base/sound_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "game/base/story_state.h"
#include "game/ships/split_gates.h"
#include "game/universe/drifting_debris.h"
#include "game/universe/lightning.h"
#include "game/universe/particles.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/sound.h"

namespace game {

namespace {

// Build-up milliseconds per unit of split speed: normal, and with the plot's broken drive.
constexpr float kBuildUpPerSpeed = 16.0f, kFaultyBuildUpPerSpeed = 4.0f;
// Below this condition the split department slows the build-up by 3 + 0.01 x condition.
constexpr int32_t kSlowBuildUpBelow = 40;
constexpr float kMaxBuildUpShake = 4.0f, kBuildUpShakeStep = 0.2f;
constexpr double kSplitZoom = 0.55, kFlightZoom = 0.7;

// The outer system begins this far beyond the furthest planet; there the speed factor grows by a step per ship
// step up to the cap (plus the navigator's bonus).
constexpr double kOuterSystemMargin = 2000;
constexpr float kOuterSpeedupStep = 0.4f, kOuterSpeedupCap = 63.0f;

// The drop out: the stop particles, and the speed kept along the heading.
constexpr int32_t kDropOutParticles = 73;
constexpr double kDropOutSpeed = 30, kCollapseAcceleratedDropOutSpeed = 8;

// The plot's broken drive: the plot at stage 2. It runs at 0.6 of the split speed and burns fuel on top of the
// usual consumption.
constexpr int32_t kBrokenDriveStage = 2;
constexpr double kFaultySpeedFactor = 0.6;
constexpr float kFaultyFuelPerStep = 0.0003f;
constexpr const char* kFaultMessage =
    "Your engine has developed a fault. please dock to repair. split ratio is now 1/8 normal speed.";

bool driveIsFaulty() { return storyVars[kStoryStage] == kBrokenDriveStage; }

}  // namespace

int32_t playerControlled::splitBuildUpTime(float millisecondsPerSpeed) const {
    int32_t time = platform::toInt(warpSpeed * millisecondsPerSpeed);
    if (const auto settings = getFittedUpgradeOfDepartment("split settings"))
        time = platform::toInt(static_cast<float>(time) * settings->value);
    if (const int32_t condition = getDamage("warp"); condition < kSlowBuildUpBelow)
        time = platform::toInt(static_cast<double>(time) * (3 + 0.01 * condition));
    return time;
}

int32_t playerControlled::warpON(int32_t /*immediate*/) {
    splitIndicatorRotation = 0;
    if (driveIsFaulty()) {
        if (warpSpeed > 0) {
            if (warpBuildUpStart != 0) {
                warpBuildUpStart = warpBuildUpTime = 0;
            } else {
                warpBuildUpStart = platform::millisecs();
                warpBuildUpTime = splitBuildUpTime(kFaultyBuildUpPerSpeed);
            }
        }
        postInformation(kFaultMessage, 1, 0);
        return 0;
    }

    goneToFastSpeed = 0;
    if (warp != 0 || warpBuildUpStart != 0) return 0;
    if (fuel <= 0) {
        postInformation("You have no fuel to split.", 1, 0);
        return 0;
    }
    if (warpSpeed <= 0) return 0;
    if (soundEffectsOn() && !platform::soundMixer().isPlaying(warpChannels[0])) {
        warpChannels[0] = recueSound(warpChannels[0], warpSounds[0], 1);
        platform::soundMixer().resume(warpChannels[0]);
    }
    warpBuildUpStart = platform::millisecs();
    warpBuildUpTime = splitBuildUpTime(kBuildUpPerSpeed);
    return 0;
}

int32_t playerControlled::handleWarp() {
    if (warp != 0) {
        platform::soundMixer().pause(afterburnerChannel);
        splitDriveStep();
        return 0;
    }
    if (warpBuildUpStart == 0) return 0;

    if (platform::wrapSub(platform::millisecs(), warpBuildUpStart) < warpBuildUpTime) {
        shakeBuildUp = std::min(shakeBuildUp + kBuildUpShakeStep, kMaxBuildUpShake);
        const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
        if (driveIsFaulty()) warpBuildUpParticle::createwarpBuildUpParticle2(fx, fy, platform::toInt(x), platform::toInt(y));
        else warpBuildUpParticle::createwarpBuildUpParticle(fx, fy, platform::toInt(x), platform::toInt(y));
        pullSpaceShitTowardScreenCentre();
        return 0;
    }

    // The jump.
    warp = 1;
    warpBuildUpStart = warpBuildUpTime = 0;
    targetZoom = kSplitZoom;
    openSplitGate(platform::toInt(x), platform::toInt(y), "NONE");
    ++record.WarpedTimes;
    if (soundEffectsOn()) {
        platform::Mixer& mixer = platform::soundMixer();
        for (size_t i = 0; i < warpLoopChannels.size(); ++i) {
            warpLoopChannels[i] = recueSound(warpLoopChannels[i], warpLoopSounds[i], 1);
            mixer.resume(warpLoopChannels[i]);
        }
        warpChannels[1] = recueSound(warpChannels[1], warpSounds[1], 1);
        mixer.resume(warpChannels[1]);
        mixer.pause(warpChannels[0]);
    }
    return 0;
}

void playerControlled::splitDriveStep() {
    const double navigatorBonus = 0.5 * getMultiplier("warp");
    if (driveIsFaulty()) {
        setVelocityAlongHeading(warpSpeed * kFaultySpeedFactor + navigatorBonus);
        fuel -= kFaultyFuelPerStep;
        return;
    }
    const auto here = sys.lock();
    if (!here) return;  // nowhere to measure the gravity well from: the ship keeps its split velocity
    const double d = getDistance(x, y, here->x, here->y);
    const double furthestPlanet = here->furthestPlanetInAU;
    const double outerSystem = furthestPlanet + kOuterSystemMargin;
    distanceToFastSpeed = static_cast<float>(d / outerSystem);
    const double speed = warpSpeed + navigatorBonus;
    if (d > outerSystem) {
        if (goneToFastSpeed == 0) {
            createLightningBolts(playerView());
            goneToFastSpeed = 1;
        }
        setVelocityAlongHeading(speed * warpSpeedup);
        warpSpeedup = std::min(warpSpeedup + kOuterSpeedupStep, kOuterSpeedupCap + static_cast<float>(navigatorBonus));
        if (soundEffectsOn())
            for (const platform::ChannelId channel : warpLoopChannels) platform::soundMixer().resume(channel);
        if (platform::Rand(1, 200) == 1) {
            const auto s = static_cast<float>(platform::Rand(1, 2));
            startScreenShake(s, s, platform::Rand(100, 120));
        }
    } else {
        // A system without planets has no well to climb out of: the ship runs at full inner speed.
        const double depth = furthestPlanet > 0 ? d / furthestPlanet : 1.0;
        setVelocityAlongHeading(speed * (0.8 + 0.2 * depth));
        goneToFastSpeed = 0;
    }
}

int32_t playerControlled::warpOFF() {
    goneToFastSpeed = 0;
    warpBuildUpStart = warpBuildUpTime = 0;
    shakeBuildUp = 0;
    targetZoom = kFlightZoom;
    if (warp != 0) {
        for (int32_t i = 0; i < kDropOutParticles; ++i)
            warpBuildUpParticle::createwarpBuildUpParticleStop(static_cast<float>(x), static_cast<float>(y),
                                                               platform::toInt(x), platform::toInt(y));
        setVelocityAlongHeading(hasUpgrade("basic split collapse accelerator") != 0 ? kCollapseAcceleratedDropOutSpeed
                                                                                     : kDropOutSpeed);
    }
    warp = 0;
    if (universe) universe->updateStars(1, playerView());
    platform::Mixer& mixer = platform::soundMixer();
    for (const platform::ChannelId channel : warpLoopChannels) mixer.pause(channel);
    mixer.pause(warpChannels[0]);
    tractorSpeedCheck = platform::millisecs();
    return 0;
}

}  // namespace game
