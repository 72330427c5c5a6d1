// Blasts in space as they reach the player's ship: the push and damage of a large explosion, the player's ECM.
#include "game/ships/blasts.h"

#include "game/base/geometry.h"
#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "game/universe/explosions.h"
#include "platform/maths.h"

namespace game {

namespace {

// The blast pushes the player's ship away from (x, y), harder the farther it is within 150 units; a push above 4
// also damages it.
void pushThePlayer(float x, float y) {
    if (!yourShip) return;
    const int32_t d = platform::toInt(getDistance(yourShip->x, yourShip->y, x, y));
    if (d >= 150) return;
    const double push = 0.04 * d;
    const double away = getAngle(yourShip->x, yourShip->y, x, y) - 90;
    yourShip->vx += platform::cosDeg(away) * push;
    yourShip->vy += platform::sinDeg(away) * push;
    if (push > 4)
        yourShip->damage(nullptr, static_cast<float>((push - 4) * 10), platform::toInt(yourShip->x),
                         platform::toInt(yourShip->y));
}

}  // namespace

std::shared_ptr<bigglow_explosion> largeExplosion(float x, float y, int32_t withDebris) {
    auto glow = bigglow_explosion::Create(x, y, withDebris);
    if (withDebris != 0) {
        pushThePlayer(x, y);
        explosion::create(x, y);
    }
    return glow;
}

std::shared_ptr<ecmExplosion> playerEcmBlast(float x, float y) {
    const auto ecm = getFittedUpgradeOfDepartment("ecm");
    return ecmExplosion::Create(x, y, ecm ? platform::toInt(ecm->value) : 0);
}

}  // namespace game
