// The player's docking at a station and undocking from it, the stations floor's side of a visit. Docking: the
// world pauses, the station draws its crowd and what it sells for this visit, the world fades to black, the
// docking fee is charged and the program is asked for the visit of the interior. Leaving pushes the ship out,
// optionally with the launch animation, and loads the player's system again.
#include <algorithm>

#include "game/ships/launch_animation.h"
#include "game/ships/registrations.h"
#include "game/ships/system_stations.h"
#include "game/ui_kit/cockpit_values.h"
#include "game/ui_kit/notifications.h"
#include "game/ui_kit/timed_texts.h"
#include "game/stations/countdown_timers.h"
#include "game/stations/player_docking.h"
#include "game/base/draw_helpers.h"
#include "game/base/input_sampling.h"
#include "game/base/session.h"
#include "game/base/music.h"
#include "game/base/name_helpers.h"
#include "game/base/requests.h"
#include "game/base/resources.h"
#include "game/base/saved_game_values.h"
#include "game/ships/world_update.h"
#include "game/ships/background_ships.h"
#include "game/ships/bullets.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_kinds.h"
#include "game/ships/ship_load_queue.h"
#include "game/ships/space_battles.h"
#include "game/ships/upgrades.h"
#include "game/ships/weapons.h"
#include "game/stations/availability_grants.h"
#include "game/stations/conversations.h"
#include "game/stations/goods.h"
#include "game/stations/missions.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "game/ships/system_map.h"
#include "game/stations/used_ship_talk.h"
#include "game/stations/special_prices.h"
#include "game/stations/station_interior.h"
#include "game/stations/story_director.h"
#include "game/universe/asteroid_belt.h"
#include "game/universe/explosions.h"
#include "game/universe/nebulae.h"
#include "game/universe/particles.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace game {

namespace {

// The two fee messages in receivePlayer spell out $4 themselves, so a changed fee needs their
// wording changed as well.
constexpr int32_t kDockingFee = 4;
constexpr std::size_t kShipsForSaleMax = 12;
const char* const kDataDiscFolder = "data/text/datadiscs";

// Technology `needed`, give or take a hundredth, is available in the system.
bool technologyAllows(const system& in, float needed) {
    // The margin is drawn afresh on each call: with 0.5 needed, a system at 0.495 passes only when
    // the draw is -0.005 or lower. Each call also uses up one random number, which shifts whatever
    // is drawn after it.
    return in.technology >= needed + static_cast<float>(platform::Rnd(-0.01, 0.01));
}

// The launch animation over the sun's colour with the system's name and map (whose planets and moons are named
// under the mouse); Escape ends it.
void playLaunchAnimation(const system& here) {
    const std::string text = platform::upper("Entering " + here.name + " system...");
    // Lifts a colour channel from 0..255 into the range from 200 to about 255, so that even a dark
    // sun gives a bright tint that keeps a trace of its hue.
    const auto tint = [](int32_t channel) { return platform::toInt(200 + 0.21568627 * channel); };
    // The game:: prefix is needed: it picks the function declared directly in the namespace, where
    // the bare name would find this one and call itself.
    game::playLaunchAnimation(tint(here.r), tint(here.g), tint(here.b), platform::kDefaultImageFlags,
                              [&](float centreX, float centreY, float stripHeight) {
                                  // The animation keeps control until it ends, so the music has to
                                  // be kept going from inside its callback.
                                  updateMusic();
                                  const float textX = centreX - static_cast<float>(platform::textWidth(text)) / 2;
                                  const float textY = centreY + stripHeight - 20;
                                  platform::drawText(text, textX, textY);
                                  drawMapOfYourself(here, platform::toInt(textX + 80), platform::toInt(textY - 350),
                                                    200, 1, 0, 1, 0, 0);
                              });
}

}  // namespace

// Runs its own frame loops and returns only when the screen is black. A worldFor of zero or less
// skips the first loop and starts the fade at once.
void fadeToBlack(int32_t worldFor) {
    const int32_t start = platform::millisecs();
    // The wrapping subtraction gives the right elapsed time even when the millisecond clock passes
    // the end of its 32-bit range during the wait.
    while (platform::wrapSub(platform::millisecs(), start) < worldFor) {
        worldFrameWithoutPlayer();
        platform::flip(-1);
    }
    // Steps of 0.02 make the cover grow over about fifty frames, with the world still moving
    // underneath.
    for (float alpha = 0; alpha <= 1.0f; alpha += 0.02f) {
        worldFrameWithoutPlayer();
        drawBlackOverScreen(alpha);
        platform::flip(-1);
    }
    // Colour and opacity go back to plain white and full, so that whatever is drawn next is not
    // tinted or faded by the cover.
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
}

