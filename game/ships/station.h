// A station: a ship that never flies, kept in specialShips2 so that it persists while the player is elsewhere.
// Entering its system gives it its picture, lights, guns, docking queue geometry and comms portrait; each frame
// it turns slowly, turns its guns on threats, may launch police and plays its chatter and rumble near the
// player. Ships ask it for permission to dock (the player by hailing it), wait in its docking queue, dock and
// undock (station_permission.cpp, station_docking.cpp); a docking player visits its interior, with its crowd and
// the ships, discs, weapons and upgrades it sells drawn for the visit (the stations floor's
// game/stations/player_docking.h, reached through stationRequests). Its lights, queue bays and wreck are drawn
// in station_drawing.cpp. The walker base, the one rebel station with its own permission and docking rules, is
// a station of the stations floor (game/stations/walker_base.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ships/small_ship.h"
#include "platform/random.h"

namespace game {

class loadedShip;
class normalSentry;
class upgrade;
class weapon;

class station : public smallShip {
public:
    using smallShip::smallShip;
    static constexpr ShipClass kShipClass = ShipClass::Station;

    // How far a station turns each frame, in degrees.
    static constexpr float kTurnPerFrame = 0.012f;

    // Builds a station of class T at (x, y) in `sys`: combat defaults, name and picture, size 3.2, a random
    // heading drawn after the ship's seed text; it leaves currentShips for specialShips2.
    template <class T = station>
    static std::shared_ptr<T> Create(const std::string& imageFile, const std::string& name, int32_t x, int32_t y,
                                     const std::shared_ptr<system>& sys) {
        auto s = smallShip::New<T>();  // draws the ship's seed text
        s->x = x;
        s->y = y;
        s->sys = sys;
        s->setup();
        s->setupStation(name, imageFile);
        s->setSize(3.2f);
        s->angle = static_cast<float>(platform::Rnd(360, 0));
        s->active = 1;
        s->dockingListOfShips.clear();
        s->undockListofShips.clear();
        currentShips.remove(s);
        specialShips2.add(s);
        return s;
    }

    // Combat defaults of a station.
    int32_t setup() override;
    void setupStation(const std::string& stationName, const std::string& imageFile);
    // Enters the view of the player's system (nothing for a destroyed station): the ship's generateUp, empty
    // docking lists, the picture and lights of its station prototype, one of three queue geometries, its guns
    // from the marks in its picture, a chatter channel and a comms portrait; the generator is then reseeded
    // from the clock.
    void generateUp() override;
    // Leaves the view: the ship's clearYourself, then the crowd, the docked names, the guns (also leaving
    // sentryList), the goods for sale, the docking ships, the lights and the picture are dropped.
    void clearYourself() override;
    // A station carries no cargo.
    int32_t getCargoFree() const override { return 0; }
    // Per frame (nothing for a destroyed station): the ship's update, the guns turned on a threat, and in the
    // player's system its distance, police launches and sounds; a slow turn; the names of ships that are gone
    // leave its queues, and a player's ship named in the docking queue docks. Returns "".
    std::string update() override;
    // Draws the station with its docking lights, queue bays and docking-axis chevrons, or for a destroyed one
    // its wreck; nothing in a destroyed system (station_drawing.cpp).
    void Draw(float cameraX, float cameraY) override;
    // Bullets never hit a station.
    int32_t checkBulletHit(bullet& /*b*/, int32_t /*atX*/, int32_t /*atY*/) override { return 0; }
    // A station neither dies nor takes special damage.
    int32_t die(const Shooter& /*killer*/) override { return 0; }
    int32_t specialDamage(const Shooter& /*attacker*/) override { return 0; }
    // 1 for a pirate ship nearer than 1300 units, or for the player's ship while the player character's fines
    // exceed $300.
    int32_t isThreat(const std::shared_ptr<smallShip>& ship, int32_t mode) override;
    // A random ship of currentShips, not a station, that is a threat; null when none is.
    std::shared_ptr<smallShip> checkThreats(int32_t mode) override;

    // ---- Permission (station_permission.cpp) ----

    // The player hails the station (nothing for another ship or a destroyed station): an intercom burst,
    // "waiting for hail response..." and the permission protocol. Returns 0.
    int32_t communicate(const std::shared_ptr<smallShip>& other) override;
    // Another ship: with the docking queue empty it heads the queue and may dock at once (1); otherwise it
    // joins the queue (once) and waits (0). The player's ship is refused for its criminal record, sometimes for
    // a bought-off record, while the station is busy or while it tows; otherwise the permission dialogue starts.
    // Always 0 for the player.
    virtual int32_t askPermissionToDock(const std::shared_ptr<smallShip>& ship);

    // ---- Docking (station_docking.cpp) ----

