// Nebulae: the cloud overlay, entering and leaving the nearest nebula, and the galaxy map's nebula grid.
#include "game/universe/nebulae.h"

#include "game/ui_kit/lamp_switches.h"
#include "game/base/diagnostics.h"
#include "game/base/draw_helpers.h"
#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/base/screen_shake.h"
#include "game/universe/body.h"
#include "game/universe/drifting_debris.h"
#include "game/universe/nebula_positions.h"
#include "game/universe/universe.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// Turns the player's distance from the nearest nebula into an eased strength and draws a fixed
// pool of drifting clouds at that strength. Each frame updateNebulas refreshes the distances,
// takes the head of the sorted list, sets the target and the entry state, then eases the strength
// and hands it to the clouds. setupNebulaClouds has to fill the pool first, or there is nothing to
// draw. The map grid is independent of this: it keeps a flag per cell and shows the matching parts
// of one picture.
constexpr int32_t kCloudCount = 30;
constexpr float kCentreIntensity = 0.7f;
constexpr int32_t kRevealTries = 362;

}  // namespace

// ---- The cloud overlay ----

std::shared_ptr<nebulaCloudEffect> nebulaCloudEffect::Create() {
    auto cloud = std::make_shared<nebulaCloudEffect>();
    cloud->z = platform::Rand(-4, 4);
    cloud->x = static_cast<float>(platform::Rnd(0, platform::graphicsWidth()));
    cloud->y = static_cast<float>(platform::Rnd(0, platform::graphicsHeight()));
    cloud->a = 0;
    cloud->sx = 12.8f;
    cloud->rd = platform::Rand(0, 1);
    cloud->depth = static_cast<float>(platform::Rnd(0.25, 0.5));
    cloud->ji = platform::Rand(0, 9);
    cloud->image = dustPicture(cloud->ji);  // element 0 holds no picture: such a cloud is not drawn
    cloud->angle = static_cast<float>(platform::Rnd(0, 360));
    // This branch replaces both picture and scale, so it also gives a picture to a cloud whose ji
    // came out as 0.
    if (platform::Rand(1, 5) == 1) {
        cloud->image = roidDebrisImages[static_cast<std::size_t>(platform::Rand(0, 2))];
        cloud->sx = static_cast<float>(platform::Rnd(12, 60));
    }
    // Has to follow the branch above, which may change the scale. A scale of 12.8 gives a margin
    // of about 10880 pixels, so a large cloud is well out of view before it wraps.
    cloud->mode_d = platform::toInt(850 * cloud->sx);
    return cloud;
}

void nebulaCloudEffect::setupNebulaClouds() {
    // Clearing first makes a repeated call replace the clouds instead of doubling them.
    nebulaCloudList.clear();
    for (int32_t i = 0; i < kCloudCount; ++i) nebulaCloudList.add(Create());
}

void nebulaCloudEffect::update() {
    vx = scrollVX;
    vy = scrollVY;
    drawx = x;
    drawy = y;
    x += vx * depth;
    y += vy * depth;
    captureToScreen();
    angle += rd == 1 ? 0.008f : -0.008f;
}

void nebulaCloudEffect::captureToScreen() {
    const int32_t margin = mode_d;
    const int32_t width = platform::graphicsWidth(), height = platform::graphicsHeight();
    const auto m = static_cast<float>(margin);
    // The extra 10 pixels stop a cloud from bouncing between edges. With a margin of 10880 on a
    // 1920 pixel wide screen, it leaves beyond 12810 and returns at -10880, still inside the left
    // limit of -10890.
    if (x > static_cast<float>(width + margin + 10)) {
        x = -m;
        y = static_cast<float>(platform::Rand(-margin, height + margin));
    }
    if (x < -static_cast<float>(margin + 10)) {
        x = static_cast<float>(width + margin);
        y = static_cast<float>(platform::Rand(-margin, height + margin));
    }
    // A y just drawn by a horizontal wrap lies within these limits, so it cannot set off a
    // vertical wrap in the same call.
    if (y > static_cast<float>(height + margin + 10)) {
        y = -m;
        x = static_cast<float>(platform::Rand(-margin, width + margin));
    }
    if (y < -static_cast<float>(margin + 10)) {
        y = static_cast<float>(height + margin);
        x = static_cast<float>(platform::Rand(-margin, width + margin));
    }
}

void nebulaCloudEffect::Draw() {
    if (!image) return;
    platform::setBlend(platform::kLightBlend);
    platform::setRotation(angle - 90);
    platform::setColor(r, g, b);
    platform::setScale(sx, sx);
    platform::setAlpha(static_cast<float>(a));
    platform::drawImage(image, x, y);
    platform::setBlend(platform::kAlphaBlend);
    // The second layer is smaller and a quarter turn away from the first, so the two copies of the
    // picture do not line up. Only the first layer's alpha follows a.
    platform::setRotation(angle - 180);
    platform::setScale(0.7f * sx, 0.7f * sx);
    platform::setAlpha(0.3f);
    platform::drawImage(image, x, y);
    platform::setAlpha(1);
    platform::setScale(1, 1);
    platform::setRotation(0);
}

