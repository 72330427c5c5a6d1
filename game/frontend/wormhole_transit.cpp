// The player's ship through a wormhole: the modal transit, its swirl, the move to the far end and the veil.
#include "game/frontend/wormhole_transit.h"

#include <algorithm>

#include "game/base/open_page.h"
#include "game/base/resources.h"
#include "game/base/settings.h"
#include "game/base/sound_helpers.h"
#include "game/frontend/cockpit.h"
#include "game/frontend/pages.h"
#include "game/ships/player_ship.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "game/universe/wormholes.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/sound.h"

namespace game {

namespace {

// Takes over the frame loop while the player's ship passes through a wormhole:
// carryThroughWormhole calls step and flips until step returns false. At first enter draws the
// swirl under a thickening white veil; then arrive moves the ship, once, and sets arrived_. From
// then on leave thins the white out, and its last call resets the page and target and loads the
// system. The way in is timed by the clock, the way out by counting frames.
constexpr int32_t kEntryMillis = 3500;
constexpr int32_t kSwirlFrames = 64;
constexpr double kExitSpeed = 23;

// A white rectangle over the whole screen at the current alpha.
void fillScreen() {
    platform::drawRect(0, 0, static_cast<float>(platform::graphicsWidth()),
                       static_cast<float>(platform::graphicsHeight()));
}

// Plays a cued sound again on its kept channel.
void playOn(platform::ChannelId& channel, const platform::SoundPtr& sound) {
    // The returned channel is stored back through the reference, so later pause and volume calls
    // reach the sound now playing.
    channel = recueSound(channel, sound, 1);
    platform::soundMixer().resume(channel);
}

// The modal transit, one frame per step: step() draws one frame and returns false once the transit is over.
class wormholeTransit {
public:
    wormholeTransit(int32_t destinationX, int32_t destinationY);
    bool step();

private:
    void enter();
    void arrive();
    bool leave();

    int32_t destinationX_ = 0, destinationY_ = 0;
    int32_t start_ = 0;
    // The swirl's opacity, its animation frame, the white over it on the way in, and the white
    // left on the way out, which starts full.
    float alpha_ = 0, frame_ = 0, veil_ = 0, fade_ = 1;
    float rot_ = 0;
    bool arrived_ = false;
    bool warned_ = false;  // the warning sound was played
};

}  // namespace

void carryThroughWormhole(int32_t destinationX, int32_t destinationY) {
    // The transit's methods use yourShip without testing it, so they rely on this check.
    if (!yourShip) return;
    yourShip->warpOFF();
    wormholeTransit transit(destinationX, destinationY);
    for (;;) {
        platform::endProgramIfAsked();
        // Leaves before the flip, so the cleared picture of the closing step is not shown.
        if (!transit.step()) break;
        platform::sleepMillisecs(1);
        platform::flip(-1);
    }
}

wormholeTransit::wormholeTransit(int32_t destinationX, int32_t destinationY)
    : destinationX_(destinationX),
      destinationY_(destinationY),
      start_(platform::millisecs()),
      rot_(static_cast<float>(platform::Rnd(0, 360))) {
    // With sound effects off warned_ stays false, and arrive then leaves the warning channel
    // alone.
    if (!soundEffectsOn()) return;
    playOn(warpLoopChannels[1], warpLoopSounds[1]);
    playOn(warningChannel, warningSound);
    warned_ = true;
}

bool wormholeTransit::step() {
    if (arrived_) return leave();
    if (platform::wrapSub(platform::millisecs(), start_) > kEntryMillis) arrive();
    else enter();
    return true;
}

void wormholeTransit::enter() {
    platform::cls();
    platform::setAlpha(alpha_);
    platform::setColor(255, 255, 255);
    platform::setRotation(rot_);
    platform::setScale(120, 120);
    platform::drawImage(warpImage, static_cast<float>(platform::graphicsWidth() / 2),
                        static_cast<float>(platform::graphicsHeight() / 2), platform::toInt(frame_));
    platform::setScale(1, 1);
    alpha_ = std::min(alpha_ + 0.03f, 1.0f);
    frame_ += 1;
    // Keeps the frame index within 0 to 63.
    if (frame_ >= kSwirlFrames) frame_ = 0;
    veil_ += 0.0034f;
    platform::setAlpha(veil_);
    // The veil must cover the screen squarely, so the swirl's rotation is undone before it is
    // drawn.
    platform::setRotation(0);
    fillScreen();
}

void wormholeTransit::arrive() {
    if (warned_) platform::soundMixer().pause(warningChannel);
    platform::setRotation(0);
    platform::setScale(1, 1);
    platform::setAlpha(1);
    platform::setColor(255, 255, 255);
    // Full white hides the jump to the far end, and leave starts fading from the same full white.
    fillScreen();

    yourShip->positionShip(destinationX_, destinationY_, 1);
    yourShip->angle = platform::Rnd(0, 360);
    // The ship comes out moving the way it faces: at angle 90, vx is about 0 and vy 23.
    yourShip->vx = platform::cosDeg(yourShip->angle) * kExitSpeed;
    yourShip->vy = platform::sinDeg(yourShip->angle) * kExitSpeed;
    arrived_ = true;
}

bool wormholeTransit::leave() {
    platform::cls();
    // Falling by 0.0012 a frame from 1, fade_ drops below 0 after about 834 frames, and the next
    // call closes the transit.
    if (!(fade_ >= 0)) {
        if (soundEffectsOn()) playOn(warpChannels[1], warpSounds[1]);
        yourShip->targetObject(nullptr, 0);
        activeScreen = kNoPage;
        platform::setAlpha(1);
        platform::setScale(1, 1);
        platform::soundMixer().pause(warpLoopChannels[1]);
        // Read after arrive has positioned the ship; if sys no longer points to a system, nothing
        // is loaded.
        if (const auto arrivedIn = yourShip->sys.lock()) arrivedIn->loadSystem();
        lastWormholeTransit = platform::millisecs();
        return false;
    }
    universe->updateCloseStars(1.0f, playerView());
    fade_ -= 0.0012f;
    platform::setAlpha(fade_);
    platform::setColor(255, 255, 255);
    fillScreen();
    // On about one frame in 240 the HUD and open page flicker through the white, so roughly three
    // or four times per exit. Alpha blending is restored for the next veil.
    if (platform::Rand(1, 240) == 1) {
        platform::setAlpha(1);
        platform::setBlend(platform::kLightBlend);
        drawHud();
        drawActiveScreen();
        platform::setBlend(platform::kAlphaBlend);
    }
    if (soundEffectsOn()) platform::soundMixer().setVolume(warpLoopChannels[1], fade_);
    return true;
}

}  // namespace game
