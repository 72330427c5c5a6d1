// Building the station interior's scene: layers, consoles, the player's figure and the crowd.
#include "game/stations/interior_population.h"

#include <cstddef>
#include <string>

#include "game/base/diagnostics.h"
#include "game/base/name_helpers.h"
#include "game/base/resources.h"
#include "game/ships/space_battles.h"
#include "game/ships/upgrades.h"
#include "game/stations/bar_life.h"
#include "game/ships/person.h"
#include "game/base/pick_random_file.h"
#include "game/base/sprite_file_name.h"
#include "game/ships/station.h"
#include "game/stations/walker_base.h"
#include "game/stations/story_director.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// Ends in a slash because file-name stems are appended straight to it, while the folder names
// below have none: they are handed over as whole folders, and makeStanders adds the slash itself.
const std::string kBackgrounds = "data/stations/backgrounds/";
const std::string kStandingFolder = "data/stations/standing_at_bar";
const std::string kPoliceFolder = "data/stations/police";
const std::string kBarScripts = "data/scripts/bar";

// The fixed figures at the far end of the bar of "frija": name, place, depth and side. Each one's picture is
// named after its first name.
struct FixedFigure {
    const char* name;
    // Goes between the special characters folder and "_50x108_1.person" to form the file name, so
    // it must match the file's spelling.
    const char* picture;
    int32_t x, y, z, direction;
};
const FixedFigure kFrijaFigures[] = {
    {"MARLO VENN", "marlo", 1564, 313, -2, -1},
    {"ISKA DORR", "iska", 1512, 314, -1, 1},
    {"TOBIN GALE", "tobin", 1470, 310, -2, 1},
};

// A list of x values each used once.
class PositionPool {
public:
    void add(int32_t x) { places_.push_back(x); }
    bool empty() const { return places_.empty(); }
    void clear() { places_.clear(); }
    // A random place, removed.
    int32_t take() {
        // The pool must not be empty here, since the range would then end at -1 and there would be
        // nothing to index; callers test empty() first. From 960, 1005 and 1050, a draw of 1
        // returns 1005 and leaves the other two in order.
        const auto i = static_cast<std::size_t>(platform::Rand(0, static_cast<int32_t>(places_.size()) - 1));
        const int32_t x = places_[i];
        places_.erase(places_.begin() + static_cast<std::ptrdiff_t>(i));
        return x;
    }

private:
    std::vector<int32_t> places_;
};

// Restarts the shared random sequence at a point that depends on the name alone, so what is drawn
// next no longer depends on how many numbers earlier steps used up.
void reseedFrom(const station& at) { platform::seedRandom(seedFromString(at.name)); }

// A strip cut into cells of the given size, handle (hx, hy).
platform::ImagePtr loadCutStrip(const std::string& file, int32_t w, int32_t h, int32_t count, float hx, float hy) {
    auto strip = platform::loadAnimImage(file, w, h, 0, count);
    if (strip) strip->setHandle(hx, hy);
    return strip;
}

// A single picture with its handle at (hx, hy); hy below 0 stands for its height.
platform::ImagePtr loadFigurePicture(const std::string& file, float hx, float hy) {
    auto picture = file.empty() ? nullptr : platform::loadImage(file);
    // With the handle's y at the picture's height, the figure's y is where its feet stand,
    // whatever the picture's size.
    if (picture) picture->setHandle(hx, hy < 0 ? static_cast<float>(picture->height()) : hy);
    return picture;
}

// The order of the calls is part of the result: the picks share one seeded random sequence, so
// adding, dropping or moving one changes what the later ones choose. Depths run from 5, the far
// background, to -11, the roofs nearest the viewer.
void addLayers(const station& at) {
    addStationLayer(pickRandomFile(kBackgrounds + "corridor"), 0, 0, 5);
    // A pirate station has one fixed bar picture and skips the random pick.
    addStationLayer(at.pirateStation != 0 ? kBackgrounds + "pirate.png" : pickRandomFile(kBackgrounds + "bar"), 800,
                    0, 5);
    addStationLayer(pickRandomFile(kBackgrounds + "leftwall"), -146, 0, 3);
    addStationLayer(pickRandomFile(kBackgrounds + "barfore"), 800, 0, -4);
    addStationLayer(pickRandomFile("data/stations/misc/ticket machines"), 237, -54, 4);
    addStationLayer(pickRandomFile(kBackgrounds + "roofs"), 0, 0, -11);
    // The count is drawn once, when the loop starts, and gives two or three piping layers laid
    // over each other at the same spot.
    for (int32_t i = platform::Rand(2, 3); i > 0; --i)
        addStationLayer(pickRandomFile(kBackgrounds + "corridorpiping"), 0, 0, -10);
    addStationLayer(pickRandomFile(kBackgrounds + "barfore2"), 800, 0, -10);
    // The bar's drinks have no places to stand on, so none is shown; their draw keeps the sequence.
    reseedFrom(at);
    platform::Rand(2, 4);
    reseedFrom(at);
    // This pick comes straight after a fresh seed, so the sign follows from the station's name
    // whatever the layers above used up.
    addStationLayer(pickRandomFile("data/stations/bar_neon_signs"), 800, 0, -5);
}

