// Two services around ship creation. The ship load queue lets code that makes many ships at once (entering a
// system, the story, missions, police launches, loading a game) hand them over: each queued ship waits a short
// random delay, and at most one enters the player's system per step of the frame loop. The station prototypes
// load every station picture once at start-up, with the running lights found in it, for the stations to share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/universe/proximity_light.h"
#include "platform/image.h"
#include "platform/object_list.h"

namespace game {

class smallShip;

// One queued ship.
class shipToLoadFromPipe {
public:
    // Queues a ship, unless a queued entry holds a ship of the same name (ignoring case). It may enter once a
    // random 1 to 350 ms have passed (a station 1 ms).
    static void setShip(const std::shared_ptr<smallShip>& ship);
    // One step, once per frame: the first entry enters once its delay has passed. At most one per call.
    static void updateLoadShipPipeline();
    // Every queued ship enters at once (after loading a game).
    static void loadAllShipsInPipe();
    // Empties the queue.
    static void clearUp();

    // Enters the ship (unless a ship of its name is in currentShips already: then it is only dropped) and
    // takes the entry off the queue.
    void loadUpNow();

    std::shared_ptr<smallShip> s;
    int32_t m = 0;     // clock when queued
    int32_t m1 = 350;  // delay in milliseconds before it may enter
};

// The queue, in order.
extern platform::ObjectList<shipToLoadFromPipe> shipLoadQueue;

class stationPrototype {
public:
    // Loads every picture of "data/images/stations/" and then the rebel base's, each with its lights.
    static void loadAllStationPrototypes();
    // The picture of the prototype with that path (compared lower-cased), or null.
    static platform::ImagePtr findStationImage(const std::string& name);
    // A new list holding the very lights of the prototype with that path, or null.
    static std::shared_ptr<platform::ObjectList<proximity_light>> findStationProximityLights(const std::string& name);

    platform::ImagePtr image;  // handle at its centre
    std::string imageName;     // the picture's path, the lookup key
    platform::ObjectList<proximity_light> lights;
};

extern platform::ObjectList<stationPrototype> stationPrototypeList;

}  // namespace game
