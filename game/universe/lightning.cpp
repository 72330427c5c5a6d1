// Lightning flashes: starting them (with their shake, thunder and storms), drawing and fading them; and the
// storms' bolts growing fork after fork.
#include "game/universe/lightning.h"

#include <algorithm>

#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/base/screen_shake.h"
#include "game/base/settings.h"
#include "game/base/sound_helpers.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

using platform::Rand;
using platform::Rnd;

namespace {

// Runs two linked effects: white flashes over the whole screen, and storms whose bolts grow in the
// galaxy. createLightningBolts starts a flash with shake and thunder and, about half the time when
// the player is present, a storm near the ship. updateLightning advances both once per call,
// storms first, so the flashes cover them. A storm gets its timetable in start; update compares it
// with the clock and calls spout for each entry that falls due, while draw fades the forks one by
// one.
constexpr std::size_t kMostFlashes = 4;

// A storm striking within 330 units of the player's ship on each axis.
void strikeNearThePlayer(const PlayerView& player) {
    const double x = player.x + Rnd(-330, 330);
    const double y = player.y + Rnd(-330, 330);
    // The number counts bursts, not lines: a storm has its first fork plus this many calls of
    // spout, and each call adds one to six lines.
    int32_t forks = Rand(7, 12);
    if (Rand(1, 20) == 1) forks = Rand(12, 17);
    lightningStorm::create(platform::toInt(x), platform::toInt(y), static_cast<float>(Rnd(0, 360)), forks, 8, 46);
}

}  // namespace

platform::ObjectList<lightningStorm> lightningStormList;

// ---- Storms ----

lightningStorm_fork::lightningStorm_fork() : life(Rand(12, 14)) {}

void lightningStorm_fork::draw() {
    // Forks are stored in galaxy coordinates and converted at every drawing, so a bolt stays in
    // place as the view moves.
    const auto sx1 = static_cast<float>(platform::toInt(x1 * zoom - getScreenOriginX()));
    const auto sy1 = static_cast<float>(platform::toInt(y1 * zoom - getScreenOriginY()));
    const auto sx2 = static_cast<float>(platform::toInt(x2 * zoom - getScreenOriginX()));
    const auto sy2 = static_cast<float>(platform::toInt(y2 * zoom - getScreenOriginY()));
    // Life drops at the end of each drawing, so a fork starting at 12 is drawn 13 times before its
    // alpha first falls.
    if (life < 0) a -= 0.038f;
    platform::setColor(r, g, b);
    // No alpha is set for this line: a storm's second fork, for instance, draws it with the alpha
    // the first fork ended on.
    platform::setLineWidth(5);
    platform::drawLine(sx1, sy1, sx2, sy2);
    platform::setLineWidth(3);
    platform::setAlpha(0.3f * a);
    platform::drawLine(sx1, sy1, sx2, sy2);
    platform::setLineWidth(1);
    platform::setAlpha(a);
    platform::drawLine(sx1, sy1, sx2, sy2);
    platform::setColor(255, 255, 255);
    --life;
}

std::shared_ptr<lightningStorm> lightningStorm::create(int32_t x, int32_t y, float angle, int32_t forks,
                                                       float delta1, float delta2) {
    auto storm = std::make_shared<lightningStorm>();
    storm->start(angle, forks, x, y, delta1, delta2);
    // From here the list keeps the storm alive; the caller receives nullptr and no handle to it.
    lightningStormList.add(storm);
    return nullptr;
}

void lightningStorm::start(float heading, int32_t forkCount, int32_t x, int32_t y, float d1, float d2) {
    angle = heading;
    numberOfForks = forkCount;
    startx = static_cast<float>(x);
    starty = static_cast<float>(y);
    delta1 = d1;
    delta2 = d2;
    int32_t t = Rand(10, 25);
    // Entry 0 stays unused and bursts take entries 1 to forkCount. A negative count is treated as
    // 0, leaving just entry 0, which over relies on when it starts one past the beginning.
    const auto slots = static_cast<std::size_t>(std::max(forkCount, 0)) + 1;
    times.assign(slots, 0);
    done.assign(slots, 0);
    for (std::size_t i = 1; i < slots; ++i) {
        // Times are milliseconds after begin and always rise. The first burst is due after 20 to
        // 51, and the last of twelve after 130 to 337.
        t += Rand(10, 26);
        times[i] = t;
    }
    begin = platform::millisecs();
    auto first = std::make_shared<lightningStorm_fork>();
    first->x1 = platform::toInt(startx);
    first->y1 = platform::toInt(starty);
    const double a = angle + Rnd(-20, 20);
    // The length is drawn separately for x and y, so the fork's real direction strays from the
    // angle as well.
    first->x2 = platform::toInt(first->x1 + platform::cosDeg(a) * Rnd(d1, d2));
    first->y2 = platform::toInt(first->y1 + platform::sinDeg(a) * Rnd(d1, d2));
    forks.push_back(first);
}

void lightningStorm::update() {
    for (std::size_t i = 1; i < times.size(); ++i) {
        // wrapSub keeps the elapsed time right when the millisecond clock wraps round. After a
        // slow frame several entries can fall due at once, and they then fire in order within this
        // one pass.
        if (platform::wrapSub(platform::millisecs(), begin) > times[i] && done[i] == 0) {
            done[i] = 1;
            spout();
        }
    }
}