void makeMonitorAndNewsScreen(InteriorCast& cast) {
    monitorImage = BigImage::Create(loadImageOrQuit(pickRandomFile("data/images/hud/monitors")));
    // A BigImage is placed from the screen centre, so this offset moves its centre to that of the
    // design screen, (400, 300). On a 1280 x 720 screen it is (-240, -60), and 640 - 240 = 400,
    // 360 - 60 = 300.
    monitorImage->setPosition(static_cast<float>((800 - platform::graphicsWidth()) / 2),
                              static_cast<float>((600 - platform::graphicsHeight()) / 2));
    const std::string misc = "data/stations/misc/";
    cast.newsScreen = platform::loadAnimImage(
        misc + (platform::Rand(1, 2) == 1 ? "barTvNews 120X120_8.png" : "barTvNewsBlack 120X120_8.png"), 120, 120, 0,
        8);
    const int32_t stage = storyVars[kStoryStage];
    // Story stages 21 to 28, both included, show the wanted strip of 12 cells; every other stage
    // shows the ordinary one of 16, so code that steps through the overlay cannot assume one
    // length.
    cast.newsOverlay = stage >= 21 && stage <= 28
                           ? platform::loadAnimImage(misc + "wantedbarTVovers 120x120_12.png", 120, 120, 0, 12)
                           : platform::loadAnimImage(misc + "barTVovers 120x120_16.png", 120, 120, 0, 16);
    newsScreenState.mode = platform::Rand(0, 1);
    // The start frame depends on the mode drawn just before: 0 to 4 for mode 1, 6 or 7 for mode 0.
    // The two must be set together and in this order.
    newsScreenState.frame = newsScreenState.mode == 1 ? platform::Rand(0, 4) : platform::Rand(6, 7);
}

// Builds one console figure and leaves the caller to store it. Each call tosses its own coin
// between the shared `stripA` and the con0 strip, so the two consoles of a station may look
// different.
std::shared_ptr<station_person> makeConsole(const std::string& consoleName, int32_t x, const std::string& stripA,
                                            InteriorCast& cast) {
    auto console = station_person::New();
    console->x = x;
    console->y = 219;
    console->z = 1;
    console->name = consoleName;
    console->position = "console";
    console->idle = 0;
    // 0 to 18 are the valid cells of the 19-cell strips, so the screen starts at a random point of
    // its animation.
    console->frame = static_cast<float>(platform::Rand(0, 18));
    const bool first = platform::Rand(0, 1) == 0;
    // The handle (0, 0) makes the console's x and y its top left corner, unlike the standing
    // figures, which are placed by their feet.
    console->images[0] = loadCutStrip(first ? stripA : "data/stations/misc/con0_29x19_19.png", 29, 19, 19, 0, 0);
    cast.consoleFrameStep = first ? 0.095f : 0.04f;
    return console;
}

void makeConsoles(const station& at, InteriorCast& cast) {
    reseedFrom(at);
    // Drawn once and passed to both consoles: con5, con6 or con7.
    const std::string stripA = "data/stations/misc/con" + platform::intToText(platform::Rand(0, 2) + 5) + "_29x19_19.png";
    cast.tradeConsole = makeConsole("TRADE CONSOLE", 436, stripA, cast);
    // The walker base has no job console, so `jobConsole` stays null there and its users must
    // allow for that. The flag has to be set before this call.
    if (!cast.walkerBase) cast.jobConsole = makeConsole("JOB CONSOLE", 540, stripA, cast);
}

