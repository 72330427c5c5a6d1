// Queries on star systems and on the galaxy, on small hand-made galaxies.
#include <gtest/gtest.h>

#include "game/base/geometry.h"
#include "game/ships/galaxy_generation.h"
#include "game/ships/system_stations.h"
#include "game/ships/ship_lists.h"
#include "platform/text.h"
#include "game/ships/station.h"
#include "game/universe/body.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "tests/game/galaxy_fixture.h"

namespace game {
namespace {

// Asks the lookups, pickers and list operations for systems, stations and planets about worlds so
// small that the expected answers can be read off the setup. Each fixture test starts from a reset
// world, builds it through the two helpers, sets the fields a query depends on and then asks.
// Creation enters systems and stations into shared global lists by itself, so creation order is
// list order, and several expectations rely on it.
class SystemQueries : public ::testing::Test {
protected:
    void SetUp() override { testing::resetWorld(); }

    static std::shared_ptr<system> addSystem(const std::string& name, float x, float y) {
        auto s = system::New();
        s->name = name;
        s->x = x;
        s->y = y;
        return s;
    }

    static std::shared_ptr<station> addStation(const std::string& name, const std::shared_ptr<system>& s, int32_t x = 0,
                                               int32_t y = 0) {
        return station::Create("pic.png", name, x, y, s);
    }
};

TEST_F(SystemQueries, SecurityTextsChangeAtEachThreshold) {
    const struct {
        float technology;
        const char* text;
    } cases[] = {{0.0f, "EXTREMELY DANGEROUS"}, {0.29f, "EXTREMELY DANGEROUS"}, {0.3f, "DANGERSOME"},
                 {0.5f, "RISKY"},               {0.7f, "SAFE"},                 {0.8f, "VERY SAFE"},
                 {0.9f, "SECURE"},              {1.0f, "SECURE"}};
    system s;
    for (const auto& c : cases) {
        s.technology = c.technology;
        EXPECT_EQ(s.getStringSecurity(), c.text) << c.technology;
    }
}

// The whole name has to match once case, outer spaces and the bracketed part are disregarded, so a
// mere beginning such as Che finds nothing. With the bracket first, no name is left to match.
TEST_F(SystemQueries, SystemByNameIgnoresCaseAndAMapPositionSuffix) {
    addSystem("Hish-ui", 0, 0);
    const auto chej = addSystem("Chej", 10, 10);
    EXPECT_EQ(universe->getSystemByName("Chej [81,-91]"), chej);
    EXPECT_EQ(universe->getSystemByName("  chej   [x,y]"), chej);
    EXPECT_EQ(universe->getSystemByName("CHEJ"), chej);
    EXPECT_EQ(universe->getSystemByName("Che"), nullptr);
    EXPECT_EQ(universe->getSystemByName("[Chej]"), nullptr);
    EXPECT_EQ(getSystemFromName("cHEJ"), chej);
    EXPECT_EQ(getSystemFromName("Chej [1,2]"), nullptr);  // only the universe's lookup cuts the suffix
}

// The copy in kept holds the universe alive while the global pointer is empty, and is put back at
// the end. The calls without an expectation pass by merely returning.
TEST_F(SystemQueries, WithoutAUniverseTheGalaxyQueriesFindNothing) {
    const auto kept = universe;
    const auto chej = addSystem("Chej", 1, 2);
    universe.reset();
    EXPECT_EQ(getSystemFromName("Chej"), nullptr);
    EXPECT_EQ(getSystemByGridPosition(1, 2), nullptr);
    EXPECT_EQ(getRandomOtherSystem(nullptr, 0), nullptr);
    EXPECT_EQ(getAnyRandomSystem(0), nullptr);
    sortSystemsNearestFirst();
    setAllSystemsInvisible();
    chej->getClosestSystem();
    EXPECT_EQ(chej->closestSystemToThisSystem.lock(), nullptr);
    EXPECT_TRUE(system::New());
    universe = kept;
}

// The search passes over the system itself. B and C both lie 1000 from A, so list order decides;
// seen from B, A is 1000 away and C 2000.
TEST_F(SystemQueries, ClosestSystemWithinTheLimitFirstOfEqualsWins) {
    const auto a = addSystem("A", 0, 0);
    const auto b = addSystem("B", 1000, 0);
    const auto c = addSystem("C", -1000, 0);
    const auto far = addSystem("Far", 0, 60000000);
    for (const auto& s : universe->systems) s->getClosestSystem();
    EXPECT_EQ(a->closestSystemToThisSystem.lock(), b);  // B and C are equally near; B comes first
    EXPECT_EQ(b->closestSystemToThisSystem.lock(), a);
    EXPECT_EQ(far->closestSystemToThisSystem.lock(), nullptr);  // nothing within 55,000,000 units

    // Just inside the limit, and exactly representable as a float, whose steps are 4 at this size.
    // B and C lie 1000 to the side, so they are no nearer than A, which also comes first.
    far->y = 54999000;
    far->getClosestSystem();
    EXPECT_EQ(far->closestSystemToThisSystem.lock(), a);
    (void)c;
}

TEST_F(SystemQueries, StationPickersHonourAvailabilityDestructionAndPirates) {
    const auto s = addSystem("S", 0, 0);
    const auto other = addSystem("Other", 500000, 0);
    const auto pirate = addStation("Hideout", s);
    pirate->pirateStation = 1;
    const auto lawful = addStation("Port", s);
    const auto closed = addStation("Closed", s);
    closed->available = 0;
    const auto wreck = addStation("Wreck", s);
    wreck->destroyed = 1;
    addStation("Elsewhere", other);

    const auto open = compileStationsHere(*s, 1);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0], pirate);
    EXPECT_EQ(open[1], lawful);
    // The last argument admits pirate stations. The pick is random, so it is repeated: with 0 a
    // wrongly admitted station would show itself, and with 1 the pirate one has to come up at
    // least once.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(getRandomStation(*s, 1, 0), lawful);
    bool sawPirate = false;
    for (int i = 0; i < 200; ++i) sawPirate = sawPirate || getRandomStation(*s, 1, 1) == pirate;
    EXPECT_TRUE(sawPirate);
    // A 0 for availability asks for closed stations instead of dropping the filter, so neither the
    // open ones nor the wreck are returned.
    EXPECT_EQ(getRandomStation(*s, 0, 1), closed);
    EXPECT_EQ(doesThisSystemHaveStations(s.get()), 1);
    EXPECT_EQ(doesThisSystemHaveStations(addSystem("Empty", 9, 9).get()), 0);
    // Every station of the system, in list order, whatever its state; a station being simulated (in
    // currentShips only) is not one of the kept stations.
    const auto simulated = addStation("Simulated", s);
    specialShips2.remove(simulated);
    currentShips.add(simulated);
    EXPECT_EQ(allStationsHere(*s), (std::vector<std::shared_ptr<station>>{pirate, lawful, closed, wreck}));
}

