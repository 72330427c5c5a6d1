// Asteroid belts and the pool of asteroids they show: placing, hiding and drawing the rocks, the special
// asteroids of mining carriers, the nearest-system search and the ore an asteroid yields.
#include "game/universe/asteroid_belt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "game/base/collision_layers.h"
#include "game/base/diagnostics.h"
#include "game/base/geometry.h"
#include "game/base/input_sampling.h"
#include "game/base/story_state.h"
#include "game/base/goods_table.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/collision.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

// Keeps one shared pool of rocks and lends it to whichever belt the player is near. Each frame
// updateAndDrawAsteroidFields first lets every belt compare the player's distance with its radius
// and show or hide its field, then draws the visible pool entries and collects the clicked ones.
// Fields take their rocks from the same low pool entries, so a rock's place, ore and mass last
// only until the next field is laid out. Systems must exist before belts are created, and the pool
// must be filled before a field is shown, or it stays without rocks.
platform::ObjectList<asteroidPosition> asteroidBelts;
platform::ObjectList<TAsteroid> asteroidPool;
std::shared_ptr<platform::ObjectList<specialAsteroid>> specialAsteroidList;

namespace {

// The ores by roll: each row covers the rolls up to `highestRoll`; rolls past the table give "Ore".
struct OreRoll {
    int32_t highestRoll;
    std::string_view ore;
};
// Rows must stay in ascending order of highestRoll, because the search takes the first row that
// reaches the roll. A roll of 4 passes the rows 1, 2 and 3 and stops at 5, Crystal; 24 stops at
// 25, Crystal again.
constexpr std::array<OreRoll, 10> kOreRolls = {{
    {1, "Hemingstone"},
    {2, "Jeffscredium"},
    {3, "Gold"},
    {5, "Crystal"},
    {8, "Silver"},
    {12, "Mercury Silk"},
    {23, "Aluminium"},
    {25, "Crystal"},
    {28, "Lanthanium"},
    {30, "Titanium"},
}};

// Draws every special asteroid, wherever it was made, lit by the colour of the system the player is in.
void drawSpecialAsteroids(const system& lit) {
    if (!specialAsteroidList) return;
    for (const auto& special : *specialAsteroidList) {
        const auto px = static_cast<float>(platform::toInt(special->x * zoom - getScreenOriginX()));
        const auto py = static_cast<float>(platform::toInt(special->y * zoom - getScreenOriginY()));
        // The angle is stored in the special asteroid itself, so the turn carries on from one call
        // to the next.
        special->o += 0.005f;
        // Each channel runs from 200 to 250, so a system's colour only tinges the rock: a channel
        // of 102 gives 200 + 20 = 220.
        platform::setColor(platform::toInt(200 + lit.r * 50.0 / 255), platform::toInt(200 + lit.g * 50.0 / 255),
                           platform::toInt(200 + lit.b * 50.0 / 255));
        platform::setScale(special->p1, special->p1);
        platform::setRotation(special->o);
        platform::drawImage(asteroidParticleImages[special->k == 1 ? 1 : 0], px, py, 0);
        platform::setRotation(0);
        platform::setScale(1, 1);
    }
}

// The last pool entry a field of `number` rocks uses: it uses entries 1 to this one (none when below 1), and
// hiding the field hides exactly these.
int32_t lastFieldEntry(int32_t number) { return std::min(number, static_cast<int32_t>(asteroidPool.size()) - 1); }

}  // namespace

// Rolls once and looks the roll up in kOreRolls. A rare roll ends at 30, as the table does, so the
// final "Ore" is reached only by common rolls of 31 to 150.
int32_t getRandomOreName(int32_t rare) {
    const int32_t roll = rare != 0 ? platform::Rand(1, 30) : platform::Rand(1, 150);
    for (const OreRoll& row : kOreRolls)
        if (roll <= row.highestRoll) return getGoodIndex(row.ore);
    return getGoodIndex("Ore");
}

void asteroidPosition::Create(int32_t x, int32_t y, int32_t radius, int32_t number, int32_t innerRadius) {
    auto belt = std::make_shared<asteroidPosition>();
    belt->x = static_cast<float>(x);
    belt->y = static_cast<float>(y);
    belt->radius = radius;
    belt->number = number;
    belt->innerRadius = innerRadius;
    // The nearest system is looked up once, here. A belt created before any system exists keeps an
    // empty pointer, and update then returns early for it.
    belt->closestSystem = getClosestSystemToPoint(platform::toInt(belt->x), platform::toInt(belt->y));
    asteroidBelts.add(belt);
}

