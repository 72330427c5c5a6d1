// The nebula position list, its file reader and writer, the distance updates and the editing aids.
#include "game/universe/nebula_positions.h"

#include "game/base/draw_helpers.h"
#include "game/base/geometry.h"
#include "game/base/input_sampling.h"
#include "game/base/text_helpers.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {

// Keeps a shared list of circles on the galaxy map, filled by the file reader and by mouse editing
// through the same factory. Each update pass measures the distance from the player to the entries
// that are due, and the last entry in the list then sorts them all nearest first. Code that takes
// the first entry therefore gets the nearest nebula as of the latest sort. Loading appends to
// whatever the list already holds.
platform::ObjectList<nebulaPosition> nebulaPositionList;

std::shared_ptr<nebulaPosition> nebulaPosition::createNebulaPosition(int32_t mapx, int32_t mapy, int32_t radius) {
    auto n = std::make_shared<nebulaPosition>();
    n->mapx = mapx;
    n->mapy = mapy;
    n->radius = static_cast<float>(radius);
    n->m2 = 40;
    // The random offset keeps nebulae loaded together from all falling due in the same frame.
    n->m = platform::wrapAdd(platform::millisecs(), platform::Rand(0, 40));
    nebulaPositionList.add(n);
    return n;
}

void nebulaPosition::loadNebulaPositions(const std::string& path) {
    auto in = platform::Stream::open(path, platform::OpenMode::Read);
    if (!in) throw GalaxyError("Cannot read the nebula positions file " + path);
    // A blank line still adds an entry, at 0, 0 with radius 0.
    while (!in->eof()) {
        const std::string line = in->readLine();
        // Fields 0, 1 and 2 of the line split at ","; a missing field reads as 0.
        const auto field = [&line](int32_t n) { return platform::textToInt(getStringField(line, ",", n)); };
        createNebulaPosition(field(0), field(1), field(2));
    }
}

bool nebulaPosition::saveNebulaPositions(const std::string& path) {
    return platform::writeFileAtomically(path, [](platform::Stream& out) {
        for (const auto& n : nebulaPositionList)
            out.writeLine(platform::intToText(n->mapx) + "," + platform::intToText(n->mapy) + "," +
                          platform::floatToText(n->radius));
        return true;
    });
}

void nebulaPosition::drawOnMap() {
    for (const auto& n : nebulaPositionList)
        drawCircle(static_cast<float>(n->mapx), static_cast<float>(n->mapy), n->radius);
}

void nebulaPosition::editNebulaWithMouse() {
    const int32_t mx = platform::mouseX(), my = platform::mouseY();
    if (!editedNebula) {
        // Shift counts only at the press; letting go of it during the drag does not end the
        // sizing.
        if (mouseHit1 != 0 && platform::keyDown(platform::key::kLeftShift))
            editedNebula = createNebulaPosition(mx, my, 0);
        return;
    }
    // Releasing the button drops only this pointer; the list still owns the nebula.
    if (platform::mouseDown(1)) editedNebula->radius = static_cast<float>(editedNebula->getDistanceFrom(mx, my));
    else editedNebula.reset();
}

void nebulaPosition::update(int32_t force, const PlayerView& player) {
    if (!player.present) return;
    // Cleared on every pass, even when no measurement is due, so that updateNebulas can afterwards
    // mark the nearest one alone.
    closest = 0;
    // The wrapping subtraction keeps the elapsed time right when the millisecond clock overflows.
    // The test is strict: with m2 at 40, an entry is due after 41 ms, not 40.
    if (platform::wrapSub(platform::millisecs(), m) > m2 || force != 0) {
        m = platform::millisecs();
        dis = static_cast<float>(getDistanceFrom(player.mapxx, player.mapyy));
        // The list is put in order once its last nebula has measured again.
        if (!nebulaPositionList.empty() && nebulaPositionList.last().get() == this)
            nebulaPositionList.sort([](const nebulaPosition& l, const nebulaPosition& r) { return l.dis < r.dis; });
    }
    alpha = easeValue(alpha, alpha2, 20, -1);
}

// The sort can only happen at the final index, after all other entries have had their turn, so
// reordering neither skips nor repeats one.
void nebulaPosition::updateAll(int32_t force, const PlayerView& player) {
    // By place, as the last nebula's update sorts the list under the loop.
    for (size_t i = 0; i < nebulaPositionList.size(); ++i) nebulaPositionList[i]->update(force, player);
}

int32_t nebulaPosition::getDistanceFrom(int32_t x, int32_t y) const {
    return platform::toInt(getDistance(mapx, mapy, x, y));
}

}  // namespace game