TEST_F(SystemQueries, StationsLeaveTheSimulatedListForTheKeptList) {
    const auto s = addSystem("S", 0, 0);
    const auto st = addStation("Port", s, 12, 34);
    EXPECT_FALSE(currentShips.contains(st));
    EXPECT_TRUE(specialShips2.contains(st));
    EXPECT_EQ(st->x, 12);
    EXPECT_EQ(st->y, 34);
    EXPECT_EQ(st->size, 3.2f);
    EXPECT_GE(st->angle, 0.0f);
    EXPECT_LT(st->angle, 360.0f);
    EXPECT_EQ(st->hull, 50000.0f);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the seed
    // begins with random-.
    EXPECT_EQ(st->randomSeed.rfind("random-", 0), 0u);
}

TEST_F(SystemQueries, PlanetQueries) {
    const auto s = addSystem("S", 0, 0);
    EXPECT_EQ(s->getRandomPlanet(), nullptr);
    auto theSun = std::make_shared<sun>();
    s->planets.add(theSun);
    EXPECT_EQ(s->getRandomPlanet(), nullptr);  // the sun is never chosen
    auto p = std::make_shared<planet>();
    p->name = "Veld";
    p->orbitRadius = 40000;
    auto moon = std::make_shared<planet>();
    moon->name = "Veld I";
    moon->amAMoon = 1;
    moon->orbitRadius = 15000;
    s->planets.add(moon);
    s->planets.add(p);
    EXPECT_EQ(s->getFurthestPlanet(), 40000);
    EXPECT_EQ(universe->getPlanetbyName("veld i"), moon);

    const auto st = addStation("Veld Station 1", s, 1000, 0);
    const auto farStation = addStation("Veld Station 2", s, 30000000, 0);
    p->stats = std::make_shared<platform::ObjectList<station>>();
    p->stats->add(st);
    EXPECT_EQ(getPlanetAttachedToStation(*s, st.get()), p);
    // Attachment is decided by the planet's own stats list: a station of the same system that is
    // not in that list has no planet.
    EXPECT_EQ(getPlanetAttachedToStation(*s, farStation.get()), nullptr);
    EXPECT_EQ(getClosestStationToPlanet(s.get(), p.get()), st);
    EXPECT_EQ(getClosestStationToPlanet(s.get(), nullptr), nullptr);
    st->x = 26000000;  // both now beyond the 25,000,000 limit
    EXPECT_EQ(getClosestStationToPlanet(s.get(), p.get()), nullptr);
}

