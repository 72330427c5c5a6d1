// The order of draws of star-system generation, checked against the generator itself: the first system's values
// are recomputed here draw by draw in the documented order, and a planet description's draws are counted.
#include <gtest/gtest.h>

#include "game/ships/station.h"
#include "game/universe/body.h"
#include "game/universe/star_system.h"
#include "platform/random.h"
#include "tests/game/galaxy_fixture.h"

namespace game {
namespace {

using platform::Rand;
using platform::Rnd;

TEST(SystemGenerationOrder, FirstSystemFollowsTheDocumentedDraws) {
    testing::generateGalaxy();
    const auto& s = *universe->systems.first();

    platform::seedRandom(kGalaxySeed);
    const int32_t classes[28] = {0, 7, 7, 6, 6, 5, 5, 5, 4, 3, 2, 2, 2, 1, 1, 7, 7, 7, 6, 6, 6, 5, 5, 4, 4, 3, 2, 1};
    EXPECT_EQ(s.sunClass, classes[Rand(1, 27)]);
    const int32_t minPlanets[8] = {0, 1, 1, 1, 2, 2, 2, 2}, maxPlanets[8] = {0, 2, 3, 3, 5, 5, 5, 5};
    EXPECT_EQ(s.numberOfPlanets, Rand(minPlanets[s.sunClass], maxPlanets[s.sunClass]));
    EXPECT_EQ(s.x, static_cast<float>(Rnd(-10000000, 10000000)));
    EXPECT_EQ(s.y, static_cast<float>(Rnd(-10000000, 10000000)));

    const int32_t belts = Rand(0, 4) + 1;
    for (int32_t i = 0; i < belts; ++i) {
        const auto& belt = asteroidBelts[static_cast<std::size_t>(i)];
        EXPECT_EQ(belt->radius, Rand(600, 1200));
        const int32_t dy = Rand(-75200, 75200), dx = Rand(-75200, 75200);
        EXPECT_EQ(belt->x, static_cast<float>(static_cast<int32_t>(s.x + static_cast<float>(dx))));
        EXPECT_EQ(belt->y, static_cast<float>(static_cast<int32_t>(s.y + static_cast<float>(dy))));
    }

    EXPECT_EQ(s.sun1->actual_flares, Rand(4, 6) + 1);
    for (int32_t i = 1; i < s.sun1->actual_flares; ++i) EXPECT_EQ(s.sun1->flare[static_cast<std::size_t>(i)], Rand(1, 7));

    // The first planet (the last entry of `planets` when it has no moons).
    std::shared_ptr<planet> p;
    for (const auto& b : s.planets)
        if (auto candidate = std::dynamic_pointer_cast<planet>(b); candidate && !candidate->amAMoon) {
            p = candidate;
            break;
        }
    ASSERT_TRUE(p);
    const int32_t firstOrbits[8] = {0, 0, 94000, 37600, 22560, 18800, 7520, 0};
    const int32_t orbit = firstOrbits[s.sunClass] + Rand(13160, 30080);
    const int32_t image = Rand(0, 15);
    EXPECT_FLOAT_EQ(p->sx, static_cast<float>(Rnd(3, 9) * 4));
    EXPECT_EQ(p->orbitRadius, orbit);
    EXPECT_DOUBLE_EQ(p->angle, Rnd(0, 360));
    const bool inhabited = Rand(1, 22) < 11;
    ASSERT_EQ(inhabited, p->stats != nullptr) << "the first planet of the fixed galaxy";
    if (!inhabited) {
        EXPECT_EQ(p->image, image);
        return;
    }
    Rand(1, 599);  // its name
    const float technology = static_cast<float>(Rnd(0.3, 1));
    if (s.numberOfPlanets == 1) {
        EXPECT_EQ(s.technology, technology);
    }
}

// A seed whose draws give a description the band Rand(1, 10) and, after the population draw, the class change
// Rand(-1, 1).
int32_t seedFor(int32_t band, int32_t delta) {
    for (int32_t seed = 1; seed < 1000000; ++seed) {
        platform::seedRandom(seed);
        const int32_t drawnBand = Rand(1, 10);
        platform::randomDraw();  // the population
        if (drawnBand == band && Rand(-1, 1) == delta) return seed;
    }
    return 0;
}

// The generator state after `draws` draws from `seed`.
int32_t stateAfter(int32_t seed, int draws) {
    platform::seedRandom(seed);
    for (int i = 0; i < draws; ++i) platform::randomDraw();
    return platform::randomState();
}

TEST(SystemGenerationOrder, DescriptionDrawsByClass) {
    const struct {
        int32_t band, delta;
        int draws;  // band, population, class, discarded, then two per list pair used
        float minPopulation, maxPopulation;
    } cases[] = {
        {1, 0, 6, 1000, 2000},            // class 1: the first lists
        {6, -1, 6, 3500000, 8800000},     // class 5: the second lists
        {10, 1, 8, 77000000, 88000000},   // class 11: the second lists' draws, then the third lists
        {9, 0, 8, 35000000, 88000000},    // class 9: the same
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.band * 10 + c.delta);
        const int32_t seed = seedFor(c.band, c.delta);
        ASSERT_NE(seed, 0);
        platform::seedRandom(seed);
        float population = 0;
        const std::string text = system::describePlanet(population);
        EXPECT_EQ(platform::randomState(), stateAfter(seed, c.draws));
        EXPECT_GE(population, c.minPopulation);
        EXPECT_LE(population, c.maxPopulation);
        EXPECT_FALSE(text.empty());
    }
}

TEST(SystemGenerationOrder, RichestDescriptionTakesItsTextsAfterFourTextDraws) {
    const int32_t seed = seedFor(10, 1);
    ASSERT_NE(seed, 0);
    platform::seedRandom(seed);
    float population = 0;
    const std::string text = system::describePlanet(population);
    stateAfter(seed, 6);
    const char* terrains[] = {"", "Architipal standard temperate world. ",
                              "Temperate planet. Atmosphere now mostly nitrogen. ",
                              "Mountainous ice world, rich in minerals. ",
                              "Picturesque planet. Beautiful mountainous peaks. ", "Spectacular ocean views from orbit."};
    EXPECT_EQ(text.rfind(terrains[Rand(1, 5)], 0), 0u) << text;
}

}  // namespace
}  // namespace game
