// A station: a ship that never flies, kept in specialShips2 so that it persists while the player is elsewhere.
// This holds what star-system generation creates, the queries read and the world needs to show it: entering
// its system gives it its picture, lights and docking queue geometry; it turns slowly, and other ships ask to
// dock, queue, dock and undock. The permission dialogue a hail starts, the player's docking visit and launch,
// its crowd, guns, threats, police launches, docking lights and chatter are not built yet: the player's ship is
// never let in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ships/small_ship.h"

namespace game {

class upgrade;

class station : public smallShip {
public:
    using smallShip::smallShip;

    // How far a station turns each frame, in degrees.
    static constexpr float kTurnPerFrame = 0.012f;

    // Builds a station at (x, y) in `sys`: combat defaults, name and picture, size 3.2, a random heading drawn
    // after the ship's seed text; it leaves currentShips for specialShips2.
    static std::shared_ptr<station> Create(const std::string& imageFile, const std::string& name, int32_t x,
                                           int32_t y, const std::shared_ptr<system>& sys);

    // Combat defaults of a station.
    int32_t setup() override;
    void setupStation(const std::string& stationName, const std::string& imageFile);
    // Enters the view of the player's system (nothing for a destroyed station): the ship's generateUp, empty
    // docking lists, the picture and lights of its station prototype and one of three queue geometries.
    void generateUp() override;
    // A station carries no cargo.
    int32_t getCargoFree() const override { return 0; }
    // Answers a hail with the permission dialogue; not built yet: a hail goes unanswered.
    int32_t communicate(const std::shared_ptr<smallShip>& /*other*/) override { return 0; }
    // Per frame: the ship's update, a slow turn, and the names of ships that are gone leave its queues.
    std::string update() override;

    // ---- Docking ----

    // Another ship asking to dock: with the docking queue empty it heads the queue and may dock at once (1);
    // otherwise it joins the queue (once) and waits (0). The player's ship gets no answer yet (0).
    virtual int32_t askPermissionToDock(const std::shared_ptr<smallShip>& ship);
    // A ship has completed its approach: it leaves the docking queue and, unless already docked here, is
    // recorded as docked, faces the station's way and is repaired; the player loses it as a target. The flag is
    // not read.
    virtual void dock(const std::shared_ptr<smallShip>& ship, int32_t flag);
    // A docked ship leaves: it is no longer docked and faces the station's way. The launch flag is not read.
    virtual void unDock(const std::shared_ptr<smallShip>& ship, int32_t showLaunch);
    // Restarts the docking lights (not built yet: stations show none).
    void resetDockingLights() {}
    // Turns every sentry gun of the station on the target. The guns are not built yet: nothing fires.
    void allBatteriesFire(const std::shared_ptr<smallShip>& /*target*/) {}

    float DOCKING_QUEUE_ANGLE = 25;
    float DOCKING_QUEUE_DISTANCE = 200;
    float DOCKING_QUEUE_EXTRA_PER = 80;
    std::vector<std::string> undockListofShips;   // names of the ships leaving, first leaves next
    std::vector<std::string> dockingListOfShips;  // the docking queue: names, first docks next
    std::vector<std::string> dockedShips;         // names of the ships docked here
    platform::ObjectList<smallShip> docking;  // the ships docking now
    int32_t dockingTime = 0;  // clock when the head of the docking queue was last told to dock
    int32_t pirateStation = 0;
    int32_t destroyed = 0;
    int32_t lastDistance = 99999999;
    int32_t available = 1;
    int32_t drawnMapX = 0, drawnMapY = 0;  // where the in-system map last drew it
    platform::ImagePtr personImage;   // the portrait of its traffic controller
    int32_t chatterChannelIndex = 0;  // its entry of chatterChannels
    platform::ObjectList<upgrade> upgradesAvailableToBuy;  // the upgrades its equipment shop offers
};

}  // namespace game
