// The bio reader's panel: the bio drawn from a person's name and its posting as boxed texts.
#include "game/stations/bio_reader.h"

#include <array>
#include <cstdlib>

#include "game/base/open_page.h"
#include "game/ships/system_stations.h"
#include "game/ui_kit/timed_texts.h"
#include "game/base/name_helpers.h"
#include "game/stations/interior_figures.h"
#include "game/ships/person.h"
#include "game/ships/small_talk.h"
#include "game/ships/station.h"
#include "game/stations/station_interior.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

using platform::Rand;

constexpr int32_t kNear = 50;
constexpr int32_t kLeftColumn = 28, kRightColumn = 480, kTop = 374, kBelowTitle = 399, kLineStep = 12;

constexpr std::array<const char*, 5> kNews = {"NO PREFERENCE", "COUNCIL NEWS", "JIA KUN REPORTER", "SHOU DE GAZETTE",
                                              "TAOIST OPINION"};
constexpr std::array<const char*, 5> kMoods = {"RESERVED", "NOT TALKATIVE", "QUIET", "SILENT", "IN A REVERIE"};
constexpr std::array<const char*, 12> kStarSigns = {"ARIES", "TAURUS",   "GEMINI",    "CANCER",      "LEO",     "VIRGO",
                                                    "PISCES", "AQUARIUS", "CAPRICORN", "SAGITTARIUS", "SCORPIO", "LIBRA"};
constexpr std::array<const char*, 7> kOpinions = {"COMPLETE TURD", "COMPLETELY BELIEVE", "COLD READING, INNIT",
                                                  "SHIT",          "GOOD",               "SOMETIMES CORRECT",
                                                  "MONEY MAKING CRAP"};
constexpr std::array<const char*, 18> kDrinks = {"BAJORAN BANG",
                                                 "SLUG-O COLA AND RUM",
                                                 "MILK",
                                                 "COKE",
                                                 "GIN AND TONIC",
                                                 "NICE CUP OF TEA",
                                                 "FIREWINE",
                                                 "DELAVIAN HOT CHOCOLATE",
                                                 "COE-APRIS",
                                                 "COE-APRIS DELUXE",
                                                 "SIKA",
                                                 "ANY",
                                                 "DON'T DRINK",
                                                 "I CANNOT INGEST FLUIDS",
                                                 "WATER",
                                                 "ACID OF ANY KIND",
                                                 "TRIXIAN BUMBLEJUICE",
                                                 "TESCO ORANGE HIGH-JUICE"};

template <std::size_t N>
const char* drawFrom(const std::array<const char*, N>& table) {
    return table[static_cast<std::size_t>(Rand(1, static_cast<int32_t>(N)) - 1)];
}

std::string randomBirthplace() {
    const auto where = getAnyRandomSystem(1);
    const auto at = where ? getRandomStation(*where, 1, 1) : nullptr;
    return at ? at->name : "";
}

}  // namespace

std::vector<BioLine> composeBioPanel(const station_person& figure) {
    std::vector<BioLine> lines;
    int32_t y = kTop;
    lines.push_back({"Bio for " + figure.name, kLeftColumn, y, true});
    y = kBelowTitle;
    auto add = [&](const std::string& text) {
        lines.push_back({text, kLeftColumn, y, false});
        y += kLineStep;
    };

    platform::seedRandom(seedFromString(figure.name));
    int32_t age = Rand(19, 65);
    std::string birthplace = randomBirthplace();
    if (Rand(1, 45) == 1) {
        age = Rand(70, 200);
        birthplace = "ON PLANET";
    }
    add("AGE: " + platform::intToText(age));
    add("BORN: " + platform::upper(birthplace));
    add(std::string("FAVOURITE NEWS: ") + drawFrom(kNews));
    add(std::string("MOOD: ") + (figure.convoFile == "freeform" ? drawFrom(kMoods) : "TALKATIVE"));
    add(std::string("STAR SIGN: ") + drawFrom(kStarSigns));
    add(std::string("OPINION ON STAR SIGNS: ") + drawFrom(kOpinions));
    add(std::string("FAVOURITE DRINK: ") + drawFrom(kDrinks));
    add(std::string(92, '-'));
    std::string opening, place, firstFact, secondFact;
    composeBio(figure.name, opening, place, firstFact, secondFact);
    add(opening + place);
    add(firstFact);
    add(secondFact);

    lines.push_back({" CRIMINAL RECORD:", kRightColumn, kTop, true});
    y = kBelowTitle;
    auto addCrime = [&](const std::string& text) {
        lines.push_back({text, kRightColumn, y, false});
        y += kLineStep;
    };
    if (Rand(1, 5) == 1) {
        for (int32_t n = Rand(1, 4); n > 0; --n) addCrime("   " + drawCrime());
    } else {
        addCrime("    CLEAN");
    }
    platform::seedRandom(platform::millisecs());
    return lines;
}

void updateBioReader() {
    if (!bioPerson || !playerPerson) return;
    station_person& figure = *bioPerson;
    const int32_t px = playerPerson->x;
    if (std::abs(px - (figure.x - px)) >= kNear) {
        if (activeScreen == kNoPage) fadeOutHintTexties(1);
        return;
    }
    if (figure.bioread != 0) return;
    fadeOutHintTexties(1);
    figure.bioread = 1;
    for (const BioLine& line : composeBioPanel(figure))
        texty::Create(line.text, line.x, line.y, -1, 0, 0, 0, line.bigFont ? 1 : 0, 0, 1);
}

}  // namespace game
