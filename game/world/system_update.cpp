// A star system's frame: the lightning level, the scanning reveal of a newly entered system with its texts,
// sound and HUD markers, the position fields relative to the player's ship, and the lightning and random
// arrivals of cargo carriers, pirates and police in the player's system.
#include "game/world/system_update.h"

#include <string>

#include "game/base/open_page.h"
#include "game/ships/system_stations.h"
#include "game/ui_kit/timed_texts.h"
#include "game/base/diagnostics.h"
#include "game/base/geometry.h"
#include "game/base/graphics_mode.h"
#include "game/base/resources.h"
#include "game/ships/ship_lists.h"
#include "game/base/sound_helpers.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/ship_load_queue.h"
#include "game/ships/station.h"
#include "game/stations/story_director.h"
#include "game/universe/factions.h"
#include "game/universe/lightning.h"
#include "game/universe/star_system.h"
#include "game/world/system_entry.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/maths.h"
#include "platform/random.h"

namespace game {

namespace {

using platform::Rand;
using platform::toInt;

// Milliseconds after the scan starts at which its three findings show.
constexpr int32_t kNameShows = 2500, kPlanetsShow = 3500, kStationsShow = 4000;
constexpr std::size_t kMostShipsForArrivals = 16;  // no ship arrives while the world holds this many
constexpr int32_t kArrivalChance = 1527;           // 1 in this many frames
// Drawn once a frame in a lightning system while the player is there; at 60 frames a second that
// is a burst about every 14 seconds.
constexpr int32_t kLightningChance = 820;
constexpr int32_t kRandomPiratesBeforeStage = 6;   // story stage from which no pirate arrives at random

// Without the font the width is 0, and texts set beside a name still appear, at their fixed
// offsets.
int32_t bigFontWidth(const std::string& text) { return bigFont ? bigFont->textWidth(text) : 0; }

void whiteText(const std::string& text, int32_t x, int32_t y, int32_t stayTime, int32_t big) {
    texty::Create(text, x, y, stayTime, 255, 255, 255, big, 0, 0);
}

// "+ 1 NEW <ONE> FOUND", "+ n NEW <MANY> FOUND" or "+ NO NEW <MANY> FOUND".
std::string foundText(std::size_t count, const std::string& one, const std::string& many) {
    if (count == 0) return "+ NO NEW " + many + " FOUND";
    if (count == 1) return "+ 1 NEW " + one + " FOUND";
    return "+ " + std::to_string(count) + " NEW " + many + " FOUND";
}

}  // namespace

// The scan is a small state machine held in the system: detect_wait is its start time, with 0 for
// no scan, and detect_written is the last step shown. Scan and drone are handled before the test
// for a player's ship; what follows that test needs one. The lightning level is shared, and each
// call eases it whichever system is passed.
void updateSystem(system& s) {
    lightningLevel = easeValue(lightningLevel, lightningTarget, 140, -1);

    // The difference is taken with wrapSub so that it holds when the clock runs past the int32
    // range. It means nothing while detect_wait is 0, so the branches below test that first.
    const int32_t sinceScan = platform::wrapSub(platform::millisecs(), s.detect_wait);
    const bool noPage = activeScreen == kNoPage;
    if (s.detect_wait != 0 && s.destroyed != 0) {
        if (sinceScan > kNameShows && s.detect_written == 0) {
            // This flag alone keeps the warning from being written again each frame, since
            // detect_wait stays set in a destroyed system.
            s.detect_written = 1;
            if (s.visible != 0) {
                whiteText(s.name, 30, 104, 5000, 1);
                whiteText("THIS SYSTEM IS UNSTABLE, HIGHLY RADIOACTIVE AND IS UNDER QUARANTINE.",
                          30 + bigFontWidth(s.name) + 12, 116, 9000, 0);
            }
        }
    } else if (s.detect_wait != 0) {
        // The three steps are separate ifs, each leading to the next through detect_written. After
        // a long pause, say 5000 ms since the start, they run one after another in a single call,
        // and no marker group is skipped.
        if (sinceScan > kNameShows && s.detect_written == 0) {
            s.detect_written = 1;
            // An open page holds back the texts, but the markers below are created regardless, as
            // no later step would make up for them.
            if (s.visible != 0 && noPage) {
                whiteText(s.name, 30, 50, 9000, 1);
                // The name starts at x 30, so this text begins 20 past its end: a name 200 wide
                // ends at 230 and the text starts at 250.
                whiteText("   > " + regionNameOf(s.factionID) + " > " + s.getStringSecurity(),
                          bigFontWidth(s.name) + 50, 62, 9000, 0);
            }
            markSelfAndBuoys(s);
            markNeighboursAndStations(s);
        }
        if (sinceScan > kPlanetsShow && s.detect_written == 1) {
            if (noPage) playSoundEffect(listingSound, 1);
            s.detect_written = 2;
            // Counts the whole planets list, in which markBeltsAndPlanets also finds the moons, so
            // moons are part of the number.
            if (noPage) whiteText(foundText(s.planets.size(), "PLANET", "PLANETS"), 30, 72, 5000, 0);
            markBeltsAndPlanets(s);
        }
        if (sinceScan > kStationsShow && s.detect_written == 2) {
            // Both fields go back to 0, which ends the scan and leaves the system ready for
            // another.
            s.detect_written = 0;
            s.detect_wait = 0;
            if (noPage)
                whiteText(foundText(compileStationsHere(s, 1).size(), "STATION", "STATIONS"), 30, 82, 5000, 0);
        }
    }

    // Channel 0 stands for no drone. Once the channel has stopped, the sound is let go and the 0
    // keeps this from running again.
    if (s.loadChannel != 0 && !platform::soundMixer().isPlaying(s.loadChannel)) {
        s.LoadASound = nullptr;
        s.loadChannel = 0;
    }

    if (!yourShip) return;
    const bool playersSystem = yourShip->sys.lock().get() == &s;
    // The draw stands last, so the random sequence is touched just for a lightning system with the
    // player in it.
    if (s.lightningSystem != 0 && playersSystem && Rand(1, kLightningChance) == 1) createLightningBolts(playerView());

    s.gridx = worldToMap(toInt(s.x));
    s.gridy = worldToMap(toInt(s.y));
    // Counts in half light years: a system at x = 3 light years gets gx 6.
    s.gx = toInt(static_cast<double>(s.x) / kUnitsPerLy * 2);
    s.gy = toInt(static_cast<double>(s.y) / kUnitsPerLy * 2);
    s.distanceToPlayer = toInt(getDistance(yourShip->x, yourShip->y, s.x, s.y));
    s.angleToPlayer = toInt(getAngle(yourShip->x, yourShip->y, s.x, s.y) - 90);

    if (!playersSystem || s.destroyed != 0 || Rand(1, kArrivalChance) != 1) return;
    enum class Arrival { Cargo, Pirate, Police } kind;
    // In a secure system seven arrivals in eight are cargo and one is police, or a pirate if there
    // is no station to serve. Elsewhere it is seven pirates to one carrier.
    if (s.technology > 0.6f) {
        if (compileStationsHere(s, 1).empty()) kind = Arrival::Pirate;
        else kind = Rand(1, 8) == 1 ? Arrival::Police : Arrival::Cargo;
    } else {
        kind = Rand(1, 8) == 1 ? Arrival::Cargo : Arrival::Pirate;
    }
    // With 15 ships one more may come, with 16 none. The arrival is dropped, not put off to a
    // later frame.
    if (currentShips.size() >= kMostShipsForArrivals) return;
    switch (kind) {
        case Arrival::Cargo: {
            const auto from = yourShip->getRandomCloseSystem();
            auto carrier = smallShip::New<cargoCarrier>();
            carrier->createAt(nullptr, s.shared_from_this(), nullptr, 1);
            placeArrivingShip(s, *carrier, from);
            carrier->setActive();
            carrier->decideWhatToDo(1, {}, "");
            shipToLoadFromPipe::setShip(carrier);
            break;
        }
        case Arrival::Pirate:
            // From stage 6 on a pirate draw brings nobody, so most arrival draws in less secure
            // systems then come to nothing.
            if (storyVars[kStoryStage] < kRandomPiratesBeforeStage) pirateArrives(s, 0);
            break;
        case Arrival::Police:
            if (const auto st = getRandomStation(s, 1, 1)) launchPoliceFromStation(st);
            break;
    }
}

}  // namespace game