    // A ship has completed its approach: it leaves the docking queue and, unless already docked here, is
    // recorded as docked. Another ship is repaired; the player's ship enters the station (receivePlayer, through
    // stationRequests.playerDocked).
    virtual void dock(const std::shared_ptr<smallShip>& ship, int32_t flag);
    // A docked ship leaves (nothing for one that is not docked): it faces the station's way. For the player's
    // ship the station is busy a moment, and seePlayerOff follows (through stationRequests.playerUndocked).
    virtual void unDock(const std::shared_ptr<smallShip>& ship, int32_t showLaunch);
    // The people present (nothing for a destroyed station): as many random names as the system's technology
    // gives, the story's people, and the crews of the ships docked here; the same within one in-game hour.
    void populateStation();
    // Puts the names of the story people due here (missionAddPeople, by station name in any case) at the front
    // of the population, so the interior shows them with their scripts and pictures.
    void placeStoryPeople();

    // ---- Guns, state and lights ----

    // Builds a gun for every pure cyan pixel of the picture; none when the file cannot be loaded.
    void scanImageForSentry(const std::string& imageFile);
    // Turns every gun of the station on the target.
    void allBatteriesFire(const std::shared_ptr<smallShip>& target);
    void resetStation() { destroyed = 0; }
    void destroyStation() { destroyed = 1; }
    void makeAvailable(int32_t value) { available = value; }
    // The docking lights grow again from nothing.
    void resetDockingLights();
    // The per-bay light flags are cleared.
    void resetLightsDone();

    float DOCKING_QUEUE_ANGLE = 25;
    float DOCKING_QUEUE_DISTANCE = 200;
    float DOCKING_QUEUE_EXTRA_PER = 80;
    std::vector<std::string> undockListofShips;   // names of the ships leaving, first leaves next
    std::vector<std::string> dockingListOfShips;  // the docking queue: names, first docks next
    int32_t pirateStation = 0;
    int32_t destroyed = 0;
    platform::ImagePtr personImage;       // the portrait of its last speaker in the permission dialogue
    std::vector<std::string> population;  // the people present, filled on docking
    int32_t lastDistance = 99999999;      // from the camera centre, while the player is in its system
    int32_t stationPopulation = 0;        // random inhabitants of the last population
    std::vector<std::string> dockedShips;  // names of the ships docked here
    platform::ObjectList<normalSentry> sentries;
    int32_t undockLimit = 0;  // clock of the player's last undocking: a new request waits 2500 ms after it
    std::array<int32_t, 5> stationLightDataDone{};  // per-bay flags of the docking lights
    std::array<float, 12> stationLightData{};       // [0] side rows' length, [5] centre row's length
    int32_t dockingLightsStayFor = 0;                // clock that keeps the docking lights lit; 0: not lit
    platform::WeakRef<smallShip> sentSomeoneOut;     // the cargo carrier it dispatched
    int32_t chatterChannelIndex = 0;                 // its entry of chatterChannels
    platform::ObjectList<loadedShip> shipsAvailableToBuy;
    platform::ObjectList<upgrade> upgradesAvailableToBuy;
    platform::ObjectList<weapon> weaponsAvailable;
    std::vector<std::string> dataDiscAvailable;  // data-disc file names
    platform::ObjectList<smallShip> docking;     // the ships docking now
    int32_t dockingTime = 0;
    int32_t available = 1;  // 0: refuses the player and does not count among its system's stations
    int32_t drawnMapX = 0, drawnMapY = 0;  // where the in-system map last drew it

protected:
    // The parts of generateUp that the walker base runs twice: the docked names and docking ships emptied, a
    // crowd size, the picture and lights; then the guns and a chatter channel.
    void enterView();
    void mountGunsAndChatter();
    // Refusals of the player: true (with the reason posted) while the station is busy after the last
    // undocking, or while the player's ship tows something.
    bool refusesBusyOrTowing(const std::shared_ptr<smallShip>& ship);
    // Starts the permission conversation `script` with the station as the ship talked with.
    void startPermissionConversation(const std::string& script);
    // The record of a docked ship: its name among the docked, its permission and distress flags cleared, facing
    // the station's way, no longer among the docking ships.
    void recordDocking(smallShip& ship);

private:
    // Drawing (station_drawing.cpp). The wreck: 29 grey pieces of junk placed by a fixed seed, the game's
    // random sequence left as it was. The side rows of docking lights (green, red while the player flies at 60
    // or faster) and the centre row, each growing a little every drawn frame; the numbered bay of each ship
    // in the docking queue.
    void drawWreck(float cameraX, float cameraY) const;
    void drawSideLights(int32_t now);
    void drawCentreLights(int32_t now);
    void drawQueueBays() const;
};

// The conversation commands that end a permission dialogue, carried out on the nearest station of the player's
// ship with the portrait of the dialogue's speaker: granted puts the player in its docking queue (the station's
// next update docks the player); cancelled takes the player out of it.
void dockGranted(const platform::ImagePtr& speaker);
void dockCancel(const platform::ImagePtr& speaker);

}  // namespace game
