// Bodies of the galaxy: suns, planets and moons with their names, sizes, pictures (as indexes into the
// universe's image tables) and orbits; comets wandering between systems; dust clouds, both the screen-space
// clouds of the universe's dust layers and clouds in the galaxy. Each moves once a frame and draws itself when
// near the camera.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/universe/player_view.h"
#include "platform/image.h"
#include "platform/object_list.h"

namespace game {

class station;
class system;

// The pictures of the universe's planet, sun-flare and dust-cloud tables at `index` (a planet's is its body's
// `image`); null outside the table or while there is no universe.
platform::ImagePtr planetPicture(int32_t index);
platform::ImagePtr flarePicture(int32_t index);
platform::ImagePtr dustPicture(int32_t index);

class body {
public:
    virtual ~body() = default;

    // Refreshes the galaxy-map and screen positions, then moves by the velocity. `player` is where the player's
    // ship is, for the bodies that heed it.
    virtual void update(const PlayerView& player);
    // 1 when the screen position lies within `margin` pixels of the screen.
    virtual int32_t onScreenBy(int32_t margin) const;
    virtual int32_t onScreen() const { return onScreenBy(800); }
    // Draws the body's picture when it is near the camera (the two figures are not used), unless the player's
    // system is destroyed.
    virtual void Draw(float ignored1, float ignored2, const PlayerView& player);
    // Drawing order: 1 when the other's depth is larger, -1 when smaller, 0 when equal.
    int32_t compare(const body& other) const { return z == other.z ? 0 : (other.z > z ? 1 : -1); }

    std::weak_ptr<body> parent;  // what it orbits (the system owns it); empty for suns
    std::string name = "Unknown Object";
    float vx = 0, vy = 0;
    float sx = 1;  // size factor
    double x = 0, y = 0;
    float drawX = 0, drawY = 0;  // screen position, refreshed by update
    double angle = 0;  // degrees; the orbital angle for orbiting bodies
    int32_t gridX = 0, gridY = 0;
    float a = 1;
    int32_t radius = 0;
    int32_t image = -1;  // index into the universe's picture table of the body's kind; -1 for none
    int32_t z = 9;       // depth: larger is drawn first
    int32_t orbitRadius = 0;
    int32_t drawn = 0, on = 0, drawnMapY = 0, drawnMapX = 0;  // used by the in-system map
};

class planet : public body {
public:
    // The body update, then the point on the orbit around the parent at the (fixed) orbital angle.
    void update(const PlayerView& player) override;
    // The picture at 0.09 of the size factor, with the cloud layer over it when planet clouds are on.
    void Draw(float ignored1, float ignored2, const PlayerView& player) override;

    // 1 when at least one station orbits the planet.
    int32_t hasOrbiters() const;
    // A random station of those orbiting it; null when none.
    std::shared_ptr<station> getRandomOrbitingStation() const;

    std::string information;
    float population = 0;
    float orbitAngleSpeed = 0;
    std::shared_ptr<platform::ObjectList<station>> stats;  // the stations orbiting it; null when none
    int32_t ring = 0;
    int32_t amAMoon = 0;
};

class sun : public body {
public:
    // Draws the flare count Rand(4, 6) and a picture Rand(1, 7) for each flare; the glare (picture 1) goes last.
    void loadFlares();
    // The flares in the sun's colour, additively, wherever the sun is; then the glare when sun glare is on.
    void Draw(float ignored1, float ignored2, const PlayerView& player) override;

    std::array<int32_t, 8> flare{};  // indexes into the universe's sunFlares, elements 1 to actual_flares
    int32_t actual_flares = 0;
    int32_t r = 255, g = 255, b = 255;
    float mass = 300;
    int32_t dis_to_you = 0;
    float ang_to_you = 0;
};

// A comet circling the sun of a system with stations, coming closer each frame; near the sun it moves on to
// another system.
class comet : public body {
public:
    // Near its sun it moves on to the system universeRequests.cometDestination names (stations are ships, which
    // this floor does not know); with no answer set, to no system.
    void update(const PlayerView& player) override;
    int32_t onScreen() const override { return onScreenBy(2800); }
    // Tail, dust, debris and nucleus; only while a player ship exists.
    void Draw(float ignored1, float ignored2, const PlayerView& player) override;

    int32_t sunAngle = 0;
    std::array<int32_t, 20> tails{};  // dust picture of each tail puff; 0 until drawn first
    std::array<int32_t, 8> debris{};
    std::array<float, 8> debrisA{}, debrisA1{}, debrisD{}, debrisS{};
    std::weak_ptr<system> sys;  // the system it circles (the universe owns it)
    int32_t distanceFromSun = 0;
};

// A dust cloud. With `value` 1 it lives in screen space (the universe's dust layers), drifting against the
// camera's scroll by its depth and wrapping at the screen edges; otherwise it is a cloud in the galaxy.
class spaceDust : public body {
public:
    // A screen cloud for a dust layer; the caller keeps it (it is not one of the universe's bodies).
    static std::shared_ptr<spaceDust> createSpaceDust2(int32_t x, int32_t y, float alpha, float scale,
                                                       int32_t value, float depthFactor);
    // A cloud in the galaxy, added to the universe's bodies.
    static std::shared_ptr<spaceDust> createSpaceDust(int32_t x, int32_t y, float alpha, float scale, int32_t r,
                                                      int32_t g, int32_t b, float rotation);

    void update(const PlayerView& player) override;
    // A screen cloud at `scale` and its alpha times `alphaFactor`; a galaxy cloud at its own scale and alpha.
    void Draw(float scale, float alphaFactor, const PlayerView& player) override;
    void setColour(int32_t red, int32_t green, int32_t blue) { r = red, g = green, b = blue; }
    // Brings a screen cloud that left the screen by more than its margin back in at the opposite edge.
    void captureToScreen();

    int32_t value = 0;
    float depth = 0;
    int32_t mode_d = 550;
    int32_t r = 255, g = 255, b = 255;
    int32_t ji = 0;
};

}  // namespace game
