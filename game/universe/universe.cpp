// The galaxy: the system table, the random-name list, the galaxy's own parts of generation and the galaxy-wide
// queries.
#include "game/universe/universe.h"

#include <algorithm>

#include "game/base/diagnostics.h"
#include "game/base/resources.h"
#include "game/base/text_helpers.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/body.h"
#include "game/universe/factions.h"
#include "game/universe/star_system.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {

// Holds the galaxy object and the steps that fill it. initUniverse loads the pictures and the name
// list, and generation then takes names out of randomNames, which grows shorter with each one. The
// two generation steps here work on systems and belts that must already be in their lists. Both
// take numbers from the shared random sequence, so moving, adding or dropping a draw changes what
// is generated after it. The two name lookups walk the finished systems in order, ignore case and
// give null when nothing matches.
std::shared_ptr<Tuniverse> universe;
std::array<platform::ImagePtr, 2> asteroidParticleImages;

// The comet table in wormholes.cpp refers to five of these names in lower case (Tibefa, KP-FQ1,
// Ackarce, Waessda and Leesti), so renaming one of them here means changing it there too.
const std::vector<std::string> kSystemTable = {
    "P1257+12", "Hish-ui", "Chej",    "Civlov",   "KP-FQ1",  "BD-946",  "Resseth", "Soholia", "Leesti",  "Liaaway",
    "Aolol",    "Andinti", "Belfala", "Waessda",  "Ackarce", "Edanti",  "Aenso",   "Vecance", "Waiool",  "Faedda",
    "Aolbe",    "Olandla", "Miareth", "Beexen",   "Zetia",   "Sophiha", "Enuray",  "Ceenlia", "Loaay",   "Tibefa",
    "Varnby",   "Edsoda",  "Exollia", "Badlands", "Datia",   "Ceayti",  "Aresswa", "Daphice"};

Tuniverse::Tuniverse() = default;

namespace {

// `count` screen clouds for a dust layer, each of a random grey, depth, scale and alpha, drawn in that order.
void buildDustLayer(platform::ObjectList<spaceDust>& layer, int32_t count, int32_t greyLow, int32_t greyHigh,
                    double depthLow, double depthHigh, double scaleLow, double scaleHigh, double alphaLow,
                    double alphaHigh) {
    // Emptied first, so that building the layer again replaces its clouds instead of adding to
    // them.
    layer.clear();
    for (int32_t i = 0; i < count; ++i) {
        // One value serves for red, green and blue, which keeps the cloud a pure grey.
        const int32_t c = platform::Rand(greyLow, greyHigh);
        const auto f = static_cast<float>(platform::Rnd(depthLow, depthHigh));
        const auto s = static_cast<float>(platform::Rnd(scaleLow, scaleHigh));
        const auto a = static_cast<float>(platform::Rnd(alphaLow, alphaHigh));
        // Each draw has its own statement because C++ does not fix the order in which call
        // arguments are evaluated; drawn inside the call below, x and y could trade values between
        // compilers.
        const int32_t y = platform::Rand(-200, 400);
        const int32_t x = platform::Rand(-200, 400);
        auto cloud = spaceDust::createSpaceDust2(x, y, a, s, 1, f);
        cloud->setColour(c, c, c);
        layer.add(cloud);
    }
}

}  // namespace

void Tuniverse::initUniverse(const std::string& folder) {
    dataFolder = folder;
    debugLog("Creating universe information...");
    initStars();
    systems.clear();
    bodies.clear();
    dustLayer_close.clear();
    const std::string images = dataFolder + "/images/";
    for (std::size_t i = 0; i < backgroundImages.size(); ++i) {
        backgroundImages[i] = platform::loadImage(images + "background/" + std::to_string(i) + ".png");
        // The handle can only be set on a picture that was loaded; otherwise the element stays
        // null.
        if (backgroundImages[i]) backgroundImages[i]->setHandle(256, 256);
    }
    for (std::size_t i = 1; i <= 9; ++i) dust[i] = loadCentredImage(images + "clouds/cloud" + std::to_string(i) + ".tga");
    for (std::size_t i = 0; i < planetImages.size(); ++i)
        planetImages[i] = loadCentredImage(images + "planets/" + std::to_string(i) + ".png");
    for (std::size_t i = 1; i <= 7; ++i) sunFlares[i] = loadCentredImage(images + "suns/" + std::to_string(i) + ".png");
    // The moon glows follow the seven suns: moonglow1 goes to element 8 and moonglow4 to element
    // 11. Elements 0 and 12 to 14 are not filled here.
    for (std::size_t i = 1; i <= 4; ++i)
        sunFlares[7 + i] = loadCentredImage(images + "suns/moonglow" + std::to_string(i) + ".png");
    glow_image = loadCentredImage(images + "planets/glow2.png");
    // Throws a GalaxyError when the file cannot be read, which ends the set-up here with the
    // pictures and dust layers below not yet made.
    setupRandomNames(dataFolder + "/text/names2.ovl");
    animations.clear();
    auto explosion = platform::loadAnimImage(images + "animations/explosion.png", 64, 64, 0, 16);
    if (explosion) explosion->midHandle();
    // Added even when the picture is null, so that the explosion holds position 0 of the list
    // either way.
    animations.push_back(explosion);
    targetImage = loadCentredImage(images + "suns/bigglow.png");
    shipLightImages[1] = loadCentredImage(images + "particles/lights/light2.png");
    platform::setMaskColor(0, 0, 0);  // the start-up loader sets magenta again before the pictures that need it
    cloudImage = loadCentredImage(images + "planets/cloud.png");

    // The graphics mode has to be set before this point, since the clouds are spread over the
    // screen and 140 pixels beyond each edge: at a height of 768, y runs from -140 to 908.
    const int32_t width = platform::graphicsWidth(), height = platform::graphicsHeight();
    closeDust.clear();
    for (int i = 0; i < 6; ++i) {
        const auto s = static_cast<float>(platform::Rnd(3.2, 7.3));
        const auto a = static_cast<float>(platform::Rnd(0.1, 0.3));
        const int32_t y = platform::Rand(-140, height + 140);
        const int32_t x = platform::Rand(-140, width + 140);
        closeDust.add(spaceDust::createSpaceDust2(x, y, a, s, 1, 1.0f));
    }
    // This layer is the darker one, and Draw puts it behind the bodies; the near layer below is
    // lighter in colour, has lower alpha and is drawn over them.
    buildDustLayer(dustLayer_close, 9, 40, 120, 0.3, 0.5, 3, 6.6, 0.3, 0.6);
    buildDustLayer(dustLayer_near, 8, 140, 220, 2.3, 4.6, 5, 8.6, 0.1, 0.3);
    debugLog("done.");
}