void beginPlayerDocking(station& at, playerControlled& player) {
    player.lockedInToQueue = 0;
    for (const auto channel : warpLoopChannels) platform::soundMixer().pause(channel);
    at.personImage = nullptr;
    player.lastPersonYouSpokeTosName = "";
    player.dockedWith = at.name;

    // finishPlayerDocking resumes both, just before the interior visit starts.
    gameTimer::pauseAllTimers();
    notification::pauseAllNotifications();
    if (nebulaGrid) nebulaGrid->showNewRandomPiece();
    notifyImage(mapButtonImage, 2500);
    // The hum is a single channel for all stations, so one other station in the list is enough to
    // pause it. The chatter is paused on the channel each of the others uses.
    for (const auto& other : shipsOfClass<station>(currentShips)) {
        if (other.get() == &at) continue;
        // The mask keeps the index at 0 or 1 whatever the station holds, for example 3 gives 1.
        platform::soundMixer().pause(chatterChannels[static_cast<std::size_t>(other->chatterChannelIndex & 1)]);
        platform::soundMixer().pause(stationHumChannel);
    }

    player.shield = 100.0f;
    player.vx = player.vy = 0;
    ++player.record.dockedTimes;
    fadeOutTexties(1);
    buoyMenuWidth = 0;
    loadQueued = 0;
    player.targetObject(nullptr, 0);
    speechQueue.clear();
}

// The scene request comes last because it returns only after the visit: anything placed behind it
// would happen once the player has left, and prices set there would come too late.
void finishPlayerDocking(const station& at) {
    specialPrice::initialiseSpecialPrices();
    gameTimer::unPauseAllTimers();
    notification::unPauseAllNotifications();
    gameRequests.runScene(RequestKind::VisitStation, at.name);
}

