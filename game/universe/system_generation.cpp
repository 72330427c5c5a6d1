// Star system generation. Every random draw below is part of the galaxy's fixed sequence: the draws are made in
// exactly this order, one per statement marked with a numbered step, and nothing else may draw in between, except
// the stations of an inhabited planet (step 11.4.7), which the ships floor places between generatePlanet and
// addMoonsAndPlanet (game/ships/galaxy_generation.cpp). Draws whose value is not used are still taken
// ("discarded").
#include <array>
#include <cmath>

#include "game/base/geometry.h"
#include "game/base/name_helpers.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

using platform::Rand;
using platform::Rnd;

// sunClass = kSunClassTable[Rand(1, 27)]
constexpr std::array<int32_t, 28> kSunClassTable = {0, 7, 7, 6, 6, 5, 5, 5, 4, 3, 2, 2, 2, 1, 1,
                                                    7, 7, 7, 6, 6, 6, 5, 5, 4, 4, 3, 2, 1};

struct SunClass {
    const char* info;
    int32_t minPlanets, maxPlanets;
    int32_t r, g, b;
    int32_t firstOrbit;
};

// Indexed by sun class 1 to 7.
constexpr std::array<SunClass, 8> kSunClasses = {{
    {"", 0, 0, 255, 255, 255, 0},
    {"O Class Sun", 1, 2, 109, 207, 246, 0},
    {"B Class Sun", 1, 3, 109, 207, 246, 94000},
    {"A Class Sun", 1, 3, 109, 207, 246, 37600},
    {"F Class Sun", 2, 5, 177, 233, 255, 22560},
    {"G Class Sun", 2, 5, 255, 251, 137, 18800},
    {"K Class Sun", 2, 5, 246, 159, 56, 7520},
    {"M Class Sun", 2, 5, 219, 0, 0, 0},
}};

// moons = kMoonCounts[Rand(0, 14)]
constexpr std::array<int32_t, 15> kMoonCounts = {0, 0, 0, 1, 1, 0, 0, 0, 2, 2, 1, 0, 0, 0, 0};

// Systems placed by hand after their grid cell is taken: x and y changes.
struct PositionOffset {
    const char* name;
    float dx, dy;
};
constexpr std::array<PositionOffset, 4> kPositionOffsets = {{
    {"edsoda", -0.9f * 80000, 0},
    {"loaay", 0, -0.9f * 80000},
    {"belfala", -0.9f * 80000, -0.9f * 120000},
    {"edanti", 0.9f * 150000, -0.9f * 120000},
}};

// Description texts, rows 1-based (element 0 unused).
constexpr std::array<const char*, 10> kTerrainA = {
    "",
    "Barren world, little atmosphere. ",
    "A wasteland. ",
    "Continual tectonic activity on planet. ",
    "Varied landscape,mostly rocky and mountainous. ",
    "Ocean world. Methane/sulphor atmosphere ",
    "Barren rocky world. ",
    "Ocean world with small volcanic arcapelegos. ",
    "Desert world with large seasonal lakes. ",
    "Heavily volcanic planet. Sulphurous vents erupt daily. "};
constexpr std::array<const char*, 8> kFeatureA = {
    "",
    "Fast temperature changes and radiation. ",
    "Nanos have left cities a skeletal steel framework. ",
    "Frequent dust storms rage for years. ",
    "Interesting indiginous flora (before nanos) enhabiting large equatorial swamplands. ",
    "Powerful seasonal storms. ",
    "Unpredictable aggressive quadraped beasts have just been re-introduced.",
    "Extensive underground cave system. "};
constexpr std::array<const char*, 10> kTerrainB = {
    "",
    "Temperate world, oxygen/nitrogen atmosphere. ",
    "Temperate planet that used to support life. ",
    "Mountainous ice world, rich in minerals. ",
    "Was home to interesting indiginous flora and fauna. ",
    "Calm ocean world. ",
    "Rocky world with glacial valleys. ",
    "Ocean world with continental land masses. ",
    "Desert world with massive limestone caverns. ",
    "Volcanic planet. Eruptions yearly. "};
constexpr std::array<const char*, 8> kFeatureB = {
    "",
    "Moderate temperature changes and radiation. ",
    "Used to home lifestock bred in industrial farms. ",
    "Frequent EM storms. ",
    "Introduced flora enhabiting large equatorial swamplands, now evaporated. ",
    "Powerful seasonal storms. ",
    "Long extinct complex indigienous ecosystem. ",
    "Intermittent tectonic activity. "};