void lightningStorm::spout() {
    if (forks.empty()) return;
    // Copied before the loop appends to forks, so all lines of a burst fan out from the same end
    // point. The next burst continues from the last line added.
    const lightningStorm_fork from = *forks.back();
    int32_t burst = 1;
    if (Rand(1, 3) == 1) burst = 3;
    // Overrides the choice above when it hits, so one burst in fifteen has 3 to 6 lines whichever
    // way the first test went.
    if (Rand(1, 15) == 1) burst = Rand(3, 6);
    for (int32_t i = 0; i < burst; ++i) {
        auto fork = std::make_shared<lightningStorm_fork>();
        fork->x1 = from.x2;
        fork->y1 = from.y2;
        angle += static_cast<float>(Rnd(-12, 12));  // the bolt wanders
        // The wander in angle is carried on to later forks, while this extra scatter affects the
        // one line only.
        double a = angle + Rnd(-23, 23);
        if (Rand(1, 20) == 1) a += Rnd(-40, 40);
        fork->x2 = platform::toInt(fork->x1 + platform::cosDeg(a) * Rnd(delta1, delta2));
        fork->y2 = platform::toInt(fork->y1 + platform::sinDeg(a) * Rnd(delta1, delta2));
        forks.push_back(fork);
    }
    const auto s = static_cast<float>(Rnd(0.3, 1.2));
    startScreenShake(s, s, Rand(30, 120));
}

void lightningStorm::draw() {
    for (const auto& fork : forks) fork->draw();
}

bool lightningStorm::over() const {
    // A storm is over when all its bursts have fired and all its forks have faded; faded forks
    // alone are not enough, as another burst may still be due.
    return std::all_of(done.begin() + 1, done.end(), [](int32_t d) { return d != 0; }) &&
           std::all_of(forks.begin(), forks.end(), [](const auto& fork) { return fork->a <= 0; });
}

void lightningStorm::updateLightningStorms() {
    // A fork's widest line takes the alpha in effect, which a storm left at 0 once all its forks have faded.
    // Such a storm is dropped, and the one after it remembers to start from alpha 0; the last storm stays
    // until another follows it, so that the next strike starts from alpha 0 too.
    const std::size_t count = lightningStormList.size();
    std::size_t index = 0;
    bool afterFaded = false;
    lightningStormList.sweep([&](lightningStorm& storm) {
        const bool last = ++index >= count;
        // Remembered in the storm itself, because the faded one before it is removed in this pass
        // and cannot be asked again next frame.
        if (afterFaded) storm.followsFaded = true;
        if (storm.followsFaded) platform::setAlpha(0);
        storm.update();
        storm.draw();
        afterFaded = !last && storm.over();
        return !afterFaded;
    });
}

// ---- Flashes ----

float lightningLevel = 0;
float lightningTarget = 0;
platform::ObjectList<lightningBolt> lightningBolts;

void lightningBolt::Draw() {
    if (a > 0) {
        platform::setColor(255, 255, 255);
        platform::setAlpha(a);
        platform::drawRect(0, 0, static_cast<float>(platform::graphicsWidth()),
                           static_cast<float>(platform::graphicsHeight()));
        // Set after the rectangle, so this flash uses the blend it found, while whatever is drawn
        // next, a further flash included, starts in light blend.
        platform::setBlend(platform::kLightBlend);
        platform::setAlpha(1);
        // At speed 0.01 a flash lasts about 90 to 100 drawings, at 0.4 just three.
        a -= speed;
    }
    // A faded flash stays listed while its thunder plays and so keeps one of the four places
    // taken.
    if (a <= 0 && !platform::soundMixer().isPlaying(channel)) lightningBolts.remove(this);
}

void updateLightning() {
    lightningStorm::updateLightningStorms();
    lightningBolts.sweep([](lightningBolt& flash) {
        flash.Draw();
        // Returns true even for a finished flash, since Draw has already taken it off the list.
        return true;
    });
}

std::shared_ptr<lightningBolt> createLightningBolts(const PlayerView& player) {
    if (settingsInts[kSettingLightning] == 0) return nullptr;
    if (lightningBolts.size() >= kMostFlashes) return nullptr;
    auto flash = std::make_shared<lightningBolt>();
    flash->a = static_cast<float>(Rnd(0.9, 1));
    flash->speed = static_cast<float>(Rnd(0.01, 0.4));
    lightningBolts.add(flash);

    const auto shake = static_cast<float>(Rnd(0.3, 1.2));
    startScreenShake(shake, shake, Rand(30, 120));
    // The new flash is already counted, so the first three get thunder and a fourth stays silent.
    if (lightningBolts.size() < kMostFlashes) flash->channel = playSoundEffect(thunderRumbleSound, 1);

    if (Rand(1, 2) == 1 && player.present) {
        strikeNearThePlayer(player);
        // One strike in 25 brings one or two more, so a single call starts at most three storms.
        if (Rand(1, 25) == 1)
            for (int32_t more = Rand(1, 2); more > 0; --more) strikeNearThePlayer(player);
    }
    return flash;
}

}  // namespace game
