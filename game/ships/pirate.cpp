// Making pirates.
#include "game/ships/pirate.h"

#include <array>

#include "game/shell/name_helpers.h"
#include "game/ships/weapons.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

namespace {

// By skill level 1 to 5: what setup gives.
struct PirateLevel {
    float securityAdd;
    int32_t bountyLow, bountyHigh;
};
constexpr std::array<PirateLevel, 5> kPirateLevels = {{
    {0.01f, 600, 800}, {0.02f, 900, 1200}, {0.04f, 2200, 3400}, {0.06f, 5000, 6900}, {0.09f, 12000, 18000},
}};

// By skill level 1 to 5: what reSetup gives.
struct ToughPirateLevel {
    int32_t bountyLow, bountyHigh, shieldLow, shieldHigh;
    float hull;
};
constexpr std::array<ToughPirateLevel, 5> kToughPirateLevels = {{
    {1200, 1800, 90, 110, 100},
    {1800, 3100, 110, 140, 130},
    {4200, 7400, 140, 180, 160},
    {8000, 12000, 200, 240, 190},
    {16000, 25000, 250, 300, 240},
}};

// A bounty of B (drawn between the bounds) times a random factor 0.7 to 1.2, truncated.
int32_t drawBounty(int32_t low, int32_t high) {
    const int32_t base = platform::Rand(low, high);
    return platform::toInt(base * platform::Rnd(0.7, 1.2));
}

bool validLevel(int32_t level) { return level >= 1 && level <= 5; }

}  // namespace

int32_t pirate::setup() {
    makeThisOfShipKind(getRandomPirateShipKind());
    name = generateShipRegistration(-1);
    skill_level = platform::Rand(1, 5);
    faction = 5;
    setSkillLevel(skill_level);
    securityRating = 1.0f - 0.2f * static_cast<float>(skill_level);
    const PirateLevel& row = kPirateLevels[static_cast<std::size_t>(skill_level - 1)];
    securityAdd = row.securityAdd;
    bounty = drawBounty(row.bountyLow, row.bountyHigh);
    return 0;
}

int32_t pirate::reSetup(int32_t level) {
    setSkillLevel(level);
    securityRating = 1.0f - 0.2f * static_cast<float>(level);
    if (validLevel(skill_level)) {
        const ToughPirateLevel& row = kToughPirateLevels[static_cast<std::size_t>(skill_level - 1)];
        bounty = drawBounty(row.bountyLow, row.bountyHigh);
        shield = static_cast<float>(platform::Rand(row.shieldLow, row.shieldHigh));
        hull = row.hull;
    }
    const auto gun = getRandomWeaponOfGrade(level);
    setMainWeaponByName(gun ? gun->name : "random");
    if (platform::Rand(1, 3) == 1 || level >= 3) loadRandomMissiles();
    return 0;
}

}  // namespace game
