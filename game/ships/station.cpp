// Stations: creation, entering and leaving the player's system, the guns, the per-frame step with its threats,
// police launches and sounds, and the crowd.
#include "game/ships/station.h"

#include <array>

#include "game/base/diagnostics.h"
#include "game/base/galactic_time.h"
#include "game/base/geometry.h"
#include "game/base/name_helpers.h"
#include "game/base/resources.h"
#include "game/base/settings.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/sentry_guns.h"
#include "game/ships/ship_load_queue.h"
#include "game/ships/person.h"
#include "game/base/story_state.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace game {

namespace {

// The docking queue's geometry: angle from the station's heading, distance to the first place, spacing.
struct QueueGeometry {
    float angle, distance, extraPer;
};
// Each row is angle, distance, spacing; the first equals the defaults of the station's members.
constexpr std::array<QueueGeometry, 3> kQueueGeometries = {{{25, 200, 80}, {45, 170, 90}, {10, 270, 70}}};

// The comms portraits, by a draw of 1 to 9.
constexpr std::array<const char*, 9> kCommsPortraits = {
    "mecho_50x108_4.person",  "mecho2_50x108_4.person", "mecho3_50x108_4.person",
    "mecho4_50x108_4.person", "mecho5_50x108_4.person", "mecho2_50x108_4.person",
    "robo1_50x108_4.person",  "roboGo_50x108_4.person", "roboKo_50x108_4.person"};

// A gun's place in the picture is scaled by this to its place on the station as drawn.
constexpr float kGunPlaceScale = 3.1862f;

// In units; a pirate at exactly 1300 is no threat yet.
constexpr float kPirateThreatRange = 1300;
constexpr int32_t kFinesThreat = 300;
constexpr float kPoliceTechnology = 0.5f;
// One launch in this many eligible updates on average.
constexpr int32_t kPoliceLaunchChance = 2300;
// A launch needs fewer than this many police in the player's system.
constexpr int32_t kPoliceInSystemMax = 4;
// Both reaches lie a little beyond the point where the volume formula gets to zero: 1000 units for
// the chatter, 800 for the rumble.
constexpr float kChatterReach = 1200, kRumbleReach = 850;

// Drops the names that no ship of currentShips bears: a ship that has gone would hold the queue for ever.
void dropGoneShips(std::vector<std::string>& names) {
    std::erase_if(names, [](const std::string& shipName) { return !getShipByName(shipName); });
}

// With `silence` the volume drops to 0 as well, and stays there until playChannel sets a new one.
void pauseChannel(platform::ChannelId channel, bool silence) {
    platform::soundMixer().pause(channel);
    if (silence) platform::soundMixer().setVolume(channel, 0);
}

// The volume is set before the channel resumes, so it never restarts at the old loudness. The
// clamp catches the negative values the distance formulas give near the edge of their reach.
void playChannel(platform::ChannelId channel, float volume) {
    platform::soundMixer().setVolume(channel, std::clamp(volume, 0.0f, 1.0f));
    platform::soundMixer().resume(channel);
}

// The station's chatter and the rumble, louder the nearer the player's ship; paused while it is docked or sound
// effects are off.
void playStationSounds(int32_t chatterIndex, int32_t distance) {
    // The mask keeps the index at 0 or 1 whatever number is passed.
    const platform::ChannelId chatter = chatterChannels[static_cast<std::size_t>(chatterIndex & 1)];
    if (!soundEffectsOn() || yourShip->docked != 0) {
        pauseChannel(chatter, false);
        pauseChannel(stationHumChannel, false);
        return;
    }
    // At 400 units the chatter plays at 0.6 and the rumble at 0.5.
    const auto d = static_cast<float>(distance);
    if (d < kChatterReach) playChannel(chatter, 1 - 0.001f * d);
    else pauseChannel(chatter, false);
    if (d < kRumbleReach) playChannel(stationHumChannel, 1 - 0.00125f * d);
    else pauseChannel(stationHumChannel, true);
}

}  // namespace

int32_t station::setup() {
    skill_level = 0;  // level 0 leaves shield, hull and money to the lines below
    faction = 0;
    shield = 10000.0f;
    hull = 50000.0f;
    active = 1;
    docked = 0;
    return 0;
}

// Only the file name is kept here; enterView looks the picture up by it.
void station::setupStation(const std::string& stationName, const std::string& imageFile) {
    name = stationName;
    imageFileName = imageFile;
}

