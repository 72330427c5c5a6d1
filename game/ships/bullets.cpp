// Bullets and missiles in flight: homing, drawing, the hit test against collision layer 1, station guns, and the
// end of a bullet's life.
#include "game/ships/bullets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/base/diagnostics.h"
#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/base/sound_helpers.h"
#include "game/ships/blasts.h"
#include "game/ships/cleaners.h"
#include "game/ships/heard_sounds.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/sentry_guns.h"
#include "game/ships/weapons.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/debris.h"
#include "game/universe/drifting_debris.h"
#include "game/universe/explosions.h"
#include "game/universe/particles.h"
#include "platform/collision.h"
#include "platform/creation_order_arena.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

platform::ObjectList<bullet> bulletList;

namespace {

constexpr float kStreakHalfLength = 5;  // pixels from the bullet's screen point to each end of its streak

// The soft glow drawn at a bullet's tail.
const platform::ImagePtr& glowImage() { return hudImages[6]; }

// What this frame's collision queries found; kept between bullets so that a query allocates nothing.
std::vector<platform::CollisionIdentity>& hitsFound() {
    static std::vector<platform::CollisionIdentity> hits;
    return hits;
}

// The object of `list` that drew itself into the layer as `identity`; null for anything else.
template <class T>
std::shared_ptr<T> drawnAs(const platform::ObjectList<T>& list, const platform::CollisionIdentity& identity) {
    for (const auto& object : list)
        if (object.get() == identity.get()) return object;
    return nullptr;
}

// The ship of currentShips that drew itself into the layer as `identity` (its first place in the list); null for
// anything else. The ships' addresses are sorted again only when the list has changed, so that a hit costs a
// search instead of a walk through every ship.
std::shared_ptr<smallShip> shipDrawnAs(const platform::CollisionIdentity& identity) {
    static uint64_t stamp = 0;
    static std::vector<std::pair<const void*, std::size_t>> sorted;  // address, place in the list
    if (stamp != currentShips.stamp()) {
        stamp = currentShips.stamp();
        sorted.clear();
        for (std::size_t i = 0; i < currentShips.size(); ++i) sorted.emplace_back(currentShips[i].get(), i);
        std::sort(sorted.begin(), sorted.end());
    }
    const std::pair<const void*, std::size_t> key(identity.get(), 0);
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), key);
    if (it == sorted.end() || it->first != identity.get() || !identity) return nullptr;
    return currentShips[it->second];
}

}  // namespace

std::shared_ptr<bullet> bullet::New() {
    // One after another in memory, in the order the pass over bulletList walks them.
    auto made = platform::makeInArena<bullet>(platform::arenaOf<bullet>(), ConstructionKey{});
    made->dir = platform::Rand(0, 1) == 1 ? 1 : -1;
    bulletList.add(made);
    return made;
}

bullet::bullet(ConstructionKey) {}

bool bullet::isMissile() const { return weapon && weapon->homing == 1; }

const std::vector<const bullet*>& missilesInFlight() {
    static uint64_t order = 0;
    static std::size_t seen = 0;  // bullets of the list looked at
    static std::vector<const bullet*> missiles;
    if (order != bulletList.orderStamp() || seen > bulletList.size()) {
        order = bulletList.orderStamp();
        seen = 0;
        missiles.clear();
    }
    for (; seen < bulletList.size(); ++seen)
        if (const bullet* b = bulletList[seen].get(); b && b->isMissile()) missiles.push_back(b);
    return missiles;
}

void bulletFromWeapon(bullet& b, const std::shared_ptr<weapon>& w) {
    b.weapon = w;
    b.Life = b.maxLife = w->life;
    b.speed = w->projectileSpeed;
    b.damage = w->damage;
    b.sx = w->sx;
    b.r = w->r;
    b.g = w->g;
    b.b = w->b;
    b.turnSpeed = w->turnSpeed;
}

void bullet::update() {
    if (target) {
        const auto toward = static_cast<float>(platform::toInt(getAngle(x, y, target->x, target->y) - 270));
        // Kept within one turn, so that a missile circling its target never drifts out of the range the turn
        // step compares in.
        Angle = wrapAngle(Angle + angleTurnStep(Angle, toward, turnSpeed));
        vx = static_cast<float>(platform::cosDeg(Angle) * speed);
        vy = static_cast<float>(platform::sinDeg(Angle) * speed);
    }
    drawx = static_cast<float>(x * zoom - getScreenOriginX());
    drawy = static_cast<float>(y * zoom - getScreenOriginY());

    platform::setScale(1, 1);
    platform::setRotation(0);
    const auto headX = static_cast<float>(platform::cosDeg(Angle) * kStreakHalfLength);
    const auto headY = static_cast<float>(platform::sinDeg(Angle) * kStreakHalfLength);
    const float tailX = drawx - headX, tailY = drawy - headY;
    platform::setBlend(platform::kLightBlend);
    platform::setAlpha(1);
    platform::setColor(r, g, b);
    platform::drawLine(tailX, tailY, drawx + headX, drawy + headY);
    platform::setColor(255, 255, 255);
    platform::setAlpha(0.5f);
    platform::drawImage(glowImage(), tailX, tailY);
    if (weapon && weapon->trail != 0) platform::drawImage(glowImage(), tailX, tailY);
    platform::setAlpha(0.9f);
    platform::setBlend(platform::kAlphaBlend);

    if (weapon) {
        platform::collideQuery(weapon->image, static_cast<float>(platform::toInt(drawx)),
                               static_cast<float>(platform::toInt(drawy)), 0, kShipCollisionLayer, hitsFound());
        hitShips();
    }

    platform::setAlpha(1);
    x += vx;
    y += vy;
    --Life;
    platform::setColor(255, 255, 255);
    gridx = worldToMap(platform::toInt(x));
    gridy = worldToMap(platform::toInt(y));
}