void nebulaCloudEffect::handleHowNebulaIsSeen(float alpha) {
    // Returning before the loop also stops the movement: unseen clouds stay where they are and
    // carry on from there.
    if (alpha < 0.001f) return;
    for (const auto& cloud : nebulaCloudList) {
        cloud->a = alpha;
        cloud->update();
        cloud->Draw();
    }
}

// ---- Entering and leaving ----

void updateNebulas(int32_t force, const PlayerView& player) {
    if (!player.present) return;
    nebulaPosition::updateAll(force, player);
    if (nebulaPositionList.empty()) return;
    // Relies on updateAll having run just before, since that is what keeps the nearest nebula at
    // the front.
    nearestNebula = nebulaPositionList.first();
    nebulaPosition& nearest = *nearestNebula;
    if (nearest.dis < nearest.radius) {
        // Rises linearly from 0 at the edge to 0.7 at the centre: radius 100 and distance 25 give
        // 75 * 0.007 = 0.525. The strict test above keeps a nebula of radius 0 from reaching this
        // division.
        nebulaTargetIntensity = (nearest.radius - nearest.dis) * (kCentreIntensity / nearest.radius);
        nearest.closest = 1;
        // Reads the previous frame's state, so it must come before the assignment below; otherwise
        // the entry shake would never start.
        if (playerInNebula == 0) {  // just entered
            setSpaceShitVisible(0);
            startScreenShake(4, 4, 200);
        }
        playerInNebula = 1;
        enableNebulaProximityLight(1);
    } else {
        nebulaTargetIntensity = 0;
        playerInNebula = 0;
        enableNebulaProximityLight(0);
    }
    // Runs outside a nebula too, so the overlay fades out after leaving instead of vanishing at
    // once.
    nebulaIntensity = easeValue(nebulaIntensity, nebulaTargetIntensity, 86, -1);
    nebulaCloudEffect::handleHowNebulaIsSeen(nebulaIntensity);
}

// ---- The map grid ----

void nebulaGrid1::setImage(platform::ImagePtr picture) {
    // Integer division drops the remainder: a picture 410 pixels wide gives cells of 20 and leaves
    // 10 pixels unused. The sizes are read before the picture is moved away.
    vx = picture ? picture->width() / kCells : 0;
    vy = picture ? picture->height() / kCells : 0;
    image = std::move(picture);
}

void nebulaGrid1::showAll() {
    for (auto& column : grid) column.fill(1);
}

void nebulaGrid1::clear() {
    for (auto& column : grid) column.fill(0);
}

void nebulaGrid1::showNewRandomPiece() {
    // The bound ends the search on a full grid. With one hidden cell among the 400, all the tries
    // together find it about 60 percent of the time.
    for (int32_t attempt = 0; attempt < kRevealTries; ++attempt) {
        const auto i = static_cast<std::size_t>(platform::Rand(0, kCells - 1));
        const auto j = static_cast<std::size_t>(platform::Rand(0, kCells - 1));
        if (grid[i][j] == 0) {
            grid[i][j] = 1;
            return;
        }
    }
}

void nebulaGrid1::testRandom() {
    for (auto& column : grid)
        for (int32_t& cell : column) cell = platform::Rand(1, 6) == 1 ? 1 : 0;
}

void nebulaGrid1::highlightPlayersCurrentGrid(int32_t a, int32_t b, int32_t x, int32_t y) {
    if (vx <= 0 || vy <= 0) return;
    // With a at 29 and cells 20 wide, x = 75 gives 46 / 20 = column 2. The result is not clamped;
    // past the right or bottom edge it matches no cell in drawGrid, so none is highlighted.
    hix = (x - a) / vx;
    hiy = (y - b) / vy;
    debugLog("nebula grid cell " + platform::intToText(hix) + ", " + platform::intToText(hiy));
}

int32_t nebulaGrid1::countPartsFoundPercentage() const {
    int32_t found = 0;
    for (const auto& column : grid)
        for (const int32_t cell : column) found += cell != 0 ? 1 : 0;
    // 400 cells at a quarter each make 100; 37 revealed cells come to 9.25 and are reported as 9.
    return platform::toInt(found * 0.25);
}

void nebulaGrid1::drawGrid() const {
    const int32_t top = platform::graphicsHeight() / 2 - 198;
    const auto w = static_cast<float>(vx), h = static_cast<float>(vy);
    for (int32_t i = 0; i < kCells; ++i) {
        for (int32_t j = 0; j < kCells; ++j) {
            if (grid[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] == 0) continue;
            const auto cx = static_cast<float>(29 + i * vx), cy = static_cast<float>(top + j * vy);
            // The colour stays set for the fill, the outline and the picture part, so the
            // highlighted cell is green throughout.
            if (i == hix && j == hiy) platform::setColor(0, 255, 0);
            else platform::setColor(255, 255, 255);
            platform::setAlpha(0.07f);
            platform::drawRect(cx, cy, w, h);
            platform::setAlpha(0.1f);
            drawRectOutline(cx, cy, w, h, 1);
            platform::setAlpha(0.7f);
            platform::setBlend(platform::kLightBlend);
            platform::drawSubImageRect(image, cx, cy, w, h, static_cast<float>(i * vx), static_cast<float>(j * vy),
                                       w, h);
        }
    }
    platform::setAlpha(1);
}

}  // namespace game