// Must run before settleCrowd, which recognises the player's figure by `playerPerson` in order to
// leave its talking state alone.
void makePlayerFigure() {
    shadowImage = loadCentredImage("data/stations/misc/shadow.png");
    playerPerson = station_person::New();
    // This is also the starting camera offset: a layer at x 800 first appears at screen x 640.
    playerPerson->x = 160;
    playerPerson->y = 310;
    playerPerson->z = 0;
    playerPerson->name = you ? you->name : "";
    playerPerson->everTalks = 1;
    playerPerson->h = 110;
    const std::string folder = "data/stations/player/";
    // The order must follow the slots of `images`: idle, talking, walking, standing. Cell size and
    // frame count come from the names, so "50x108_6" is six cells of 50 x 108.
    const char* strips[4] = {"tamber4idle3_50x115_2.player", "tamber4talk_50x115_7.player",
                             "tamber4_50x108_6.player", "tamber4_50x115_1.player"};
    for (std::size_t i = 0; i < 4; ++i) playerPerson->images[i] = loadFigureStrip(folder + strips[i]);
}

void makeSitters(PositionPool& sitPool) {
    // One to five sitters. The pool built for them has six places, so the test for an empty one
    // only matters if that list is shortened.
    for (int32_t tries = platform::Rand(0, 4) + 1; tries > 0 && !sitPool.empty(); --tries) {
        auto sitter = station_person::New();
        sitter->name = randomPersonName(1);
        randomSide(*sitter);
        sitter->x = sitPool.take();
        sitter->y = 306;
        sitter->z = 2;
        sitter->images[0] = loadFigureStrip(pickRandomFile("data/stations/sitting_at_bar"));
        sitter->position = "sitting";
    }
    sitPool.clear();
}

// Two in three standers get free talk. The others draw one of seven kinds: one stays without a
// conversation, one deals in upgrades, and five take a random bar script. An upgrade dealer with
// no unfitted upgrade to offer falls through to a script as well.
std::string drawStanderConversation() {
    if (platform::Rand(1, 3) != 1) return "freeform";
    const int32_t kind = platform::Rand(1, 7);
    if (kind == 1) return "";
    if (kind == 2 && getRandomUnfittedUpgrade()) return "upgrade";
    return pickRandomFile(kBarScripts);
}

// A mission's person of the same name makes the figure special, with its picture and conversation.
void applyMissionPerson(station_person& figure) {
    for (const auto& entry : missionAddPeople) {
        const std::string entryName = platform::lower(entry.name);
        // Names are compared in lower case on both sides. "orsel line" is left out because
        // makePlotCharacter builds that figure itself. The loop does not stop at a match, so with
        // several entries of one name the last one wins.
        if (entryName != platform::lower(figure.name) || entryName == "orsel line") continue;
        figure.preImage = entry.preImage;
        figure.convoFile = entry.script;
        // This exact text is what makeRoomAroundSpecialFigures looks for when it clears the space
        // around a figure.
        figure.position = "well special";
        figure.talking = 0;
        // An entry without a picture keeps the strip, height and frame count the figure already
        // has; only its conversation and place change.
        if (!entry.preImage.empty()) {
            const SpriteFileName strip = parseSpriteFileName(entry.preImage);
            figure.images[1] = loadFigureStrip(entry.preImage);
            figure.h = strip.frameHeight;
            figure.frames = strip.frameCount;
        }
    }
}

// A figure standing at the bar that may talk: its talking strip, size and frames from the strip's file name.
void makeStandingTalker(station_person& figure, const std::string& file) {
    // For "visorX_50x108_4.person" this gives a height of 108 and 4 frames.
    const SpriteFileName strip = parseSpriteFileName(file);
    figure.images[1] = loadFigureStrip(file);
    figure.frames = strip.frameCount;
    figure.h = strip.frameHeight;
    // A strip of one frame has nothing to animate, so the flag is left alone and no random number
    // is used.
    if (strip.frameCount > 1) figure.talking = platform::Rand(0, 1);
    figure.everTalks = 1;
    figure.position = "normal";
}