void bullet::hitShips() {
    auto& hits = hitsFound();
    const bool byThePlayer = yourShip && owner.is(yourShip.get());
    // Three passes over what the query found, in this order: ships, drifting debris, asteroids.
    for (const auto& identity : hits) {
        const auto ship = shipDrawnAs(identity);
        if (!ship || owner.is(ship.get())) continue;
        const auto* cleaner = dynamic_cast<const cleanerScout*>(ship.get());
        if (cleaner && cleaner->bouncyShields != 0) {
            const auto spread = static_cast<float>(platform::Rnd(5, 80));
            createRockSparkSpray(platform::toInt(x), platform::toInt(y), Angle - 180, 0.25f, spread,
                                 platform::Rand(2, 8));
            Life = -1;
        } else {
            ship->checkBulletHit(*this, platform::toInt(x), platform::toInt(y));
            if (const auto shooter = std::dynamic_pointer_cast<pirate>(owner.ship())) shooter->lastHitSomething = 0;
        }
        if (byThePlayer) ++(isMissile() ? yourShip->record.missilesHit : yourShip->record.bulletsHit);
    }
    for (const auto& identity : hits)
        if (const auto piece = drawnAs(spaceShitList, identity)) hitDebris(*piece);
    for (const auto& identity : hits)
        if (const auto rock = drawnAs(asteroidPool, identity)) hitAsteroid(*rock);
    hits.clear();  // the objects found are not kept alive past their hit
}

void bullet::hitAsteroid(TAsteroid& rock) {
    explosion::create(rock.x, rock.y);
    if (platform::Rand(1, 13) == 1 && rock.beenHit > 5) {
        if (const auto piece = TExplosionBit::Create(rock.x, rock.y, 1)) {
            piece->nowContains(rock.oreIndex, platform::Rand(1, 4), "");
            const double away = yourShip ? platform::toInt(getAngle(yourShip->x, yourShip->y, x, y) - 180) : 0;
            const double speed = platform::Rnd(0.1, 0.8);
            piece->setVel(platform::cosDeg(away) * speed, platform::sinDeg(away) * speed);
        }
    }
    const auto spread = static_cast<float>(platform::Rnd(5, 80));
    createRockSparkSpray(platform::toInt(x), platform::toInt(y), Angle - 180, 0.25f, spread, platform::Rand(2, 8));
    ++rock.beenHit;
    playImpactSound(x, y);
    Life = -1;
}

void bullet::hitDebris(spaceShit& piece) {
    explosion::create(x, y);
    piece.visible = 0;  // gone even where replaceShit leaves it in place (far from stations)
    piece.replaceShit(playerView());
    const auto speed = static_cast<float>(platform::Rnd(0.14, 0.25));
    const auto spread = static_cast<float>(platform::Rnd(0, 360));
    createSparkSpray(platform::toInt(x), platform::toInt(y), Angle - 180, speed, spread, platform::Rand(5, 17));
    playImpactSound(x, y);
    Life = -1;
    if (yourShip && owner.is(yourShip.get())) {
        yourShip->changeMoney(2, "NONE");
        ++junkDestroyedCount;
    }
}

void bullet::end() {
    if (!isMissile()) return;
    playImpactSound(x, y);
    explosionAt(x, y);
    blastGlowNear(x, y);
}

void explosionAt(float atX, float atY) {
    explosion::create(atX, atY);
    if (platform::Rand(1, 5) != 1) return;
    for (int i = 0; i < 2; ++i)
        TExplosionBit::Create(atX + static_cast<float>(platform::Rand(-6, 6)),
                              atY + static_cast<float>(platform::Rand(-6, 6)), 1);
}

void blastGlowNear(double atX, double atY) {
    const auto glowX = static_cast<float>(atX + platform::Rnd(-2, 2));
    const auto glowY = static_cast<float>(atY + platform::Rnd(-2, 2));
    if (const auto glow = largeExplosion(glowX, glowY, 1))
        glow->size = static_cast<float>(platform::Rnd(0.07, 0.2) * platform::Rnd(6, 8));
}

void bullet::hitSentry() {
    for (const auto& gun : sentryList) {
        if (owner.is(gun.get()) || platform::toInt(getDistance(x, y, gun->x, gun->y)) > 19) continue;
        Life = -1;
        if (const auto shooter = owner.ship()) gun->damageGun(shooter, damage);
    }
}

int32_t bullet::predictTimeTo(float toX, float toY) const {
    const double perFrame = std::hypot(vx, vy) / fpsCounter.result;
    return platform::toInt(getDistance(x, y, toX, toY) / perFrame);
}

void updateAllBullets() {
    const int savedBlend = platform::currentDrawState().blend;
    platform::setBlend(platform::kAlphaBlend);
    // A bullet whose life is over when its turn comes ends and goes; one that ends during its update (a hit, its
    // last frame) is still moved and drawn, and goes in the next pass. Bullets fired during the pass join it.
    bulletList.sweep([](bullet& b) {
        if (b.Life <= 0) {
            b.end();
            return false;
        }
        b.update();
        b.hitSentry();
        return true;
    });
    platform::setBlend(savedBlend);
}

void clearAllBullets() { bulletList.clear(); }

}  // namespace game
