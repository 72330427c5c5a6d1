// The supernova sequence: "initial" and "growing" swell the glare, "shrinking" collapses it with a shake,
// "pause" waits, "explode" starts the big shake and "explode2" blows the glare up until the system is destroyed.
#include "game/universe/supernova.h"

#include "game/base/screen_shake.h"
#include "game/base/camera.h"
#include "game/universe/body.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"

namespace game {

namespace {

constexpr double kFarAway = -100000000;  // where the camera looks while the sun blows up: empty space
constexpr int32_t kPauseMilliseconds = 2500;

// The sun's glare at the screen centre at scale `size`: its first two flares and the first again in the
// system's colour, then two of the universe's sun pictures, faint; all additive.
void drawGlare(const system& s, float size) {
    const auto cx = static_cast<float>(platform::graphicsWidth() / 2);
    const auto cy = static_cast<float>(platform::graphicsHeight() / 2);
    platform::setBlend(platform::kLightBlend);
    platform::setAlpha(1);
    platform::setScale(size, size);
    platform::setColor(s.r, s.g, s.b);
    if (s.sun1) {
        for (const std::size_t i : {1u, 2u, 1u}) platform::drawImage(flarePicture(s.sun1->flare[i]), cx, cy);
    }
    platform::setRotation(0);
    platform::setAlpha(0.3f);
    platform::drawImage(flarePicture(7), cx, cy);
    platform::setAlpha(0.13f);
    platform::drawImage(flarePicture(6), cx, cy);
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    platform::setScale(1, 1);
}

}  // namespace

int32_t updateSupernova(system& s, const PlayerView& player) {
    if (s.destructionTriggered == 0) {
        s.destroyedAmount1 = 1;
        s.destructoState = "initial";
        s.destructionTriggered = 1;
        globalX = kFarAway;
        globalY = kFarAway;
    }
    updateScreenShake(0);
    if (universe) {
        universe->update(player);
        universe->Draw(player);
    }
    drawGlare(s, s.destroyedAmount1);

    float& a = s.destroyedAmount1;
    if (s.destructoState == "initial") {
        a += 0.002f;
        if (a > 1.2f) s.destructoState = "growing";
    } else if (s.destructoState == "growing") {
        a += 0.005f;
        if (a > 1.6f) s.destructoState = "shrinking";
    } else if (s.destructoState == "shrinking") {
        a -= 0.08f;
        startScreenShake(a, a, 100);
        if (a < 0.02f) {
            s.destructoState = "pause";
            s.destructoStateStart = platform::millisecs();
        }
    } else if (s.destructoState == "pause") {
        if (platform::wrapSub(platform::millisecs(), s.destructoStateStart) > kPauseMilliseconds)
            s.destructoState = "explode";
    } else if (s.destructoState == "explode") {
        startScreenShake(40, 40, 4000);
        s.destructoState = "explode2";
    } else if (s.destructoState == "explode2") {
        a += 0.2f;
        if (a > 9) {
            s.destructionTriggered = 0;
            s.destroyed = 1;
            return 1;
        }
    }
    return 0;
}

}  // namespace game