constexpr std::array<const char*, 6> kTerrainC = {
    "",
    "Architipal standard temperate world. ",
    "Temperate planet. Atmosphere now mostly nitrogen. ",
    "Mountainous ice world, rich in minerals. ",
    "Picturesque planet. Beautiful mountainous peaks. ",
    "Spectacular ocean views from orbit."};
constexpr std::array<const char*, 8> kFeatureC = {
    "",
    "Radiation shielded. ",
    "Remains of luxurious pleasure domes. ",
    "It was terraformed to perfection before the nanos. ",
    "Used to have indiginous fauna which were domesticated and servile. ",
    "Beautiful sunsets and natural springs. ",
    "The destroyed cities were served climate controlled by large reactors. ",
    "Originally had lush jungles and a complex biosphere. "};

// The name a caller gave for planet i, if any ("null" and missing entries give none).
bool givenPlanetName(const std::vector<std::string>& names, int32_t i, std::string& name) {
    if (i < 0 || static_cast<std::size_t>(i) >= names.size() || names[static_cast<std::size_t>(i)] == "null")
        return false;
    name = names[static_cast<std::size_t>(i)];
    return true;
}

}  // namespace

int32_t system::generateSun(const std::string& systemName, int32_t atX, int32_t atY) {
    Tuniverse& u = *universe;

    // 1. Name.
    name = systemName;
    setVisible(0);
    if (name.empty()) name = u.drawRandomName();

    // 2. Sun class, then its planet count.
    sunClass = kSunClassTable[static_cast<std::size_t>(Rand(1, 27))];
    const SunClass& cls = kSunClasses[static_cast<std::size_t>(sunClass)];
    sunInfo = cls.info;
    numberOfPlanets = Rand(cls.minPlanets, cls.maxPlanets);
    r = cls.r;
    g = cls.g;
    b = cls.b;
    const int32_t orbit = cls.firstOrbit;

    // 3.
    glowImage = 8;

    // 4. Position: x, then y.
    x = atX != 0 ? static_cast<float>(atX) : static_cast<float>(Rnd(-10000000, 10000000));
    y = atY != 0 ? static_cast<float>(atY) : static_cast<float>(Rnd(-10000000, 10000000));

    // 5. Grid cell from the position before the named offsets.
    gx = platform::toInt(x / static_cast<float>(kUnitsPerLy) * 2.0f);
    gy = platform::toInt(y / static_cast<float>(kUnitsPerLy) * 2.0f);

    // 6. Named offsets.
    for (const auto& offset : kPositionOffsets) {
        if (platform::lower(name) == offset.name) {
            x += offset.dx;
            y += offset.dy;
        }
    }

    // 7. Galaxy-map position.
    map_x = 400.0f + x / 45600.0f;
    map_y = static_cast<float>(u.screenHeight / 2) + y / 57000.0f;

    // 8. Belts: their count, then per belt radius, dy, dx.
    const int32_t extraBelts = Rand(0, 4);
    for (int32_t i = 0; i <= extraBelts; ++i) {
        const int32_t radius = Rand(600, 1200);
        const int32_t dy = Rand(-75200, 75200);
        const int32_t dx = Rand(-75200, 75200);
        asteroidPosition::Create(platform::toInt(x + static_cast<float>(dx)), platform::toInt(y + static_cast<float>(dy)),
                                 radius, 50, 1);
    }

    // 9.
    loaded = 1;

    // 10. The sun and its flares.
    sun1 = std::make_shared<sun>();
    sun1->name = name;
    sun1->x = x;
    sun1->y = y;
    sun1->z = 0;
    sun1->r = r;
    sun1->g = g;
    sun1->b = b;
    sun1->loadFlares();
    planets.add(sun1);
    u.addBody(sun1);
    return orbit;
}

