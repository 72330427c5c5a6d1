// Frame animations, animated explosions and split gates: creation, the per-frame update and drawing.
#include "game/universe/explosions.h"

#include <cmath>

#include "game/base/draw_helpers.h"
#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/universe/body.h"
#include "game/universe/particles.h"
#include "platform/creation_order_arena.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

// Plays image strips for two kinds of effect that live in these lists. An effect is created with
// its own animation, appended to its list, and reports through the result of update whether it is
// still alive; updateAllExplosions sweeps out the explosions that return false. Both kinds give
// their animation no parent list, so an explosion learns of its end from the animation's loops,
// and a gate from its own life. Positions are galaxy coordinates, turned into screen pixels again
// at each drawing so that effects stay in place while the view moves.
platform::ObjectList<explosion> explosionList;
platform::ObjectList<hyperSpaceGate> hyperSpaceGateList;

namespace {

constexpr double kGateFullGrowth = 3.6;

}  // namespace

// ---- Animations ----

void animation::setExtra(float scale, float rotation) {
    sx = scale;
    angle = rotation;
}

void animation::setAnimation(platform::ObjectList<animation>* owner, platform::ImagePtr strip, int32_t frames,
                             float framesPerUpdate, int32_t startFrame, int32_t cycles) {
    parent = owner;
    image = std::move(strip);
    maxFrame = frames;
    speed = framesPerUpdate;
    frame = static_cast<float>(startFrame);
    loops = cycles;
    // Overwrites scale and rotation, so a caller wanting its own values must call setExtra after
    // setAnimation, as both creators here do.
    setExtra(1, 0);
}

void animation::Draw(int32_t x, int32_t y, float scale) {
    const KeepDrawState kept;
    platform::setRotation(angle);
    const auto s = static_cast<float>(sx * scale * zoom);
    platform::setScale(s, s);
    platform::drawImage(image, static_cast<float>(x), static_cast<float>(y), platform::toInt(std::floor(frame)));
}

void animation::update() {
    frame += speed;
    // A cycle ends on reaching the last frame; an animation faster than a frame per update cannot step over it.
    if (platform::toInt(frame) >= maxFrame) {
        // Later cycles begin at frame 0, whatever startFrame was, and the fraction past the end is
        // dropped.
        frame = 0;
        --loops;
        // A count of 1 ends after one cycle, while -1 goes to -2 and on away from 0, which is what
        // makes a negative count endless. The removal comes last because the list may hold the
        // last reference to this animation.
        if (loops == 0) getRidOfYourself();
    }
}

void animation::getRidOfYourself() {
    if (parent) parent->remove(this);
}

// ---- Explosions ----

std::shared_ptr<explosion> explosion::create(float x, float y) {
    // An explosion and its animation lie side by side, after the explosions made before them: the pass walks
    // them in that order.
    auto& arena = platform::arenaOf<explosion>();
    auto e = platform::makeInArena<explosion>(arena);
    e->x = x;
    e->y = y;
    e->anim = platform::makeInArena<animation>(arena);
    // Nine frames at 0.26 to 0.4 per update play for roughly 23 to 35 updates.
    e->anim->setAnimation(nullptr, explosionImages[0], 9, static_cast<float>(platform::Rnd(0.26, 0.4)), 0, 1);
    const auto angle = static_cast<float>(platform::Rnd(0, 360));
    const auto size = static_cast<float>(platform::Rnd(0.9, 1.5));
    e->anim->setExtra(size, angle);
    explosionList.add(e);
    return e;
}

bool explosion::update() {
    // The animation reaches loops 0 during one update and is still drawn in it; the explosion
    // leaves on the following one.
    if (!anim || anim->loops == 0) {
        anim.reset();
        return false;
    }
    const ScreenPoint at = toScreenPixel(x, y);
    anim->update();
    platform::setBlend(platform::kLightBlend);
    anim->Draw(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), sx);
    platform::setBlend(platform::kAlphaBlend);
    // Multiplies with the animation's own random scale: after 30 updates this factor is 1.075.
    sx += 0.0025f;
    return true;
}

void updateAllExplosions() {
    explosionList.sweep([](explosion& e) { return e.update(); });
}

// ---- Split gates ----

std::shared_ptr<hyperSpaceGate> openHyperSpaceGate(int32_t x, int32_t y, const std::string& shipName) {
    auto gate = std::make_shared<hyperSpaceGate>();
    gate->s = shipName;
    for (int i = 0; i <= 360; i += 3)  // 121 times
        warpBuildUpParticle::createwarpBuildUpParticleStart(static_cast<float>(x), static_cast<float>(y), x, y);
    gate->x = static_cast<float>(x);
    gate->y = static_cast<float>(y);
    gate->life = static_cast<float>(platform::Rand(200, 500));
    // Kept as the starting value against which the closing gate's alpha is measured.
    gate->maxLife = platform::toInt(gate->life);
    gate->anim = std::make_shared<animation>();
    // One cycle of 64 frames at 0.2 lasts about 320 updates; the endless loop leaves the ending to
    // the gate's life.
    gate->anim->setAnimation(nullptr, warpImage, 64, 0.2f, 0, -1);
    const auto angle = static_cast<float>(platform::Rnd(0, 360));
    const auto size = static_cast<float>(platform::Rnd(2.2, 3.7));
    gate->anim->setExtra(size, angle);
    hyperSpaceGateList.add(gate);
    return gate;
}

bool hyperSpaceGate::update(const PlayerView& player) {
    // Counted before the cell test, so a gate nobody sees still expires. Its growth, in contrast,
    // advances only while the player is in its cell.
    life -= 1;
    const int32_t cellX = worldToMap(platform::toInt(x)), cellY = worldToMap(platform::toInt(y));
    if (player.present && player.gridx == cellX && player.gridy == cellY && anim) {
        // The swirl slows as life runs out: 100 degrees per update at life 200, 5 degrees at life
        // 10.
        anim->angle += life * 0.5f;
        anim->update();
        const ScreenPoint at = toScreenPixel(x, y);
        platform::setBlend(platform::kLightBlend);
        const auto scale = static_cast<float>(anim->sx * zoom * grow);
        if (goingup == 1) {
            platform::setAlpha(0.95f);
            anim->Draw(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), scale);
            grow += 0.02;
            if (grow > kGateFullGrowth) goingup = 0;
            if (grow > 1) {
                const auto flareScale = static_cast<float>(anim->sx * zoom * grow * 0.5);
                platform::setScale(flareScale, flareScale);
                platform::drawImage(flarePicture(3), at.x, at.y);
                platform::setScale(1, 1);
            }
        } else {
            // With 100 of 400 frames left the alpha is 0.225. A maxLife of 0 gives 0 instead of a
            // division by zero.
            platform::setAlpha(maxLife != 0 ? 0.9f / static_cast<float>(maxLife) * life : 0.0f);
            anim->Draw(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), scale);
            grow -= 0.05;
            // Ends a fully shrunken gate in this same update, through the test below, even if
            // frames of life are left.
            if (!(grow >= 0.01)) life = -1;
        }
        resetDrawing();
    }
    // A life of 0 still counts as alive: a gate that starts at 200 returns true 200 times and ends
    // on the 201st update, unless it closes first.
    if (life >= 0) return true;
    anim.reset();
    return false;
}

}  // namespace game