void Tuniverse::setupRandomNames(const std::string& path) {
    // The read goes into a local first, so a failure throws while the earlier name list is still
    // whole.
    auto lines = platform::readAllLines(path);
    if (!lines) throw GalaxyError("Cannot read the name list " + path);
    randomNames = std::move(*lines);
}

std::string Tuniverse::getRandomSystemName(int32_t index) {
    // The sign is tested before the cast, because -1 turned into a size_t would become a huge
    // position.
    if (index < 0 || static_cast<std::size_t>(index) >= randomNames.size())
        throw GalaxyError("The name list has run out of names (position " + std::to_string(index) + " of " +
                          std::to_string(randomNames.size()) + ")");
    // A copy rather than a reference, since the removal on the next line changes the list that the
    // name is read from.
    const std::string taken = randomNames[static_cast<std::size_t>(index)];
    platform::removeFirst(randomNames, taken);
    return taken;
}

std::string Tuniverse::drawRandomName() {
    // The range shrinks with each name taken: with 500 names the position is drawn from 1 to 499,
    // the next time from 1 to 498. One extra name taken therefore shifts the results of the later
    // draws.
    return getRandomSystemName(platform::Rand(1, static_cast<int32_t>(randomNames.size()) - 1));
}

void Tuniverse::settleFactionsAndBelts() {
    loadFactions(*this, dataFolder + "/text/factions.ovl");  // no draws
    for (const auto& belt : asteroidBelts) {
        belt->closestSystem = getClosestSystemToPoint(platform::toInt(belt->x), platform::toInt(belt->y));
        belt->number = platform::Rand(20, 150);
    }
}

void Tuniverse::describeSystemsAndBelts() {
    for (const auto& s : systems) {
        for (const auto& b : s->planets) {
            auto p = std::dynamic_pointer_cast<planet>(b);
            if (!p) continue;  // the sun
            p->information = system::describePlanet(p->population);
            // A chance of one in twelve. The number is drawn for each planet whatever the outcome,
            // and ring keeps its earlier value when the draw misses.
            if (platform::Rand(1, 12) == 1) p->ring = 1;
        }
        s->getClosestSystem();
        // A chance of one in three, drawn once per system after all its planets have had their
        // ring draws.
        if (platform::Rand(1, 3) == 1) s->lightningSystem = 1;
    }
    for (const auto& belt : asteroidBelts) {
        belt->index = platform::Rand(0, 3);
        belt->angle = static_cast<float>(platform::Rnd(360, 0));
    }
}

std::shared_ptr<system> Tuniverse::getSystemByName(const std::string& systemName) const {
    std::string wanted = systemName;
    // Cuts off a bracketed addition and the spaces before it: "Chej [3]" is looked up as "Chej". A
    // name without a bracket is compared as it stands, untrimmed.
    const auto bracket = wanted.find('[');
    if (bracket != std::string::npos) wanted = platform::trim(wanted.substr(0, bracket));
    for (const auto& s : systems)
        if (equalsIgnoreCase(s->name, wanted)) return s;
    return nullptr;
}

// Searches system by system and returns the first match, so of two planets sharing a name the one
// in the earlier system wins. Unlike getSystemByName, it does not cut off a bracketed addition.
std::shared_ptr<planet> Tuniverse::getPlanetbyName(const std::string& planetName) const {
    for (const auto& s : systems)
        for (const auto& b : s->planets) {
            auto p = std::dynamic_pointer_cast<planet>(b);
            if (p && equalsIgnoreCase(p->name, planetName)) return p;
        }
    return nullptr;
}

}  // namespace game