// When the prototype has no lights to give, proximity_Lights keeps what it held.
void station::enterView() {
    dockedShips.clear();
    docking.clear();
    stationPopulation = platform::Rand(5, 35);
    image = stationPrototype::findStationImage(imageFileName);
    if (auto lights = stationPrototype::findStationProximityLights(imageFileName)) proximity_Lights = *lights;
}

void station::mountGunsAndChatter() {
    scanImageForSentry(imageFileName);
    chatterChannelIndex = platform::Rand(0, 1);
}

// The ship's own generateUp runs first, then the station's parts are laid over it. The queue
// geometry is drawn anew on each arrival, so a station's queue may lie elsewhere on the next
// visit.
void station::generateUp() {
    if (destroyed != 0) return;
    smallShip::generateUp();
    enterView();
    dockingListOfShips.clear();
    undockListofShips.clear();
    // A draw of 2 picks the second row: 45 degrees, 170 units, 90 apart.
    const QueueGeometry& queue = kQueueGeometries[static_cast<std::size_t>(platform::Rand(1, 3) - 1)];
    DOCKING_QUEUE_ANGLE = queue.angle;
    DOCKING_QUEUE_DISTANCE = queue.distance;
    DOCKING_QUEUE_EXTRA_PER = queue.extraPer;
    mountGunsAndChatter();
    commsPerson = std::string("data\\stations\\standing_at_bar\\") +
                  kCommsPortraits[static_cast<std::size_t>(platform::Rand(1, 9) - 1)];
    platform::seedRandom(platform::millisecs());
}

void station::scanImageForSentry(const std::string& imageFile) {
    // The guns of an earlier visit leave sentryList, which holds the guns of every station of the system.
    for (const auto& gun : sentries) sentryList.remove(gun);
    // The old guns are dropped before the picture is loaded, so a station whose file fails to load
    // ends up with none.
    sentries.clear();
    const platform::PixmapPtr picture = platform::loadPixmap(imageFile);
    if (!picture) {
        debugLog("cannot find " + imageFile + " - scanImageForSentry");
        return;
    }
    const int cx = picture->width() / 2, cy = picture->height() / 2;
    // This needs the station to be owned by a shared_ptr already, so the scan cannot run from a
    // constructor.
    const auto self = std::static_pointer_cast<station>(shared_from_this());
    for (int px = 0; px < picture->width(); ++px) {
        for (int py = 0; py < picture->height(); ++py) {
            const platform::Pixel p = picture->readPixel(px, py);
            // Any alpha but 0 counts, while the colour must be exactly 0, 255, 255. Each matching
            // pixel makes a gun of its own, so two touching pixels make two guns.
            if (platform::pixelAlpha(p) == 0 || platform::pixelRed(p) != 0 || platform::pixelGreen(p) != 255 ||
                platform::pixelBlue(p) != 255)
                continue;
            // The barrel is drawn before the base, though generate takes them the other way round;
            // swapping the draws would change the guns a given random sequence yields.
            const int32_t barrel = platform::Rand(2, 3);
            const int32_t base = platform::Rand(0, 1);
            auto gun = std::make_shared<normalSentry>();
            // The pixel becomes a distance and an angle from the picture's centre: one 100 pixels
            // out puts its gun 318.62 units from the station's centre.
            gun->generate(base, barrel, self, getDistance(cx, cy, px, py) * kGunPlaceScale, getAngle(cx, cy, px, py));
            sentryList.add(gun);
            sentries.add(gun);
        }
    }
}

void station::allBatteriesFire(const std::shared_ptr<smallShip>& target) {
    for (const auto& gun : sentries) gun->killHim(target);
}

void station::resetDockingLights() {
    stationLightData[0] = 0;
    stationLightData[5] = 0;
    dockingLightsStayFor = 0;
}

void station::resetLightsDone() {
    for (std::size_t i = 1; i < stationLightDataDone.size(); ++i) stationLightDataDone[i] = 0;
}

// The guns must leave sentryList while `sentries` still names them; clearing `sentries` first
// would strand them in the shared list.
void station::clearYourself() {
    smallShip::clearYourself();
    population.clear();
    dockedShips.clear();
    for (const auto& gun : sentries) sentryList.remove(gun);
    sentries.clear();
    shipsAvailableToBuy.clear();
    upgradesAvailableToBuy.clear();
    weaponsAvailable.clear();
    dataDiscAvailable.clear();
    docking.clear();
    proximity_Lights.clear();
    image = nullptr;
}