system::GeneratedPlanet system::generatePlanet(int32_t i, int32_t populationLevel, int32_t& orbit,
                                               const std::vector<std::string>& namesOfPlanets) {
    Tuniverse& u = *universe;

    // 11.1 Orbit.
    orbit += Rand(13160, 30080);

    // 11.2 Picture, size, orbit and angle.
    auto p = std::make_shared<planet>();
    p->parent = sun1;
    p->image = Rand(0, 15);
    p->sx = static_cast<float>(Rnd(3, 9) * 4);
    p->orbitRadius = orbit;
    p->angle = Rnd(0, 360);

    // 11.3 Inhabited?
    const bool inhabited = Rand(1, 22) < 5 * populationLevel + 6;

    if (inhabited) {
        // 11.4.1 Name.
        if (!givenPlanetName(namesOfPlanets, i, p->name)) p->name = u.drawRandomName();

        // 11.4.2 The system's technology and economy values, drawn anew for every inhabited planet.
        habited = 1;
        technology = static_cast<float>(Rnd(0.3, 1));
        quantModifier = static_cast<float>(technology * Rnd(0.2, 0.9));
        priceModifier = static_cast<float>(technology * Rnd(0.6, 0.9));
        for (std::size_t j = 1; j <= 10; ++j) {
            const double share = Rnd(0, 0.4);
            const double scale = technology * Rnd(0.2, 0.6);
            variable[j] = static_cast<float>(share * scale);
        }

        // 11.4.3
        p->information = "Past Colony";
        Rnd(0.2, 2.6);  // discarded
        p->population = 0;

        // 11.4.4 Inhabited planets use the first two pictures.
        p->image = Rand(0, 1);

        // 11.4.5
        if (platform::lower(p->name) == "rub ba") {
            p->orbitRadius = orbit / 2;
            p->angle = -60;
        }
    } else {
        // 11.5 Uninhabited: no draws.
        p->information = "Uninhabited Rock";
        if (!givenPlanetName(namesOfPlanets, i, p->name)) p->name = name + " " + toRoman(i + 1);
    }
    return {p, inhabited};
}

void system::addMoonsAndPlanet(const std::shared_ptr<planet>& p) {
    Tuniverse& u = *universe;

    // 11.6 Moons: the count, then per moon its orbit, angle and size.
    const int32_t moons = kMoonCounts[static_cast<std::size_t>(Rand(0, 14))];
    for (int32_t m = 0; m < moons; ++m) {
        auto moon = std::make_shared<planet>();
        moon->name = p->name + " " + toRoman(m + 1);
        moon->parent = p;
        moon->orbitRadius = platform::toInt((m + 1) * (18800 * Rnd(0.7, 0.85)));
        moon->angle = Rnd(0, 360);
        moon->sx = static_cast<float>(Rnd(0.3, 1.8) * 4);
        moon->image = 5;
        moon->amAMoon = 1;
        planets.add(moon);
        u.addBody(moon);
    }

    // 11.7 The planet takes its orbital position; its moons stand before it in `planets`.
    p->update(PlayerView{});  // its place on the orbit; no player is involved yet
    planets.add(p);
    u.addBody(p);
}

std::string system::describePlanet(float& population) {
    // 1. Population band.
    const int32_t band = Rand(1, 10);
    switch (band) {
        case 1: population = static_cast<float>(Rand(1000, 2000)); break;
        case 2: population = static_cast<float>(Rand(2000, 21000)); break;
        case 3: population = static_cast<float>(Rand(120000, 3500000)); break;
        case 4:
        case 5:
        case 6: population = static_cast<float>(Rand(3500000, 8800000)); break;
        case 7: population = static_cast<float>(Rand(1200000, 35000000)); break;
        case 8:
        case 9: population = static_cast<float>(Rand(35000000, 88000000)); break;
        default: population = static_cast<float>(Rand(77000000, 88000000)); break;
    }

    // 2. Text class.
    const int32_t k = band + Rand(-1, 1);
    Rand(0, 1);  // discarded

    // 3.-5. Terrain, then feature; a richer class replaces the texts but its earlier draws are still made.
    std::string terrain, feature;
    if (k < 5) {
        terrain = kTerrainA[static_cast<std::size_t>(Rand(1, 9))];
        feature = kFeatureA[static_cast<std::size_t>(Rand(1, 7))];
    }
    if (k > 4) {
        terrain = kTerrainB[static_cast<std::size_t>(Rand(1, 9))];
        feature = kFeatureB[static_cast<std::size_t>(Rand(1, 7))];
    }
    if (k > 8) {
        terrain = kTerrainC[static_cast<std::size_t>(Rand(1, 5))];
        feature = kFeatureC[static_cast<std::size_t>(Rand(1, 7))];
    }
    return terrain + feature;
}

}  // namespace game
