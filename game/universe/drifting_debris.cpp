// Drifting debris: making, placing, moving, drawing and pushing the pieces.
#include "game/universe/drifting_debris.h"

#include "game/base/collision_layers.h"
#include "game/base/diagnostics.h"
#include "game/base/geometry.h"
#include "game/universe/junk.h"
#include "platform/collision.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

namespace {

// Keeps a fixed pool of junk pieces moving in screen coordinates, recycling them instead of
// creating and destroying them. Each update moves a piece by its push velocity and the screen's
// scroll, decides whether it is within the margin, and then either draws it or hands it to
// replaceShit. The pieces' onScreen flags, summed by countSpaceShitOnScreen, are weighed against
// spaceShitLimit there. That limit starts at 0, so no piece is shown until setSpaceShitVisible
// raises it.
constexpr int32_t kPieceCount = 22;
constexpr double kFarFromStations = 15240;  // units: beyond this a piece that left is not brought back

}  // namespace

void spaceShit::push(float angle, float force) {
    vx += static_cast<float>(platform::cosDeg(angle) * force);
    vy += static_cast<float>(platform::sinDeg(angle) * force);
}

void spaceShit::setup() {
    // One piece in six does not turn at all; a tenth of the others, one in twelve overall, become
    // fast spinners.
    if (platform::Rand(0, 5) == 0) turn = 0;
    else if (platform::Rand(1, 20) >= 19) turn = static_cast<float>(platform::Rnd(4, 12));  // a fast spinner
    else turn = static_cast<float>(platform::Rnd(0.002, 0.04));
    const double a = platform::Rnd(0, 360);
    // On a 1024 by 768 screen the margin reaches 1162 pixels sideways and 1034 up and down from
    // the centre, so a piece placed 975 away already counts as on screen there.
    x = static_cast<float>(platform::graphicsWidth() / 2 + platform::cosDeg(a) * delta * 1.5);
    y = static_cast<float>(platform::graphicsHeight() / 2 + platform::sinDeg(a) * delta * 1.5);
    ang = static_cast<float>(platform::Rnd(0, 360));
    index = platform::Rand(0, 14);
    depth = static_cast<float>(platform::Rnd(0.996, 1.002));
}

void spaceShit::replaceShit(const PlayerView& player) {
    // The visible flag is left as it was, so a shown piece that scrolls back into range is drawn
    // again.
    if (player.present && player.nearestStationDistance > kFarFromStations) return;
    // The calling piece is off screen, so it is not in the count itself. A piece placed here is
    // counted from its next update on, because setup does not touch onScreen.
    if (countSpaceShitOnScreen() < spaceShitLimit && platform::Rand(1, 4) == 1) {
        setup();
        visible = 1;
    } else {
        visible = 0;
    }
}

void spaceShit::update(const PlayerView& player) {
    x += vx;
    y += vy;
    // The push dies away to about half in 12 frames. As the move comes before the damping, a push
    // of 1 pixel per frame carries a piece about 18 pixels in all.
    vx *= 0.945f;
    vy *= 0.945f;
    x += static_cast<float>(scrollVX * (depth * zoom));
    y += static_cast<float>(scrollVY * (depth * zoom));
    ang += turn;
    const auto margin = static_cast<float>(delta);
    onScreen = -margin < x && x < static_cast<float>(platform::graphicsWidth()) + margin && -margin < y &&
                       y < static_cast<float>(platform::graphicsHeight()) + margin
                   ? 1
                   : 0;
    if (onScreen == 0) {
        replaceShit(player);
        return;
    }
    // A hidden piece has still moved and still counts as on screen; it gets its next chance to
    // show after leaving the margin.
    if (visible == 0 || player.warp) return;
    const auto scale = static_cast<float>(zoom);
    platform::setScale(scale, scale);
    platform::setRotation(ang);
    platform::drawImage(junkAnimImage, x, y, index);
    // Done before rotation and scale are put back, so the collision write runs under the same
    // drawing state as the picture.
    platform::collideWrite(junkAnimImage, static_cast<float>(platform::toInt(x)),
                           static_cast<float>(platform::toInt(y)), index, kShipCollisionLayer, shared_from_this());
    platform::setRotation(0);
    platform::setScale(1, 1);
}

void createSpaceShit() {
    for (int32_t i = 0; i < kPieceCount; ++i) {
        auto piece = std::make_shared<spaceShit>();
        piece->setup();
        spaceShitList.add(piece);
    }
    spaceShitLimit = 0;
    debugLog("spaceshit has been created");
}

void updateAllSpaceShit(const PlayerView& player) {
    for (const auto& piece : spaceShitList) piece->update(player);
}

void setSpaceShitVisible(int32_t count) { spaceShitLimit = count; }

int32_t countSpaceShitOnScreen() {
    int32_t count = 0;
    for (const auto& piece : spaceShitList) count += piece->onScreen;
    return count;
}

void pullSpaceShitTowardScreenCentre() {
    const auto cx = static_cast<float>(platform::graphicsWidth() / 2);
    const auto cy = static_cast<float>(platform::graphicsHeight() / 2);
    for (const auto& piece : spaceShitList) {
        const auto toward = static_cast<float>(platform::toInt(getAngle(cx, cy, piece->x, piece->y) - 270));
        const double d = getDistance(cx, cy, piece->x, piece->y);
        // The force changes sign at 225 pixels: at 100 it is 0.05, at 725 it is -0.2, which pushes
        // the piece the opposite way along the same line.
        piece->push(toward, static_cast<float>((0.45 - 0.002 * d) * 0.2));
    }
}

}  // namespace game
