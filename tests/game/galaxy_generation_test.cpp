// Galaxy generation from the fixed seed: repeatability, the named edge cases of system generation, and the
// default data set's special names.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/base/geometry.h"
#include "game/base/text_helpers.h"
#include "game/ships/system_stations.h"
#include "platform/text.h"
#include "game/ships/station.h"
#include "game/universe/body.h"
#include "game/ships/galaxy_report.h"
#include "game/universe/star_system.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "tests/game/galaxy_fixture.h"

namespace game {
namespace {

using testing::generateGalaxy;

std::vector<std::shared_ptr<planet>> planetsOf(const system& s) {
    std::vector<std::shared_ptr<planet>> found;
    for (const auto& b : s.planets)
        if (auto p = std::dynamic_pointer_cast<planet>(b); p && !p->amAMoon) found.push_back(p);
    return found;
}

TEST(GalaxyGeneration, RepeatsExactlyWhateverCameBefore) {
    generateGalaxy();
    const std::string first = galaxyReport(*universe);
    ASSERT_EQ(universe->systems.size(), 38u);

    // Other use of the generator first: generation seeds from the fixed seed, so nothing changes.
    platform::seedRandom(987654);
    for (int i = 0; i < 1000; ++i) platform::randomDraw();
    generateGalaxy();
    EXPECT_EQ(galaxyReport(*universe), first);
}

TEST(GalaxyGeneration, LeavesTheGeneratorSeededFromTheClock) {
    generateGalaxy();
    const int32_t after = platform::randomState();
    platform::seedRandom(kGalaxySeed);
    EXPECT_NE(after, platform::randomState());
}

TEST(GalaxyGeneration, SystemsFollowTheTableWithTheirFixedFields) {
    generateGalaxy();
    for (std::size_t i = 0; i < kSystemTable.size(); ++i) {
        const auto& s = universe->systems[i];
        SCOPED_TRACE(s->name);
        EXPECT_EQ(s->name, kSystemTable[i]);
        EXPECT_EQ(s->loaded, 1);
        EXPECT_EQ(s->glowImage, 8);
        EXPECT_GE(s->sunClass, 1);
        EXPECT_LE(s->sunClass, 7);
        EXPECT_LE(std::fabs(s->x), 10000000.0f + 135000.0f);
        // The sun comes first; planets are counted without their moons.
        ASSERT_FALSE(s->planets.empty());
        EXPECT_EQ(s->planets.first(), std::static_pointer_cast<body>(s->sun1));
        EXPECT_EQ(static_cast<int32_t>(planetsOf(*s).size()), s->numberOfPlanets);
        EXPECT_EQ(s->habited == 1, s->technology > 0);
        if (s->habited) {
            EXPECT_GE(s->technology, 0.3f);
            EXPECT_LE(s->technology, 1.0f);
        }
        EXPECT_GE(s->sun1->actual_flares, 5);
        EXPECT_LE(s->sun1->actual_flares, 7);
        EXPECT_EQ(s->sun1->flare[static_cast<std::size_t>(s->sun1->actual_flares)], 1);
    }
}

TEST(GalaxyGeneration, GridCellsOfOffsetSystemsComeFromThePositionBeforeTheOffset) {
    generateGalaxy();
    const struct {
        const char* name;
        float dx, dy;
    } offsets[] = {{"Edsoda", -0.9f * 80000, 0},
                   {"Loaay", 0, -0.9f * 80000},
                   {"Belfala", -0.9f * 80000, -0.9f * 120000},
                   {"Edanti", 0.9f * 150000, -0.9f * 120000},
                   {"Chej", 0, 0}};
    for (const auto& o : offsets) {
        SCOPED_TRACE(o.name);
        const auto s = universe->getSystemByName(o.name);
        ASSERT_TRUE(s);
        const float x0 = s->x - o.dx, y0 = s->y - o.dy;
        EXPECT_EQ(s->gx, platform::toInt(x0 / 124000.0f * 2.0f));
        EXPECT_EQ(s->gy, platform::toInt(y0 / 124000.0f * 2.0f));
        EXPECT_FLOAT_EQ(s->map_x, 400.0f + s->x / 45600.0f);  // the map uses the moved position
    }
}

TEST(GalaxyGeneration, StationsOfAPlanetStandAQuarterTurnApart) {
    generateGalaxy();
    int planetsWithThree = 0;
    for (const auto& s : universe->systems)
        for (const auto& p : planetsOf(*s)) {
            if (!p->stats || platform::lower(p->name) == "rub ba") continue;
            double expected = 0;
            for (const auto& st : *p->stats) {
                SCOPED_TRACE(st->name);
                if (platform::lower(st->name) != "ysa rithelyi") {
                    const double bearing = platform::atan2Deg(st->y - p->y, st->x - p->x);
                    EXPECT_NEAR(std::fabs(std::remainder(bearing - expected, 360.0)), 0.0, 0.05);
                }
                expected += 90;
            }
            if (p->stats->size() == 3) ++planetsWithThree;
        }
    EXPECT_GT(planetsWithThree, 0);
}

TEST(GalaxyGeneration, ALoneStationOfALawlessPlanetIsAPirateStation) {
    generateGalaxy();
    int pirates = 0, lawlessShared = 0;
    for (const auto& s : universe->systems) {
        const auto ps = planetsOf(*s);
        // Only a planet with exactly one station can hold a pirate station.
        for (const auto& p : ps)
            if (p->stats)
                for (const auto& st : *p->stats)
                    if (st->pirateStation) {
                        EXPECT_EQ(p->stats->size(), 1u) << st->name;
                        ++pirates;
                    }
        // The last inhabited planet drew the system's final technology, so the rule can be checked exactly there.
        std::shared_ptr<planet> last;
        for (const auto& p : ps)
            if (p->information != "Uninhabited Rock" && p->stats) last = p;
        if (!last) continue;
        const bool lawless = s->technology < 0.4f;
        if (lawless && last->stats->size() > 1) ++lawlessShared;
        for (const auto& st : *last->stats)
            EXPECT_EQ(st->pirateStation, lawless && last->stats->size() == 1 ? 1 : 0) << st->name;
    }
    EXPECT_GT(pirates, 0);
    EXPECT_GT(lawlessShared, 0);  // lawless planets with two or three stations keep ordinary stations
}

TEST(GalaxyGeneration, TheFirstNameOfTheListIsNeverUsed) {
    generateGalaxy();
    const std::string firstName = "Unnamed";
    EXPECT_EQ(universe->randomNames.front(), firstName);
    for (const auto& s : universe->systems) {
        for (const auto& b : s->planets) EXPECT_EQ(b->name.find(firstName), std::string::npos);
        for (const auto& st : compileStationsHere(*s, 1)) EXPECT_EQ(st->name.find(firstName), std::string::npos);
    }
}

TEST(GalaxyGeneration, StationNamesAreUniqueIgnoringCase) {
    generateGalaxy();
    std::set<std::string> names;
    for (const auto& ship : specialShips2) EXPECT_TRUE(names.insert(platform::lower(ship->name)).second) << ship->name;
    EXPECT_GT(names.size(), 38u);
}

TEST(GalaxyGeneration, EveryBeltBelongsToItsNearestSystem) {
    generateGalaxy();
    ASSERT_FALSE(asteroidBelts.empty());
    for (const auto& belt : asteroidBelts) {
        const auto closest = belt->closestSystem.lock();
        ASSERT_TRUE(closest);
        EXPECT_GE(belt->number, 20);
        EXPECT_LE(belt->number, 150);
        EXPECT_GE(belt->index, 0);
        EXPECT_LE(belt->index, 3);
        const float own = getDistance(closest->x, closest->y, belt->x, belt->y);
        for (const auto& s : universe->systems) EXPECT_GE(getDistance(s->x, s->y, belt->x, belt->y) + 1.0f, own);
    }
}

// Back-references (a ship's or comet's system, a body's parent, a belt's and a system's nearest system) do not
// own: a reset world frees the whole old galaxy, and what outlives it sees its back-references as none.
TEST(GalaxyGeneration, ResettingTheWorldFreesTheOldGalaxy) {
    generateGalaxy();
    std::vector<std::weak_ptr<system>> oldSystems;
    for (const auto& s : universe->systems) oldSystems.push_back(s);
    std::weak_ptr<asteroidPosition> oldBelt = asteroidBelts[0];
    const auto kept = std::dynamic_pointer_cast<station>(specialShips2[0]);
    ASSERT_TRUE(kept && kept->sys.lock());
    const auto rubBa = universe->getPlanetbyName("RUB BA");
    ASSERT_TRUE(rubBa && rubBa->parent.lock());
    auto visitor = std::make_shared<comet>();
    visitor->sys = kept->sys;

    testing::resetWorld();
    for (const auto& s : oldSystems) EXPECT_TRUE(s.expired());
    EXPECT_TRUE(oldBelt.expired());
    EXPECT_EQ(kept->sys.lock(), nullptr);
    EXPECT_EQ(visitor->sys.lock(), nullptr);
    EXPECT_EQ(rubBa->parent.lock(), nullptr);
    const double x = rubBa->x, y = rubBa->y;
    rubBa->update(PlayerView{});  // no parent left: the orbit leaves the position alone
    EXPECT_EQ(rubBa->x, x);
    EXPECT_EQ(rubBa->y, y);
}

TEST(GalaxyGeneration, TheHomeSystemHasStationsForANewGame) {
    generateGalaxy();
    const auto home = universe->getSystemByName("andinti");
    ASSERT_TRUE(home);
    EXPECT_FALSE(compileStationsHere(*home, 1).empty());
    EXPECT_EQ(doesThisSystemHaveStations(home.get()), 1);
    EXPECT_GT(home->countRoidBeltsHere(), 0);  // a new game starts the player in one of its belts
}

TEST(GalaxyGeneration, TheNamesTheGameLooksUpExist) {
    generateGalaxy();
    // The frame loop marks this station as a pirate station by name; the station interiors know these two.
    for (const char* name : {"wma station 1", "dwelwa", "frija", "ysa rithelyi"}) {
        bool found = false;
        for (const auto& ship : specialShips2) found = found || equalsIgnoreCase(ship->name, name);
        EXPECT_TRUE(found) << name;
    }
    // The hand-placed planet: half its drawn orbit, at -60 degrees, its second and third stations behind it.
    const auto rubBa = universe->getPlanetbyName("RUB BA");
    ASSERT_TRUE(rubBa);
    EXPECT_DOUBLE_EQ(rubBa->angle, -60.0);
    ASSERT_TRUE(rubBa->stats);
    ASSERT_EQ(rubBa->stats->size(), 3u);
    const float px = static_cast<float>(rubBa->parent.lock()->x + platform::cosDeg(-60) * rubBa->orbitRadius);
    EXPECT_DOUBLE_EQ((*rubBa->stats)[1]->x, platform::toInt(px - 6000.0));
    EXPECT_DOUBLE_EQ((*rubBa->stats)[2]->x, platform::toInt(px - 3000.0));
}

TEST(GalaxyGeneration, EveryBodyHasADescriptionAndPopulation) {
    generateGalaxy();
    for (const auto& s : universe->systems)
        for (const auto& b : s->planets) {
            auto p = std::dynamic_pointer_cast<planet>(b);
            if (!p) continue;
            EXPECT_FALSE(p->information.empty()) << p->name;
            EXPECT_GE(p->population, 1000.0f) << p->name;
        }
}

}  // namespace
}  // namespace game
