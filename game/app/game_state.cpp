// Resetting the state of a game in progress, whole: the player's ship leaves, then every floor's lists and
// values, from the screens down to the calendar.
#include "game/app/game_state.h"

#include "game/app/save_games.h"
#include "game/base/diagnostics.h"
#include "game/base/galactic_time.h"
#include "game/base/name_helpers.h"
#include "game/base/player_readout.h"
#include "game/base/requests.h"
#include "game/base/resources.h"
#include "game/base/session.h"
#include "game/base/settings.h"
#include "game/frontend/galaxy_map.h"
#include "game/frontend/photographs.h"
#include "game/frontend/tutorial.h"
#include "game/ships/bullets.h"
#include "game/ships/person.h"
#include "game/ships/player_death.h"
#include "game/ships/pirate.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_lists.h"
#include "game/ships/space_battles.h"
#include "game/ships/station.h"
#include "game/stations/conversations.h"
#include "game/stations/countdown_timers.h"
#include "game/stations/missions.h"
#include "game/stations/save_game_reading.h"
#include "game/universe/news.h"
#include "game/stations/story_director.h"
#include "game/ui_kit/notifications.h"
#include "game/ui_kit/timed_texts.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/buoys.h"
#include "game/universe/debris.h"
#include "game/universe/junk.h"
#include "game/universe/nebulae.h"
#include "game/universe/particles.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "game/ships/world_update.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace game {

namespace {

void silence(platform::ChannelId channel) {
    if (channel != 0) platform::soundMixer().setVolume(channel, 0);
}

// The looping channels of space and stations fall silent.
void silenceLoopingChannels() {
    const auto near = yourShip ? yourShip->nearestStation.lock() : nullptr;
    if (near && settingsInts[kSettingSoundEffects] != 0) {
        const int32_t index = near->chatterChannelIndex;
        if (index >= 0 && index < static_cast<int32_t>(chatterChannels.size()))
            silence(chatterChannels[static_cast<size_t>(index)]);
    }
    silence(afterburnerChannel);
    silence(stationHumChannel);
    silence(backgroundSoundChannel);
}

// Pirates that missions put on a bounty leave the game.
void removeBountyPirates() {
    for (const auto& bountyPirate : shipsOfClass<pirate>(specialShips2)) {
        if (bountyPirate->partOfBounty == 0) continue;
        bountyPirate->clearYourself();
        specialShips2.remove(bountyPirate);
    }
}

// What the player's game leaves with its ship: the player character's mission history and the save it was played
// from. A world begun afresh around the ship keeps them.
void forgetThePlayersGame() {
    if (you) {
        you->recentlyAcceptedMissions.clear();
        you->failedMissions.clear();
        you->successfullyCompletedMissions.clear();
    }
    lastSaveGameFrom.clear();
    saveGamePlayingFrom.clear();
}

// The player's ship and every copy of it under its name leave the game.
void dropThePlayersShip() {
    if (!yourShip) return;
    int32_t copies = 0;
    for (const auto& ship : currentShips.snapshot()) {
        if (ship->name != yourShip->name) continue;
        currentShips.remove(ship);
        ++copies;
    }
    debugLog("removed " + platform::intToText(copies) + " ships named as the player's ship");
    yourShip->clearYourself();
    specialShips2.remove(yourShip);  // the ship was made special; it leaves the game with its player
    yourShip.reset();
}

}  // namespace

void resetGameState(PlayersShip ship) {
    analysisPending = 0;
    freeTutorial();
    speechQueue.clear();
    gameRequests.clear();
    lastPlayerDeath = {};
    playerReadout = {};
    silenceLoopingChannels();
    if (yourShip) yourShip->repair();

    loadWithoutAsking = 0;
    checkedPendingLoad.reset();  // a load still asked for reads its file again
    cleanerCapitalShipDestroyed = 0;
    notification::clearAllNotifications();
    triggerList.clear();
    spaceBattleList.clear();
    destroyedShipNames.clear();
    resetGalaxyMapView();
    fadeOutTexties(0);
    fadeOutHintTexties(1);

    if (yourShip) {
        if (yourShip->warp != 0) yourShip->warpOFF();
        yourShip->record.ownedDataDiscs.clear();
        yourShip->record.footsteps.clear();
    }
    asteroidPosition::clearSpecialAsteroids();
    clearInformation();
    gameTimer::clearAllTimers();
    clearAllBullets();
    stopAllMissions();
    particleList.clear();
    playerInNebula = 0;  // the ship it slowed leaves or begins afresh
    clearAllPhotos();
    removeAllBuoys();  // also takes the buoys out of the universe's bodies
    clearGameWorld();
    junkList.clear();
    storyVars.fill(0);

    if (overlord) {
        missionAddPeople.clear();
        readNews.clear();
        currentNews.clear();
    }
    if (you) {
        you->poss.clear();
        you->crim_record.clear();
        you->contacts.clear();
    }
    removeBountyPirates();
    if (universe) setAllSystemsInvisible();
    for (const auto& st : shipsOfClass<station>(specialShips2)) st->destroyed = 0;
    gameTimer::removeAllTimers();
    *galacticTime = galacticTime1();

    if (ship == PlayersShip::Leaves) {
        forgetThePlayersGame();
        dropThePlayersShip();
    }
    clearGameWorld();
}

}  // namespace game
