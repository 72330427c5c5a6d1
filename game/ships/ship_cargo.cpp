// The cargo a ship carries: the room left in its hold, the hold a ship starts with, and goods thrown overboard.
#include <numeric>

#include "game/ui_kit/timed_texts.h"
#include "game/base/geometry.h"
#include "game/base/resources.h"
#include "game/base/sound_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/small_ship.h"
#include "game/ships/upgrades.h"
#include "game/base/goods_table.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/universe/debris.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// Keeps the hold's tonnage and moves goods out of it into space. ejectCargo() is the way
// overboard: it books the player's fine near a starport, creates a floating piece, fills it with
// the goods or, for other ships, now and then an upgrade, and takes the goods off the hold. This
// constant is the distance from the nearest station within which the player is fined.
constexpr float kNoDumpingWithin = 890;
constexpr int32_t kLootUpgradeOneIn = 30;

}  // namespace

// The end of the range is exclusive, so the + 1 counts the kUpgradeSpace entry as cargo too. The
// result goes below zero when the load exceeds the hold.
int64_t smallShip::freeCargoTonnes() const {
    const int64_t carried = std::accumulate(cargo.begin(), cargo.begin() + kUpgradeSpace + 1, int64_t{0});
    return static_cast<int64_t>(static_cast<double>(actualCargoSize) - static_cast<double>(carried));
}

int32_t smallShip::getCargoFree() const {
    return platform::toInt(static_cast<double>(freeCargoTonnes()));
}

int32_t smallShip::clearCargo() {
    std::fill(cargo.begin(), cargo.begin() + kGoodCount, 0);
    return 0;
}

int32_t smallShip::assignInitialCargo() {
    clearCargo();
    // One ship in five starts with 3 to 5 tonnes of fuel; the others start empty.
    if (platform::Rand(1, 5) == 1) cargo[static_cast<size_t>(getGoodIndex("hydrogen fuel"))] = platform::Rand(3, 5);
    return 0;
}

// An unknown good is ignored, but `tonnes` is not compared with the hold, so callers must pass no
// more than it carries. The fine does not stop the dumping: the goods still go.
int32_t smallShip::ejectCargo(int32_t good, int32_t tonnes, int32_t silent) {
    if (good < 0 || good >= kGoodCount) return 0;
    const auto index = static_cast<size_t>(good);
    const bool player = isYourShip(this);
    const auto near = nearestStation.lock();
    if (player && near && getDistance(x, y, near->x, near->y) < kNoDumpingWithin) {
        postInformation("You are not allowed to dump cargo near a starport. You are fined $500", 1, 0);
        if (you) you->crim_record.push_back("ILLEGAL DUMPING NEAR A STARPORT - $500");
    }
    // Doubling the distance makes the sound fade sooner than the true distance would.
    if (silent == 0 && !player && yourShip)
        playSoundAtDistance(jettisonSound, 2 * getDistance(x, y, yourShip->x, yourShip->y));

    const auto piece = TExplosionBit::Create(static_cast<float>(x), static_cast<float>(y), 1);
    // The player's ship never makes this draw, so its goods always go out as goods.
    if (!player && platform::Rand(1, kLootUpgradeOneIn) == 1) {
        // With no upgrade to float (none qualifies as loot) the goods go after all.
        if (const std::string loot = pickLootUpgradeName(); !loot.empty()) {
            // The upgrade takes the place of the goods: the method returns before the hold is
            // reduced, so the good stays in cargo.
            if (piece) piece->nowContains(0, 0, loot);
            postInformation(name + " HAS EJECTED AN UNKNOWN UPGRADE", 1, 0);
            return 0;
        }
    }
    if (piece) piece->nowContains(good, tonnes, "");
    // Taken off even when no piece could be created.
    cargo[index] -= tonnes;
    if (!player)
        postInformation(name + " HAS EJECTED " + platform::intToText(tonnes) + " TONNES OF " + goodName[index], 1, 0);
    return 0;
}

}  // namespace game