void offerShipsForSale(station& at, const playerControlled& player) {
    at.shipsAvailableToBuy.clear();
    // Starts the draws below from the same point whenever this station is entered. The sequence is
    // not restarted at the end, so in receivePlayer the disc and weapon draws go on from it; a
    // draw added here shifts those too.
    platform::seedRandom(seedFromString(at.name));
    const auto here = at.sys.lock();
    std::vector<std::shared_ptr<loadedShip>> candidates;
    for (const auto& kind : shipKinds) {
        // These tests come before the technology test, so a kind refused here uses up no random
        // number.
        if (kind->available == 0 || kind->ShipName == player.shipLoaderName || kind->everAvailable != 1) continue;
        // A station whose system is gone sells no ships, as no kind gets past this line.
        if (!here || !technologyAllows(*here, kind->minTechLevel)) continue;
        // Registration and history are written into the shared kind itself, not into a copy, so
        // the next offer that includes this kind overwrites them.
        kind->randomID = generateShipRegistration(-1);
        kind->previous = describeUsedShip(*kind);
        candidates.push_back(kind);
    }
    // Draws without putting back: of 20 candidates 12 are offered, of 5 all five in a drawn order.
    // Rand includes its upper bound, hence the size less one.
    while (at.shipsAvailableToBuy.size() < kShipsForSaleMax && !candidates.empty()) {
        const auto pick = static_cast<std::size_t>(platform::Rand(0, static_cast<int32_t>(candidates.size()) - 1));
        at.shipsAvailableToBuy.add(candidates[pick]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

void offerDataDiscs(station& at, bool every) {
    at.dataDiscAvailable.clear();
    // Each disc has its own chance of one in four, so a visit may offer none. With `every` set no
    // number is drawn.
    for (const std::string& disc : platform::listFolder(kDataDiscFolder))
        if (every || platform::Rand(1, 4) == 1) at.dataDiscAvailable.push_back(disc);
}

void offerWeapons(station& at, const playerControlled& player, bool every) {
    at.weaponsAvailable.clear();
    const auto here = at.sys.lock();
    for (const auto& w : weaponList) {
        // The tests run from left to right and stop at the first success, so a grant is looked up
        // only when the technology does not allow the weapon. Without a system, grants alone
        // decide.
        if (every || (here && technologyAllows(*here, w->avail)) ||
            weaponAvailability::checkWeaponAvailability(w->name) != 0)
            at.weaponsAvailable.add(w);
    }
    // Either mount may be empty. The contains test prevents a second entry when the weapon was
    // already chosen above or sits in both mounts.
    for (const auto& fitted : {player.currentWeapon, player.turretWeapon})
        if (fitted && !at.weaponsAvailable.contains(fitted)) at.weaponsAvailable.add(fitted);
}

void offerUpgrades(station& at, bool every) {
    at.upgradesAvailableToBuy.clear();
    for (const auto& u : upgradeList) {
        // Technology plays no part here, unlike for weapons: an upgrade needs its own availability
        // or a grant. The recon camera is held back despite either of these and appears only with
        // `every`.
        if (every || ((u->avail != 0 || upgradeAvailability::checkUpgradeAvailability(u->name) != 0) &&
                      platform::lower(u->name) != "recon camera"))
            at.upgradesAvailableToBuy.add(u);
    }
}

void receivePlayer(station& at, int32_t flag) {
    const auto player = yourShip;
    beginPlayerDocking(at, *player);
    // The roll comes first, so it uses up a random number even when the empty list alone would
    // have decided.
    if (platform::Rand(1, 30) == 1 || spaceBattleList.empty()) createSpaceBattle(getAnyRandomSystem(1));
    player->docked = 1;
    if (flag != 0) return;

    at.populateStation();
    computerExit = 0;
    player->make_it_so = 0;
    offerShipsForSale(at, *player);
    offerDataDiscs(at, false);
    // A pirate station passes `every` and so offers the whole weapon list, whatever its system's
    // technology.
    offerWeapons(at, *player, at.pirateStation != 0);
    offerUpgrades(at, false);
    const auto here = at.sys.lock();
    // An empty market is refilled before the visit starts, so that the interior does not open on a
    // system without goods.
    if (here && isMarketEmpty(*here)) overlord->generateEconomy();

    // A docking that restores a loaded game skips the fade, the fee and the greeting, since the
    // player was already inside when saving.
    if (redockingAfterLoad == 0) fadeToBlack(1000);
    clearInformation();
    if (redockingAfterLoad == 0) {
        // The fee is due only at a lawful station in a system with some technology; elsewhere the
        // player is just welcomed.
        if (here && here->technology != 0 && at.pirateStation == 0) {
            // Exactly $4 is enough and leaves the player with nothing.
            if (player->money >= kDockingFee) {
                // Through changeMoney, so that the money the HUD and the terminals show follows.
                player->changeMoney(-kDockingFee, "NONE");
                postInformation("YOUR ACCOUNT HAS BEEN DEDUCTED $4. THANK YOU FOR YOUR CUSTOM.", 1, 0);
            } else {
                postInformation("YOU DO NOT HAVE $4 TO PAY THE DOCKING FEE. PLEASE SEE THE POLICE TO PAY YOUR "
                                "OUTSTANDING FINE OF $250",
                                1, 0);
                // The dollar sign also separates the fields of a record entry, so 250 stands in
                // the place of the fine.
                if (you) you->crim_record.push_back("FAILURE TO PAY DOCKING FEE. FINE: $250");
            }
        } else {
            postInformation("WELCOME TO " + at.name + ". YOUR TRADE IS WELCOME HERE.", 1, 0);
        }
    }
    // Cleared before finishPlayerDocking, which does not return until the visit is over; the next
    // docking then counts as an ordinary one.
    redockingAfterLoad = 0;
    generateMissionBoard(at.pirateStation, 0);
    finishPlayerDocking(at);
}

// Undoes the visit: the goods and people that receivePlayer set up are dropped here and made anew
// at the next docking.
void seePlayerOff(station& at, int32_t showLaunch) {
    const auto player = yourShip;
    player->dockedWith = "";
    fadeOutTexties(0);
    player->x = at.x;
    player->y = at.y;
    player->auto_engaged = 0;
    speechQueue.clear();
    topicQueue.clear();
    at.weaponsAvailable.clear();
    at.shipsAvailableToBuy.clear();
    at.upgradesAvailableToBuy.clear();
    at.population.clear();

    // Leaves at speed 4 along the ship's heading: an angle of 0 gives vx 4 and vy 0.
    player->vx = platform::cosDeg(player->angle) * 4.0;
    player->vy = platform::sinDeg(player->angle) * 4.0;
    player->ok_to_dock = 0;
    at.docking.remove(player);
    // The missiles may have changed during the visit, so the first one now on board is armed, or
    // none when the racks are empty.
    player->armedMissile = player->missilesOnBoard.empty() ? nullptr : player->missilesOnBoard.first();

    const auto here = player->sys.lock();
    if (showLaunch != 0 && here) playLaunchAnimation(*here);
    // Key presses left over from the visit or the animation, such as the Escape that ended it,
    // must not act on the flight that follows.
    platform::flushKeys();
    clearKeyHits();
    // Loaded only after the animation; with the system gone, neither of the two happens.
    if (here) here->loadSystem();
}

}  // namespace game