// Goes through the population in its stored order, giving each person a place, side, row, picture
// and conversation from the seeded sequence. The same people and files therefore give the same
// crowd, and a change in either shifts everything drawn after it.
void makeStanders(const station& at, PositionPool& standPool, PositionPool& awayPool) {
    std::vector<std::string> files = platform::listFolder(kStandingFolder);
    for (const std::string& personName : at.population) {
        if (files.empty()) {
            // Each picture is used once, so a population larger than the folder leaves the
            // remaining people out, with one log line each.
            debugLog("no standing figure left for " + personName);
            continue;
        }
        auto figure = station_person::New();
        figure->name = personName;
        if (standPool.empty()) break;  // that figure keeps depth 0 and no strips: it is never drawn
        figure->x = standPool.take();
        randomSide(*figure);
        placeInRandomRow(*figure);
        const auto pick = static_cast<std::size_t>(platform::Rand(0, static_cast<int32_t>(files.size()) - 1));
        const std::string file = kStandingFolder + "/" + files[pick];
        // Removing the file keeps two standers from sharing a picture.
        files.erase(files.begin() + static_cast<std::ptrdiff_t>(pick));
        makeStandingTalker(*figure, file);
        figure->convoFile = drawStanderConversation();
        applyMissionPerson(*figure);
        if (platform::Rand(1, 12) == 1) {
            figure->talking = 1;
            // Offers a spot beside this figure to someone facing away, as if the two were talking:
            // a stander at 1005 adds 925 or 1085. makeFacingAway picks at random, so the spot may
            // stay empty.
            awayPool.add(platform::Rand(0, 1) == 0 ? figure->x - 80 : figure->x + 80);
        }
    }
}

void makeFacingAway(PositionPool& awayPool) {
    // One or two figures, drawn from the fixed places and those makeStanders added, so it must run
    // after makeStanders.
    for (int32_t tries = platform::Rand(1, 2); tries > 0 && !awayPool.empty(); --tries) {
        auto figure = station_person::New();
        figure->name = randomPersonName(1);
        randomSide(*figure);
        placeInRandomRow(*figure);
        figure->x = awayPool.take();
        figure->images[0] = loadFigurePicture(pickRandomFile("data/stations/foreground_facing_away"), 25, -1);
        // A picture that could not be loaded leaves a height of 0.
        figure->h = figure->images[0] ? figure->images[0]->height() : 0;
        figure->position = "facing away";
    }
    awayPool.clear();
}

void makeDroids(InteriorCast& cast) {
    cast.barDroid = station_person::New();
    cast.barDroid->x = 1133;
    cast.barDroid->y = 231;
    cast.barDroid->z = 3;
    cast.barDroid->name = "BAR DROID #" + platform::intToText(platform::Rand(1, 3837));
    cast.barDroid->position = "bar droid";
    cast.barDroid->h = 55;
    // The handle is half the cell's width and its full height, so x is the droid's middle and y
    // its lower edge; the drink droids below follow the same rule.
    cast.barDroid->images[0] = loadCutStrip(pickRandomFile("data/stations/bardroids"), 50, 55, 7, 25, 55);

    for (int32_t n = platform::Rand(1, 2); n > 0; --n) {
        auto droid = station_person::New();
        // Drawn freely rather than from a pool, so two droids may overlap.
        droid->x = platform::Rand(300, 600);
        droid->y = 318;
        droid->z = -6;
        droid->name = "DRINK DROID " + platform::intToText(platform::Rand(1, 3300));
        droid->images[0] = loadCutStrip(pickRandomFile("data/stations/drinkdroids"), 36, 50, 2, 18, 50);
        droid->h = 50;
        droid->position = "drinkie";
        cast.drinkDroids.push_back(droid);
    }
}

// While a space battle is fought near the station's system, a figure at the bar tells of it.
void makeBattleTeller(const station& at, InteriorCast& cast) {
    // The station holds its system weakly; if the system is gone there is no battle to look for
    // and no teller.
    const auto here = at.sys.lock();
    if (!here) return;
    // The cast keeps shared ownership, so the battle object stays alive as long as the cast does.
    cast.battle = spaceBattle::isThereALocalSpaceBattle(*here);
    if (!cast.battle) return;
    auto teller = station_person::New();
    teller->name = randomPersonName(1);
    teller->x = 200;
    randomSide(*teller);
    placeInRandomRow(*teller);
    makeStandingTalker(*teller, pickRandomFile(kPoliceFolder));
    teller->convoFile = spaceBattle::generateConversationAboutYourself(*cast.battle);
    teller->spaceBattleTeller = 1;
    cast.battleTeller = teller;
}