std::shared_ptr<system> getClosestSystemToPoint(int32_t x, int32_t y) {
    std::shared_ptr<system> best;
    // Also the search limit: a system this far away or farther is not chosen. Distances are
    // compared as whole numbers, so near-equal ones can tie, and the strict comparison then keeps
    // the earlier system.
    int32_t bestDistance = 999999999;
    for (const auto& s : universe->systems) {
        const int32_t d = platform::toInt(getDistance(s->x, s->y, x, y));
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    return best;
}

// ---- Belts: showing and hiding fields ----

void asteroidPosition::update(const PlayerView& player) {
    if (!player.present) return;
    const auto sys = closestSystem.lock();
    // Without a player in this belt's system the field is left exactly as it is, neither shown nor
    // hidden.
    if (!sys || sys != player.sys) return;
    const int32_t d = platform::toInt(getDistance(player.x, player.y, x, y));
    // A radius of 1000 shows the field below a distance of 3400 and hides it from 3400 on.
    const double showWithin = radius * 3.4;
    if (d < showWithin) {
        // The flag makes the scatter happen once per approach; without it the rocks would jump to
        // new places every frame. The special asteroids are drawn from the following update on.
        if (beenGenerated == 0) {
            generateAsteroidField(player);
            beenGenerated = 1;
            debugLog("gen asteroid field");
        } else {
            drawSpecialAsteroids(*sys);
        }
    } else if (beenGenerated == 1) {
        hideAsteroidField();
        beenGenerated = 0;
    }
}

// Works out the same range as generateAsteroidField from number and the pool size, so neither may
// change while the field is shown, or some rocks would stay visible. Entry 0 is never touched.
void asteroidPosition::hideAsteroidField() {
    for (int32_t i = 1; i <= lastFieldEntry(number); ++i) {
        TAsteroid& rock = *asteroidPool[static_cast<std::size_t>(i)];
        rock.visible = 0;
        rock.beenHit = 0;
    }
}

// The scatter must come first because it writes every entry of the field; story items and special
// asteroids then take over some of these entries with their own place, ore and mass.
void asteroidPosition::generateAsteroidField(const PlayerView& player) {
    const auto sys = closestSystem.lock();
    const auto lightOn = [&sys](TAsteroid& rock) {
        // When the system is gone the rock keeps its earlier tint but is still shown.
        if (sys) rock.tint(static_cast<float>(sys->r), static_cast<float>(sys->g), static_cast<float>(sys->b));
        rock.visible = 1;
    };
    const int32_t last = lastFieldEntry(number);
    for (int32_t i = 1; i <= last; ++i) {
        TAsteroid& rock = *asteroidPool[static_cast<std::size_t>(i)];
        lightOn(rock);
        // Mass grows with size: a roll of 40 on a rock of size 0.5 gives 20.
        rock.mass = platform::toInt(platform::Rand(23, 67) * rock.size);
        rock.chooseOre();
        const double from = platform::Rnd(30, 150);  // no rock lies at an angle below 30 degrees
        // The lower bound is itself random, so rocks are sparser between 30 and 150 degrees than
        // beyond. With a bound of 100, the angle falls between 100 and 360.
        const double ang = platform::Rnd(from, 360);
        // Distance is drawn evenly along the radius, not over the area, so the ring is denser
        // towards its inner edge.
        const int32_t dist = platform::Rand(innerRadius, radius);
        rock.x = static_cast<float>(x + platform::cosDeg(ang) * dist);
        rock.y = static_cast<float>(y + platform::sinDeg(ang) * dist);
    }
    placeStoryItems(player);
    // With last below 1 the field has no entry to give away, and the draw from 1 to last would
    // pick a rock outside it.
    if (!specialAsteroidList || last < 1) return;
    for (const auto& special : *specialAsteroidList) {
        // From the field's own entries, so that hideAsteroidField hides it again.
        TAsteroid& rock = *asteroidPool[static_cast<std::size_t>(platform::Rand(1, last))];
        lightOn(rock);
        // Special asteroids are light, 5 to 12 times the size against 23 to 67 for a common rock.
        rock.mass = platform::toInt(platform::Rand(5, 12) * rock.size);
        rock.oreIndex = special->index;
        rock.x = static_cast<float>(special->x);
        rock.y = static_cast<float>(special->y);
    }
}

void asteroidPosition::placeStoryItems(const PlayerView& player) const {
    const auto& here = player.sys;
    // An empty pool or a player outside any system leaves nothing to place.
    if (!here || asteroidPool.empty()) return;
    for (const auto& item : missionAddRoids) {
        const double distance = std::hypot(static_cast<double>(item.x) - x, static_cast<double>(item.y) - y);
        for (const auto& belt : asteroidBelts) {
            const int32_t last = lastFieldEntry(belt->number);
            // The reach is strict: a belt of radius 1000 takes an item at distance 1149 but not at
            // 1150.
            if (belt->closestSystem.lock() != here || belt->radius + 150 <= distance || last < 1) continue;
            // From the field's own entries, so that hiding the field hides the item again.
            TAsteroid& rock = *asteroidPool[static_cast<std::size_t>(platform::Rand(1, last))];
            // Set here as well, because the entry may belong to a belt whose own field has not
            // been laid out.
            rock.visible = 1;
            // The item's amount is scaled by the rock's size: amount 10 with a roll of 8 on a rock
            // of size 0.5 gives 9.
            rock.mass = static_cast<int32_t>(static_cast<float>(item.amount + platform::Rand(5, 12)) * rock.size);
            rock.oreIndex = getGoodIndex(item.item);
            rock.x = static_cast<float>(item.x);
            rock.y = static_cast<float>(item.y);
        }
    }
}

// ---- Special asteroids ----

void asteroidPosition::makeSpecialAsteroidHere(int32_t atX, int32_t atY, int32_t good, float o, int32_t k,
                                               float p1) {
    // The list is made on first use, which is why the other users of it test for null. Nothing
    // checks for duplicates, so two calls with the same values store two entries. A pool rock
    // takes the position only when a field is next generated.
    if (!specialAsteroidList) specialAsteroidList = std::make_shared<platform::ObjectList<specialAsteroid>>();
    auto made = std::make_shared<specialAsteroid>();
    made->x = atX;
    made->y = atY;
    made->index = good;
    // A weak link, so the special asteroid does not keep its belt alive.
    made->p = weak_from_this();
    made->o = o;
    made->k = k;
    made->p1 = p1;
    specialAsteroidList->add(made);
}

// Position and good must all match exactly. Only the list entry goes; a pool rock already placed
// there stays until its field is hidden.
void asteroidPosition::removeSpecialAsteroidHere(int32_t atX, int32_t atY, int32_t good) {
    if (!specialAsteroidList) return;
    for (const auto& special : *specialAsteroidList) {
        if (special->x == atX && special->y == atY && special->index == good) {
            specialAsteroidList->remove(special);
            // Leaving at once also keeps the loop from stepping on through a list that has just
            // changed.
            return;
        }
    }
}

void asteroidPosition::clearSpecialAsteroids() {
    // Emptied before it is dropped, so any other holder of the shared list sees it empty too.
    if (specialAsteroidList) specialAsteroidList->clear();
    specialAsteroidList.reset();
}

// ---- Pool asteroids ----

std::shared_ptr<TAsteroid> TAsteroid::Create(int32_t atX, int32_t atY) {
    auto rock = std::make_shared<TAsteroid>();
    rock->x = static_cast<float>(atX);
    rock->y = static_cast<float>(atY);
    rock->rotspeed = static_cast<float>(platform::Rnd(-0.05, 0.05));
    // About one rock in four spins fast, up to 3 degrees per drawn frame instead of 0.05.
    if (platform::Rand(1, 4) == 1) rock->rotspeed = static_cast<float>(platform::Rnd(-3, 3));
    rock->size = static_cast<float>(platform::Rnd(0.1, 0.78));
    rock->z = platform::Rand(-3, 1);
    rock->depth = static_cast<float>(platform::Rand(1, 4));
    rock->setRoidAnim(platform::Rand(0, 1));
    rock->r = rock->g = rock->b = 255;
    rock->mass = platform::toInt(platform::Rand(23, 67) * rock->size);
    return rock;
}

void TAsteroid::chooseOre() { oreIndex = getRandomOreName(0); }

void TAsteroid::setRoidAnim(int32_t k) {
    if (k != 0 && k != 1) return;
    const int32_t frames = k == 0 ? 21 : 31;
    image = asteroidParticleImages[static_cast<std::size_t>(k)];
    maxFrame = frames;
    // The start may equal the strip's length, one past the last frame; Draw advances and wraps the
    // frame before using it, so the picture index stays inside the strip.
    frame = static_cast<float>(platform::Rand(frames, 1));
    speed = static_cast<float>(k == 0 ? platform::Rnd(0.1, 0.13) : platform::Rnd(0.08, 0.13));
}

void TAsteroid::tint(float red, float green, float blue) {
    // A channel of 102 gives 155 + 40 = 195.
    r = 155 + red * 100 / 255;
    g = 155 + green * 100 / 255;
    b = 155 + blue * 100 / 255;
}

int32_t TAsteroid::compare(const TAsteroid& other) const {
    if (z == other.z) return 0;
    return z < other.z ? 1 : -1;
}

bool TAsteroid::Draw(const PlayerView& player, AsteroidScan scan) {
    if (visible == 0) return false;
    // The screen position is stored before the visibility test, so dx and dy are current even for
    // a rock outside the screen. Animation and spin advance only on screen.
    dx = platform::toInt(x * zoom - getScreenOriginX());
    dy = platform::toInt(y * zoom - getScreenOriginY());
    if (isOnScreen(static_cast<float>(dx), static_cast<float>(dy), 10) == 0) return false;
    frame += speed;
    // In a strip of 21 frames the counter may reach 20, the last index; anything above goes back
    // to 0.
    if (frame > static_cast<float>(maxFrame - 1)) frame = 0;
    const auto px = static_cast<float>(dx), py = static_cast<float>(dy);
    const int shown = platform::toInt(frame);

    const auto scale = static_cast<float>(size * zoom);
    platform::setAlpha(1);
    platform::setScale(scale, scale);
    rotangel += rotspeed;
    platform::setColor(platform::toInt(r), platform::toInt(g), platform::toInt(b));
    platform::setRotation(rotangel);
    platform::drawImage(image, px, py, shown);
    // shared_from_this needs a rock owned by a shared_ptr, as TAsteroid::Create returns it.
    platform::collideWrite(image, px, py, shown, kShipCollisionLayer, shared_from_this());
    platform::setScale(1, 1);
    platform::setRotation(0);
    platform::setColor(255, 255, 255);

    if (scan == AsteroidScan::None) return false;
    // The click box is 20 by 20 pixels around the centre whatever the zoom or rock size, so small
    // rocks can still be hit.
    const bool clicked = mouseHit1 != 0 && mouseInRect(px - 10, py - 10, 20, 20) != 0 && player.present;
    if (scan == AsteroidScan::TargetAndShade) shadeByWorth(px, py, shown, player);
    return clicked;
}

// The range scanner's overlay: red for ore that is cheap where the player is, green for dear.
void TAsteroid::shadeByWorth(float px, float py, int shown, const PlayerView& player) {
    const auto& sys = player.sys;
    const int32_t basePrice = goodBasePrice[static_cast<std::size_t>(oreIndex)];
    // Without a system there is no local price to compare, and a base price of 0 would be divided
    // by below.
    if (!sys || basePrice == 0) return;
    const int32_t cost = sys->stock_BaseCost[static_cast<std::size_t>(oreIndex)];
    // 50 means the local price equals the base price. Base 40 and cost 40 give an even mix of red
    // and green; cost 80 gives 100, pure green.
    const double pct = 50.0 / basePrice * cost;
    platform::setColor(platform::toInt(255 - 2.55 * pct), platform::toInt(2.55 * pct), 0);
    platform::setBlend(platform::kLightBlend);
    // Dearer ore also glows more strongly: half the base price gives 0.6, the full base price 1.
    platform::setAlpha(static_cast<float>(0.2 + 0.8 / basePrice * cost));
    platform::setRotation(rotangel);
    const auto scale = static_cast<float>(size * zoom);
    platform::setScale(scale, scale);
    // Same picture frame, rotation and scale as the rock drawn just before, so the light-blended
    // copy lies exactly on it.
    platform::drawImage(image, px, py, shown);
    platform::setScale(1.4f * scale, 1.4f * scale);
    platform::drawImage(universe->sunFlares[1], px, py);
    platform::setScale(1, 1);
    platform::setAlpha(1);
    platform::setBlend(platform::kAlphaBlend);
    platform::setRotation(0);
}

void createAsteroidPool(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        auto rock = TAsteroid::Create(0, 0);
        rock->visible = 0;
        asteroidPool.add(rock);
    }
    // Lowest z comes first, so deeper rocks are drawn first and lie beneath. Since fields count up
    // from entry 1, a small field uses the deeper rocks. Equal rocks compare as 0, giving false
    // both ways, as the sort requires.
    asteroidPool.sort([](const TAsteroid& a, const TAsteroid& b) { return a.compare(b) > 0; });
}

std::vector<std::shared_ptr<TAsteroid>> updateAndDrawAsteroidFields(AsteroidScan scan, const PlayerView& player) {
    // Belts go first so that a field shown this frame is drawn in the same frame. Special
    // asteroids are drawn in this pass too, and so lie under the pool rocks.
    for (const auto& belt : asteroidBelts) belt->update(player);
    std::vector<std::shared_ptr<TAsteroid>> clicked;
    for (const auto& rock : asteroidPool) {
        if (rock->visible == 0) continue;
        rock->update();
        if (rock->Draw(player, scan)) clicked.push_back(rock);
    }
    return clicked;
}

}  // namespace game
