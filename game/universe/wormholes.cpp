// Wormholes: the four holes and the start-up comets, the entry test, the drawing and the modal transit.
#include "game/universe/wormholes.h"

#include <algorithm>
#include <array>

#include "game/frontend/cockpit.h"
#include "game/frontend/pages.h"
#include "game/base/diagnostics.h"
#include "game/base/draw_helpers.h"
#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/base/settings.h"
#include "game/base/sound_helpers.h"
#include "game/ships/player_ship.h"
#include "game/universe/particles.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/sound.h"

namespace game {

namespace {

struct HoleRow {
    int32_t x, y, toX, toY;
};
// 1 and 2 lead to each other, as do 3 and 4; the ways back land beside the hole.
constexpr std::array<HoleRow, 4> kHoles = {{
    {-8986480, -8091139, 7625335, 4002527},
    {7625335, 4002527, -8983127, -8086157},
    {7609715, 4041574, 3232870, -9291691},
    {3232870, -9291691, 7610265, 4042124},
}};

struct CometRow {
    const char* system;
    int32_t distanceFromSun;
};
constexpr std::array<CometRow, 7> kComets = {{
    {"tibefa", 27600},
    {"kp-fq1", 73200},
    {"ackarce", 48000},
    {"waessda", 26400},
    {"waessda", 20400},
    {"waessda", 39600},
    {"leesti", 14400},
}};

constexpr int32_t kEntryMillis = 3500;
constexpr int32_t kTransitPause = 7000;  // ms after a transit before a hole takes the ship again
constexpr int32_t kSwirlFrames = 64;
constexpr double kExitSpeed = 23;

// A white rectangle over the whole screen at the current alpha.
void fillScreen() {
    platform::drawRect(0, 0, static_cast<float>(platform::graphicsWidth()),
                       static_cast<float>(platform::graphicsHeight()));
}

// Plays a cued sound again on its kept channel.
void playOn(platform::ChannelId& channel, const platform::SoundPtr& sound) {
    channel = recueSound(channel, sound, 1);
    platform::soundMixer().resume(channel);
}

}  // namespace

int createWormholes() {
    for (const HoleRow& row : kHoles) {
        auto hole = std::make_shared<wormHole>();
        hole->x = row.x;
        hole->y = row.y;
        hole->angle = platform::Rnd(0, 360);
        hole->destinationX = row.toX;
        hole->destinationY = row.toY;
        hole->sx = 2;
        universe->addBody(hole);
    }
    for (const CometRow& row : kComets) {
        auto c = std::make_shared<comet>();
        c->angle = platform::Rnd(0, 360);
        c->distanceFromSun = row.distanceFromSun;
        c->sys = getSystemFromName(row.system);
        universe->addBody(c);
    }
    debugLog("Created wormholes...");
    return 0;
}

void wormHole::update(const PlayerView& player) {
    body::update(player);
    if (!yourShip || getDistance(gridX, gridY, yourShip->gridx, yourShip->gridy) >= 4) return;
    const int32_t d = platform::toInt(getDistance(x, y, yourShip->x, yourShip->y));
    if (d >= 50) return;
    if (lastWormholeTransit != 0 && platform::wrapSub(platform::millisecs(), lastWormholeTransit) <= kTransitPause) return;
    yourShip->warpOFF();
    transportYou();
}

void wormHole::Draw(float, float, const PlayerView&) {
    const KeepDrawState kept;
    angle += 30;
    const float scaleX = static_cast<float>(0.8 * zoom), scaleY = static_cast<float>(0.86 * zoom);
    platform::setBlend(platform::kAlphaBlend);
    platform::setRotation(static_cast<float>(angle - 90));
    platform::setColor(255, 255, 255);
    platform::setScale(scaleX, scaleY);
    platform::setAlpha(0.8f);
    platform::drawImage(wormholeImages[0], drawX, drawY);
    platform::setAlpha(1);
    platform::setRotation(static_cast<float>(-angle - 90));
    platform::setBlend(platform::kLightBlend);
    platform::drawImage(wormholeImages[0], drawX, drawY);

    const auto glow = [this](float alpha, float scale, int32_t flare) {
        platform::setAlpha(alpha);
        platform::setScale(sx * scale, sx * scale);
        platform::drawImage(flarePicture(flare), drawX, drawY);
    };
    glow(0.3f, 5.5f, 4);
    platform::setRotation(static_cast<float>(-angle));
    glow(0.2f, 1.3f, 5);
    platform::setRotation(0);
    glow(0.8f, 7.3f, 3);
    glow(0.4f, 12.3f, 5);
    platform::setBlend(platform::kAlphaBlend);
    platform::setAlpha(1);
    platform::setScale(1, 1);
}

void wormHole::transportYou() {
    wormholeTransit transit(*this);
    for (;;) {
        platform::endProgramIfAsked();
        if (!transit.step()) break;
        platform::sleepMillisecs(1);
        platform::flip(-1);
    }
}

wormholeTransit::wormholeTransit(const wormHole& from)
    : hole_(from), start_(platform::millisecs()), rot_(static_cast<float>(platform::Rnd(0, 360))) {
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
    if (frame_ >= kSwirlFrames) frame_ = 0;
    veil_ += 0.0034f;
    platform::setAlpha(veil_);
    platform::setRotation(0);
    fillScreen();
}

void wormholeTransit::arrive() {
    if (warned_) platform::soundMixer().pause(warningChannel);
    platform::setRotation(0);
    platform::setScale(1, 1);
    platform::setAlpha(1);
    platform::setColor(255, 255, 255);
    fillScreen();

    yourShip->positionShip(hole_.destinationX, hole_.destinationY, 1);
    yourShip->angle = platform::Rnd(0, 360);
    yourShip->vx = platform::cosDeg(yourShip->angle) * kExitSpeed;
    yourShip->vy = platform::sinDeg(yourShip->angle) * kExitSpeed;
    arrived_ = true;
}

bool wormholeTransit::leave() {
    platform::cls();
    if (!(fade_ >= 0)) {
        if (soundEffectsOn()) playOn(warpChannels[1], warpSounds[1]);
        yourShip->targetObject(nullptr, 0);
        activeScreen = kNoPage;
        platform::setAlpha(1);
        platform::setScale(1, 1);
        platform::soundMixer().pause(warpLoopChannels[1]);
        if (const auto arrivedIn = yourShip->sys.lock()) arrivedIn->loadSystem();
        lastWormholeTransit = platform::millisecs();
        return false;
    }
    universe->updateCloseStars(1.0f, playerView());
    fade_ -= 0.0012f;
    platform::setAlpha(fade_);
    platform::setColor(255, 255, 255);
    fillScreen();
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