void makeSloucher() {
    // Present on about one visit in four.
    if (platform::Rand(1, 4) != 1) return;
    auto sloucher = station_person::New();
    sloucher->x = 1342;
    sloucher->y = 298;
    sloucher->z = 4;
    sloucher->name = randomPersonName(1);
    sloucher->position = "slouching";
    sloucher->images[0] = loadFigurePicture(pickRandomFile("data/stations/sloucher_right"), 33, 113);
}

// The officer's place in the corridor and the strips of a random police figure.
std::shared_ptr<station_person> makeOfficerFigure(const std::string& officerName) {
    auto officer = station_person::New();
    officer->x = 419;
    officer->y = 312;
    officer->z = -1;
    officer->name = officerName;
    officer->position = "police";
    officer->direction = -1;
    officer->frame = 0;
    officer->frames = 4;
    officer->h = 110;
    // Picked once and used for both strips, so the officer keeps the same look when still and when
    // talking.
    const std::string file = pickRandomFile(kPoliceFolder);
    officer->images[0] = loadCutStrip(file, 50, 108, 5, 25, 108);
    officer->images[1] = loadCutStrip(file, 50, 108, 5, 25, 108);
    return officer;
}

void makeOfficer(const station& at, InteriorCast& cast) {
    // This global outlives a visit, so it is cleared before any of the early returns below.
    policeOfficerPresent = 0;
    if (at.pirateStation != 0) return;
    // Story stage 2 needs its officer, so he is placed without a draw and with his own script.
    if (storyVars[kStoryStage] == 2) {
        cast.officer = makeOfficerFigure("Officer Orse");
        cast.officer->convoFile = "data/scripts/police/stolenship.ovl";
        policeOfficerPresent = 1;
        return;
    }
    const auto here = at.sys.lock();
    const float technology = here ? here->technology : 0;
    // The officer appears one time in `chance`: technology 0.5 gives 1 in 5, 0.1 gives 1 in 25,
    // exactly 0.3 gives 1 in 15, and an unknown system counts as 0. Any unpaid fine overrides this
    // with 1 in 2.
    int32_t chance = technology > 0.3f ? 5 : technology < 0.3f ? 25 : 15;
    if (you && you->getTotalFines() > 0) chance = 2;
    if (platform::Rand(1, chance) != 1) return;
    const std::string surname =
        surnames.empty() ? "" : surnames[static_cast<std::size_t>(platform::Rand(0, static_cast<int32_t>(surnames.size()) - 1))];
    cast.officer = makeOfficerFigure("OFFICER " + surname);
    policeOfficerPresent = 1;
}

// Adds the two dealers of a pirate station. They must exist before settleCrowd, whose last step
// makes room around figures with the position set here.
void makePirateSpecials() {
    struct Special {
        int32_t lowX, highX;
        const char* convo;
    };
    const std::string folder = kStandingFolder + "/";
    const char* const dealers[3] = {"mobilebeastX_50x130_4.person", "visorX_50x108_4.person",
                                    "suitBighead2_50x108_4.person"};
    for (const Special& s : {Special{90, 100, "criminal record"}, Special{120, 180, "change reg"}}) {
        auto figure = station_person::New();
        figure->x = platform::Rand(s.lowX, s.highX);
        // The low bound 90 doubles as the mark of the first entry, so changing that range means
        // changing this test too.
        const std::string file =
            folder + (s.lowX == 90 ? "hood1_50x108_4.person" : dealers[platform::Rand(1, 3) - 1]);
        const SpriteFileName strip = parseSpriteFileName(file);
        figure->images[1] = loadFigureStrip(file);
        figure->h = strip.frameHeight;
        figure->talking = platform::Rand(0, 1);
        figure->frames = 4;
        figure->everTalks = 1;
        figure->position = "well special";
        figure->name = randomPersonName(1);
        randomSide(*figure);
        placeInRandomRow(*figure);
        // These are conversation keywords, not files, and must match the keyword list exactly, in
        // lower case.
        figure->convoFile = s.convo;
    }
}

// Everyone but the player may be talking; then room is made around the special figures.
void settleCrowd() {
    for (const auto& figure : stationPeople) {
        if (figure == playerPerson) continue;
        // Replaces whatever talking state the builders gave, including the 0 set for mission
        // people. Figures made after this step keep their own.
        figure->talking = platform::Rand(0, 1);
        figure->alone = 0;
    }
    makeRoomAroundSpecialFigures();
}