// The player's ship becomes a threat at any distance, and only above 300 in fines, not at 300
// itself. The mode plays no part.
int32_t station::isThreat(const std::shared_ptr<smallShip>& ship, int32_t) {
    if (!ship) return 0;
    if (ship->shipClass() == ShipClass::Pirate && getDistance(x, y, ship->x, ship->y) < kPirateThreatRange) return 1;
    return isYourShip(ship.get()) && you && you->getTotalFines() > kFinesThreat ? 1 : 0;
}

// All threats are gathered first so that each has the same chance; with three of them the draw is
// 0 to 2. No random number is drawn when there are none.
std::shared_ptr<smallShip> station::checkThreats(int32_t mode) {
    std::vector<std::shared_ptr<smallShip>> threats;
    for (const auto& ship : currentShips)
        if (ship->shipClass() != ShipClass::Station && isThreat(ship, mode) != 0) threats.push_back(ship);
    if (threats.empty()) return nullptr;
    return threats[static_cast<std::size_t>(platform::Rand(0, static_cast<int32_t>(threats.size()) - 1))];
}

std::string station::update() {
    if (destroyed != 0) return "";
    smallShip::update();
    // The target is picked afresh in every update, so with several threats about the guns may
    // switch between them.
    if (const auto threat = checkThreats(0)) allBatteriesFire(threat);

    const auto here = sys.lock();
    if (yourShip && here && yourShip->sys.lock() == here) {
        lastDistance = platform::toInt(getDistance(globalX, globalY, x, y));
        // The tests run in order: the random number is drawn only for a non-pirate station in a
        // system of enough technology, and the police are counted only when that draw comes up 1.
        if (pirateStation == 0 && here->technology > kPoliceTechnology &&
            platform::Rand(1, kPoliceLaunchChance) == 1 && countPoliceInPlayerSystem() < kPoliceInSystemMax)
            launchPoliceFromStation(std::static_pointer_cast<station>(shared_from_this()));
        // The chatter and rumble channels are shared by every station: the player's nearest one plays them, so
        // that a station far away does not pause what the near one plays.
        if (yourShip->nearestStation.get() == this) playStationSounds(chatterChannelIndex, lastDistance);
    }

    // A full turn takes 30,000 updates.
    angle += kTurnPerFrame;
    dropGoneShips(dockingListOfShips);
    dropGoneShips(undockListofShips);
    // A player's ship granted permission docks now.
    if (yourShip && platform::contains(dockingListOfShips, yourShip->name)) {
        // The copy keeps the same ship in hand through dock and the task call, even if yourShip
        // should change meanwhile. The docked flag is already set when dock runs.
        const auto player = yourShip;
        player->docked = 1;
        dock(player, 0);
        player->completeCurrentTask();
    }
    return "";
}

// The crowd is listed with story people first, then random inhabitants, then the crews of the
// docked ships.
void station::populateStation() {
    if (destroyed != 0) return;
    population.clear();
    const std::string clock = galacticTime->getTime(0);
    // The seed is the station's name and the clock text up to its first colon, so "14:05" and
    // "14:50" give the same crowd. A text without a colon is used whole.
    platform::seedRandom(seedFromString(name + clock.substr(0, clock.find(':'))));
    int32_t count = platform::Rand(8, 12);
    const auto here = sys.lock();
    // A station whose system is gone counts as technology 0 and gets the small crowd.
    const float technology = here ? here->technology : 0;
    // High technology gives 10 to 16 people, the middle range 8 to 12. Low technology replaces the
    // first count with 2 to 5, though that first draw has still been used up.
    if (technology > 0.8f) count += platform::Rand(2, 4);
    else if (technology < 0.4f) count = platform::Rand(2, 5);
    placeStoryPeople();
    // Story people and crews are not part of this number.
    stationPopulation = count;
    for (int32_t i = 0; i < count; ++i) population.push_back(randomPersonName(1));
    for (const std::string& shipName : dockedShips) {
        const auto ship = getShipByName(shipName);
        if (!ship) continue;
        // The captain takes the first place of the crew, so a maxCrew of 4 adds the captain and
        // three random names.
        population.push_back(ship->crew_captain);
        for (int32_t i = 1; i < ship->maxCrew; ++i) population.push_back(randomPersonName(1));
    }
    // Without this, the draws that follow would repeat the same sequence after every visit within
    // the hour.
    platform::seedRandom(platform::millisecs());
}

// Each name goes in front of the one before, so records A and B end up as B, A. A second call
// without clearing the population would add the names again.
void station::placeStoryPeople() {
    for (const auto& record : missionAddPeople)
        if (platform::lower(record.statName) == platform::lower(name))
            population.insert(population.begin(), record.name);
}

}  // namespace game
