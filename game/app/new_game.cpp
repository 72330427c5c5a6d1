// Starting a new game: everything a game in progress filled is emptied, then the player's first ship is made
// near an asteroid belt of the home system and that system is entered.
#include "game/app/new_game.h"

#include "game/app/game_state.h"
#include "game/frontend/hud.h"
#include "game/frontend/intro.h"
#include "game/frontend/tutorial.h"
#include "game/app/save_games.h"
#include "game/base/diagnostics.h"
#include "game/base/galactic_time.h"
#include "game/base/session.h"
#include "game/ships/ship_lists.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_kinds.h"
#include "game/ships/system_stations.h"
#include "game/ships/upgrades.h"
#include "game/ships/wanted_list.h"
#include "game/ships/weapons.h"
#include "game/stations/conversations.h"
#include "game/base/goods_table.h"
#include "game/stations/missions.h"
#include "game/universe/news.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/stations/story_director.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/nebulae.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// The upgrades a new game's ship carries, and those put on sale.
constexpr const char* kStartingUpgrades[] = {"basic split collapse accelerator", "show mission in map"};
constexpr const char* kUpgradesOnSale[] = {"autofly", "low fuel reminder", "expert hud mode"};

// The player's first ship, at the home station.
void makeThePlayersShip(const station& home) {
    yourShip = smallShip::New<playerControlled>();
    playerControlled& ship = *yourShip;
    ship.makeSpecial();
    ship.repair();
    ship.positionShip(platform::toInt(home.x), platform::toInt(home.y), 1);
    ship.setupYourShip(getShipKindByName("Lochu Detra"));
    ship.money = 50;
    ship.changeMoney(0, "NONE");
    ship.make_it_so = 0;
    ship.fuel = static_cast<float>(ship.fuelcells);
    ship.addCrewmember("john tamber", "captain", -1);
    ship.setActive();
    ship.docked = 0;
    ship.generateUp();
    ship.docked = 0;
    ship.name = "HL-E3QW";
    ship.cargo[getGoodIndex("HYDROGEN FUEL")] = 2;
}

// The ship moves to within 500 units of the first belt of its system; without one it stays at the station.
void putThePlayerInAnAsteroidBelt() {
    const auto here = yourShip->sys.lock();
    for (const auto& belt : asteroidBelts) {
        if (belt->closestSystem.lock() != here) continue;
        yourShip->x = belt->x + static_cast<float>(platform::Rand(-500, 500));
        yourShip->y = belt->y + static_cast<float>(platform::Rand(-500, 500));
        return;
    }
}

// The reset a new game begins with: the keys flushed, the game's state reset, the screen cleared to black, the
// calendar at 6 May 2960, 12:45:05, and the fade-in from black begun.
void clearWorldForNewGame(PlayersShip ship) {
    platform::flushKeys();
    resetGameState(ship);
    platform::setColor(0, 0, 0);
    platform::setAlpha(1);
    platform::cls();
    platform::setColor(255, 255, 255);
    galacticTime->setDate(6, 5, 2960);
    galacticTime->setTime(12, 45, 5);
    screenFadeAlpha2 = 1;
}

}  // namespace

void startNewGame(int32_t skipIntro) {
    debugLog("startNewGame()->IN");
    clearWorldForNewGame(PlayersShip::Leaves);
    if (mainHud) mainHud->openUp();
    dockedYet = 5;

    debugLog("running intro...");
    if (skipIntro == 0) playIntroSequence();
    debugLog("getting new news story...");
    releaseRandomNews("data/text/news/generic");

    const auto home = universe ? universe->getSystemByName("andinti") : nullptr;
    const auto stations = home ? compileStationsHere(*home, 1) : std::vector<std::shared_ptr<station>>{};
    if (stations.empty()) {
        // The galaxy always has the home system with its station; without them there is no game to start.
        logError("startNewGame: the home system andinti or its station is missing");
        return;
    }
    debugLog("making player...");
    makeThePlayersShip(*stations[0]);
    for (const char* name : kStartingUpgrades) givePlayerUpgrade(name, 1);
    if (const auto missile = getRandomHomingWeapon()) yourShip->missilesOnBoard.add(missile);
    for (const auto& definition : upgradeList) {
        const std::string name = platform::lower(definition->name);
        definition->avail = 0;
        for (const char* onSale : kUpgradesOnSale)
            if (name == onSale) definition->avail = 1;
    }

    debugLog("putting you in an asteroid belt");
    putThePlayerInAnAsteroidBelt();
    if (nebulaGrid) nebulaGrid->clear();
    debugLog("making player... OK");
    platform::seedRandom(platform::millisecs());
    for (const auto& s : universe->systems.snapshot()) {
        s->update();
        s->visibleFor = 0;
    }
    debugLog("generating economy");
    overlord->generateEconomy();
    wantedList.preparePirateWantedList();
    debugLog("yourShip->update");
    yourShip->update();
    debugLog("yourSHip.sys->loadSystem()");
    if (const auto here = yourShip->sys.lock()) here->loadSystem();
    createTutorial();
    debugLog("startNewGame()->OUT");
}

void restartWorldAroundThePlayer() {
    if (!yourShip) return;
    clearWorldForNewGame(PlayersShip::Stays);  // which empties the world
    overlord->generateEconomy();
    yourShip->update();
    if (const auto here = yourShip->sys.lock()) here->loadSystem();
}

}  // namespace game
