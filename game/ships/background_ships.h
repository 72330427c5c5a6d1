// Background traffic: small decorative ships that shuttle between the stations of the player's star system, park
// near one for a while and fly on, some towing a train of cargo containers, now and then blinking a coloured
// running light. They are scenery only: not ships of the simulated world, never fought, docked, traded with or
// saved. Entering a system creates them (roving traffic and parked groups); the frame loop and the docking
// scenes move and draw them while the background-ships setting is on.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/object_list.h"
#include "platform/weak_ref.h"

namespace game {

class station;

// One picture a background ship may wear.
class tinyBackgroundShipImage {
public:
    // Loads every picture of "data/backgroundships/" (in listing order) and the container picture (4 frames).
    static void setupBackgroundShipImages();
    // The picture of a uniformly drawn entry; null when there are none.
    static platform::ImagePtr getRandomBackgroundShipImage();

    platform::ImagePtr i;
};

class backgroundShip {
public:
    // What the ship does each step: nothing, pick a station (rove), fly to its parking point (goTo), start and
    // sit out a wait, or the one-step inactive and active. `other` stands for a mode text the ship does not know:
    // it takes no step of its own.
    enum class Mode : uint8_t { none, rove, goTo, beginWaiting, wait, inactive, active, other };
    // The mode a text names ("none", "rove", "goto", "begin waiting", "wait", "inactive", "active"), case ignored.
    static Mode modeFromText(const std::string& text);

    // Most containers a ship tows.
    static constexpr int32_t kMaxCargo = 8;

    // A background ship named `name` at (x, y) in `mode` ("rove" flies at once, "inactive" stays parked), with a
    // random heading, running-light colour, speed and picture; one in four tows 3 to 8 containers and is slower.
    static std::shared_ptr<backgroundShip> createbackgroundShip(const std::string& name, int32_t x, int32_t y,
                                                                const std::string& mode);
    // Moves and draws every ship, in list order; nothing while the background-ships setting is off.
    static void updateAllBackgroundShips();
    // Removes every background ship.
    static void clearAllBackgroundShips();

    // One step: the mode's step (picking a station, flying to its parking point, waiting), then the blink, the
    // turn toward `lastAngle` and the move.
    void update();
    // The ship, its containers and its running light, when within 1400 units of the view centre.
    void Draw();

    double x = 0, y = 0;    // galaxy position
    float angle = 0;        // heading in degrees; the ship moves along (cos angle, sin angle)
    double vx = 0, vy = 0;  // velocity per step
    std::string name;       // a ship registration
    float dx = 0, dy = 0;   // screen position of the last drawing
    Mode mode = Mode::none;
    platform::ImagePtr image;
    platform::WeakRef<station> lastStation;  // the station it is flying to
    int32_t waitStart = 0, waitPeriod = 0;   // milliseconds
    std::array<double, 2> data{};            // the parking point it flies to
    int32_t parkX = 0, parkY = 0, parked = 0;  // recorded by the system loader for the first ship of a group
    int32_t cargo = 0;                          // towed containers: 0 or 3 to 8
    std::array<int32_t, kMaxCargo> cargoLast{};  // picture frame (0 to 3) of each container
    std::array<float, kMaxCargo> cargoLastA{};   // heading of each container
    int32_t lightColour = 0;  // running light: 0 none, 1 red, 2 green, 3 yellow, 4 blue
    int32_t active = 1;       // 0 keeps the ship still
    float speed = 2.4f;       // thrust per step
    int32_t landD = 0;        // distance of the parking point from the station
    float landR = 0;          // angle of the parking point around the station
    float turnSpeed = 8;      // degrees per step
    int32_t lastDistance = 0;  // last measured distance to the parking point
    float lastAngle = 0;       // heading the ship turns toward
    int32_t flashMillisecs = 0, flashStart = 0;
    float showFlasher = 0;  // drawings left of the running light's blink

private:
    void pickStation();
    void flyToParkingPoint();
    // Measures the distance to the parking point again.
    void measure();
};

// Every background ship of the player's star system.
inline platform::ObjectList<backgroundShip> backgroundShipList;
// The pictures background ships wear, and the cargo container picture (4 frames).
inline std::vector<tinyBackgroundShipImage> backgroundShipImages;
inline platform::ImagePtr backgroundCargoImage;

}  // namespace game