// The systems are created with distances 900, 0 and 400, so a list left alone or merely reversed
// would fail.
TEST_F(SystemQueries, SortingByDistanceDescendingPutsTheNearestFirst) {
    const auto far = addSystem("Far", 0, 0);
    const auto here = addSystem("Here", 0, 0);
    const auto mid = addSystem("Mid", 0, 0);
    far->distanceToPlayer = 900;
    here->distanceToPlayer = 0;
    mid->distanceToPlayer = 400;
    sortSystemsNearestFirst();
    EXPECT_EQ(universe->systems[0], here);
    EXPECT_EQ(universe->systems[1], mid);
    EXPECT_EQ(universe->systems[2], far);
}

TEST_F(SystemQueries, GalaxyWidePickersAndGrid) {
    const auto a = addSystem("A", 0, 0);
    const auto b = addSystem("B", 0, 0);
    b->gx = 3;
    b->gy = -2;
    addStation("Port", b);
    EXPECT_EQ(getSystemByGridPosition(3, -2), b);
    EXPECT_EQ(getSystemByGridPosition(3, 3), nullptr);
    for (int i = 0; i < 20; ++i) {
        // A is excluded here by the argument, and below by having no station, which leaves B as
        // the sole candidate; the repeats guard against a lucky draw.
        EXPECT_EQ(getRandomOtherSystem(a.get(), 0), b);
        EXPECT_EQ(getAnyRandomSystem(1), b);
        EXPECT_EQ(getAnyRandomSystem(1), b);
    }
    b->destroyed = 1;
    EXPECT_EQ(getRandomOtherSystem(a.get(), 0), nullptr);  // no candidate: null, not a fault
    a->visible = b->visible = 1;
    setAllSystemsInvisible();
    EXPECT_EQ(a->visible + b->visible, 0);
}

// The move shifts everything by the difference between the old and the new centre, here -1000 and
// -2000, so offsets within the system are kept: the planet goes from 1500, 2000 to 500, 0.
TEST_F(SystemQueries, MovingASystemMovesEverythingInIt) {
    const auto s = addSystem("S", 1000, 2000);
    auto p = std::make_shared<planet>();
    p->x = 1500;
    p->y = 2000;
    s->planets.add(p);
    const auto st = addStation("Port", s, 1600, 2100);
    moveSystemTo(*s, 0, 0);
    EXPECT_EQ(s->x, 0.0f);
    EXPECT_EQ(p->x, 500.0);
    EXPECT_EQ(p->y, 0.0);
    EXPECT_EQ(st->x, 600.0);
    EXPECT_EQ(st->y, 100.0);
}

// Names clash regardless of case. The later station takes a random name and uses it up, so four
// names become three; the entry at index 0 is not handed out.
TEST_F(SystemQueries, DuplicateStationNamesAreRenamedTheFirstKeepsItsName) {
    universe->randomNames = {"never", "Tovar", "Milo", "Kesh"};
    const auto s = addSystem("S", 0, 0);
    const auto first = addStation("Port Arn", s);
    const auto second = addStation("PORT ARN", s);
    const auto third = addStation("Quay", s);
    makeStationNamesUnique(*universe);
    EXPECT_EQ(first->name, "Port Arn");
    EXPECT_NE(platform::lower(second->name), "port arn");
    EXPECT_NE(second->name, "never");
    EXPECT_EQ(third->name, "Quay");
    EXPECT_EQ(universe->randomNames.size(), 3u);
}

// The argument is an index: 1 takes b and removes it, which leaves two names, so index 2 is then
// past the end and throws. A names file that does not exist raises the same error type.
TEST_F(SystemQueries, RandomNamesAreTakenOnceAndRunningOutIsAnError) {
    universe->randomNames = {"a", "b", "c"};
    EXPECT_EQ(universe->getRandomSystemName(1), "b");
    EXPECT_EQ(universe->randomNames, (std::vector<std::string>{"a", "c"}));
    EXPECT_THROW(universe->getRandomSystemName(2), GalaxyError);
    EXPECT_THROW(universe->setupRandomNames("/nonexistent/names2.ovl"), GalaxyError);
}

TEST(Geometry, FastDistance) {
    EXPECT_EQ(fastDistance(3, 4), 5);
    EXPECT_EQ(fastDistance(10, 0), 10);
    EXPECT_EQ(fastDistance(-10, 0), 10);
    EXPECT_EQ(fastDistance(0, 0), 0);
    // Long distances keep their size instead of wrapping around 32 bits.
    EXPECT_NEAR(fastDistance(30000000, 0), 30000000, 30000000 / 50);
    // The true distance is about 2,828,000,000, above the largest signed 32-bit value of
    // 2,147,483,647, so the result stops there instead of turning negative.
    EXPECT_EQ(fastDistance(-2000000000, 2000000000), INT32_MAX);
}

}  // namespace
}  // namespace game