void makePlotCharacter(InteriorCast& cast) {
    if (!cast.walkerBase || storyVars[kStoryStage] >= 33) return;
    // Takes over a police officer drawn earlier, since both stand at the same place, or makes a
    // new figure. Either way `cast.officer` is the plot character afterwards, and the fields below
    // overwrite the officer's look, name and script.
    if (!cast.officer) {
        cast.officer = station_person::New();
        cast.officer->name = "set later";
        cast.officer->frames = 4;
    }
    auto& plot = *cast.officer;
    plot.x = 419;
    plot.y = 312;
    plot.z = -1;
    plot.name = "orsel line";
    plot.position = "taoist";
    plot.direction = -1;
    plot.frame = 0;
    plot.h = 110;
    plot.important = 1;
    plot.convoFile = storyVars[20] == 0 ? "data/scripts/plot/orselline/orselline1.ovl"
                                        : "data/scripts/plot/orselline/orselline2.ovl";
    const std::string file = "data/stations/special characters/PlotPasswordGuy_50x108_4.person";
    plot.images[0] = loadCutStrip(file, 50, 108, 4, 25, 108);
    plot.images[1] = loadCutStrip(file, 50, 108, 4, 25, 108);
}

void makeFrijaFigures(const station& at) {
    // Compared in lower case, so the station's name may be written in any case.
    if (platform::lower(at.name) != "frija") return;
    for (const FixedFigure& f : kFrijaFigures) {
        auto figure = station_person::New();
        figure->x = f.x;
        figure->y = f.y;
        figure->z = f.z;
        figure->direction = f.direction;
        figure->name = f.name;
        figure->position = "normal";
        // The keyword for a refusal to talk. Being made after settleCrowd, these figures also keep
        // their talking flag at 0, and only the first picture slot is filled.
        figure->convoFile = "mute";
        figure->h = 110;
        figure->frame = 0;
        figure->images[0] = loadCutStrip(
            std::string("data/stations/special characters/") + f.picture + "_50x108_1.person", 50, 108, 1, 25, 108);
    }
}

}  // namespace

void makeRoomAroundSpecialFigures() {
    for (const auto& special : stationPeople) {
        if (special->position != "well special") continue;
        // Moves count at once, so a figure near two special ones can move twice: at 1080, with
        // specials at 1050 and then 1095, it goes to 1110 and on to 1140. Special figures can be
        // moved by one another too.
        for (const auto& other : stationPeople)
            if (other != special && std::abs(other->x - special->x) < 38) other->x += 30;
    }
}

InteriorCast buildStationScene(const station& at) {
    InteriorCast cast;
    // Set first because makeConsoles and makePlotCharacter read it.
    cast.walkerBase = dynamic_cast<const tbase*>(&at) != nullptr;
    stationSceneOpen = true;
    addLayers(at);
    makeMonitorAndNewsScreen(cast);
    makeConsoles(at, cast);
    makePlayerFigure();
    cast.blastDoor = platform::loadAnimImage("data/stations/misc/blastDoor_210x294_5.png", 210, 294, 0, 5);
    cast.doorFrame = 5.0f;

    PositionPool standPool, sitPool, awayPool;
    // Ten places, 45 pixels apart and so outside the 38 pixels within which figures are moved
    // aside; at most ten of the population get one.
    for (int32_t x = 960; x <= 1365; x += 45) standPool.add(x);
    for (int32_t x = 1013; x <= 1238; x += 45) sitPool.add(x);
    if (platform::Rand(1, 4) == 1) awayPool.add(70);
    for (int32_t x : {130, 280, 850, 950, 1080, 820, 1220, 805}) awayPool.add(x);

    makeSitters(sitPool);
    makeStanders(at, standPool, awayPool);
    // Everything built above repeats from visit to visit; everything below varies with the clock.
    // Moving a builder across this line changes which of the two it does.
    platform::seedRandom(platform::millisecs());
    makeFacingAway(awayPool);
    makeDroids(cast);
    makeBattleTeller(at, cast);
    makeSloucher();
    makeOfficer(at, cast);
    if (at.pirateStation != 0) makePirateSpecials();
    // Runs once the random crowd is complete, so that all of it is settled, and before the plot
    // character and the fixed figures, whose places must stay as written.
    settleCrowd();
    makePlotCharacter(cast);
    makeFrijaFigures(at);
    // Figures are sorted in when made, while their depth is still 0, and get their real depth
    // afterwards, so only this last sort puts the list in drawing order.
    stationPeople.sort(station_person::deeper);
    return cast;
}

}  // namespace game
