// Junk: loading its pictures, scattering piles and drawing the pieces.
#include "game/universe/junk.h"

#include "game/base/diagnostics.h"
#include "game/base/geometry.h"
#include "game/universe/asteroid_belt.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

// Loads the scrap pictures, scatters pieces from them and draws the ones near the player.
// loadJunkImages has to run before createJunkPile, since each piece keeps the picture it was given
// when made. A pile takes mostly frames of the shared strip and now and then a single picture, and
// junk::Create adds each piece to junkList. updateAllJunk then passes the player's view to every
// piece, which rejects itself by system, map cell and screen position in turn before drawing.
platform::ObjectList<junk> junkList;
std::vector<platform::ImagePtr> junkImages;
platform::ImagePtr junkAnimImage;

namespace {

constexpr const char* kJunkFolder = "data/images/junk/";
constexpr int32_t kAnimFrames = 15;

}  // namespace

void loadJunkImages() {
    debugLog("loading junk images...");
    const auto names = platform::listFolder(kJunkFolder);
    junkAnimImage = platform::loadAnimImage("data/images/anim.png", 32, 32, 0, kAnimFrames);
    if (junkAnimImage) junkAnimImage->midHandle();
    // Loading again replaces the pictures instead of adding them twice.
    junkImages.clear();
    for (const auto& name : names) {
        auto picture = platform::loadImage(kJunkFolder + name);
        // A file that does not load as a picture is skipped, so junkImages holds no null entries.
        if (!picture) continue;
        // The piece turns about a random point of it.
        const int32_t handleY = platform::Rand(0, picture->height());
        // Each random draw has its own statement: C++ does not fix the order in which call
        // arguments are evaluated, so drawing inside the call could swap the two values.
        const int32_t handleX = platform::Rand(0, picture->width());
        // The handle belongs to the shared picture, so the pieces using that picture all turn
        // about the same point.
        picture->setHandle(static_cast<float>(handleX), static_cast<float>(handleY));
        junkImages.push_back(picture);
    }
    debugLog("loaded junk...");
}

std::shared_ptr<junk> junk::Create(int32_t atX, int32_t atY, const std::shared_ptr<system>& in,
                                   platform::ImagePtr picture, int32_t frames) {
    auto piece = std::make_shared<junk>();
    piece->x = static_cast<float>(atX);
    piece->y = static_cast<float>(atY);
    piece->sys = in;
    piece->image = std::move(picture);
    // For the strip's 15 frames this gives 0 to 14. A single picture comes with frames 0, and a
    // resulting -1 is raised to 0 when drawing.
    piece->frame = platform::Rand(0, frames - 1);
    piece->sx = static_cast<float>(platform::Rnd(0.3, 1.2));
    piece->rotation = static_cast<float>(platform::Rnd(0, 360));
    piece->rot_speed = static_cast<float>(platform::Rnd(-0.06, 0.06));
    // Replaces the speed drawn above and costs one more random draw, for about one piece in nine.
    // Adding or removing a draw here shifts everything that follows from the same seed.
    if (piece->sx > 1.1f) piece->rot_speed = static_cast<float>(platform::Rnd(-0.01, 0.01));  // the biggest turn slowest
    junkList.add(piece);
    return piece;
}

void createJunkPile(int32_t atX, int32_t atY, int32_t spread, int32_t count) {
    // Looked up once for the centre, so the whole pile belongs to one system even where its pieces
    // spread out.
    const auto in = getClosestSystemToPoint(atX, atY);
    for (int32_t i = 0; i < count; ++i) {
        platform::ImagePtr picture = junkAnimImage;
        int32_t frames = kAnimFrames;
        if (platform::Rand(1, 25) == 1) {
            // A single picture; with none loaded the strip stands in (the draw is made all the same).
            const int32_t pick = platform::Rand(0, static_cast<int32_t>(junkImages.size()) - 1);
            // With no pictures loaded the size is 0, so this test fails for any pick and the list
            // is not indexed.
            if (pick >= 0 && pick < static_cast<int32_t>(junkImages.size())) {
                picture = junkImages[static_cast<std::size_t>(pick)];
                frames = 0;
            }
        }
        // Both axes are drawn independently, so the pile fills a square: with spread 1000 a corner
        // piece lies about 1414 from the centre.
        const int32_t jx = platform::toInt(atX + platform::Rnd(-spread, spread));
        const int32_t jy = platform::toInt(atY + platform::Rnd(-spread, spread));
        junk::Create(jx, jy, in, picture, frames);
    }
}

void junk::update(const PlayerView& player) {
    if (!player.present) return;
    const auto here = sys.lock();
    // The weak pointer comes back empty once the system is gone, and the piece is then skipped
    // like one from another system.
    if (!here || here != player.sys) return;
    gridx = worldToMap(platform::toInt(x));
    gridy = worldToMap(platform::toInt(y));
    if (getDistance(player.gridx, player.gridy, gridx, gridy) >= 3) return;
    const auto px = static_cast<float>(x * zoom - getScreenOriginX());
    const auto py = static_cast<float>(y * zoom - getScreenOriginY());
    if (isOnScreen(static_cast<float>(platform::toInt(px)), static_cast<float>(platform::toInt(py)), 200) == 0) return;
    platform::setAlpha(1);
    platform::setColor(255, 255, 255);
    platform::setRotation(rotation);
    const auto scale = static_cast<float>(sx * zoom);
    platform::setScale(scale, scale);
    platform::drawImage(image, px, py, frame < 0 ? 0 : frame);
    platform::setScale(1, 1);
    platform::setRotation(0);
    // Reached only after drawing, so a piece out of view keeps its rotation until it is seen
    // again.
    rotation += rot_speed;
}

void updateAllJunk(const PlayerView& player) {
    for (const auto& piece : junkList) piece->update(player);
}

}  // namespace game
