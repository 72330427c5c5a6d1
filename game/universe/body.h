// Bodies of the galaxy as generation creates them: suns, planets and moons with their names, sizes, pictures
// (as indexes into the universe's image tables) and orbits. Their drawing lives with the per-frame universe code.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/object_list.h"

namespace game {

class station;

class body {
public:
    virtual ~body() = default;

    // Refreshes the galaxy-map position, then moves by the velocity.
    virtual void update();

    std::shared_ptr<body> parent;  // what it orbits; null for suns
    std::string name = "Unknown Object";
    float vx = 0, vy = 0;
    float sx = 1;  // size factor
    double x = 0, y = 0;
    double angle = 0;  // degrees; the orbital angle for orbiting bodies
    int32_t gridX = 0, gridY = 0;
    float a = 1;
    int32_t radius = 0;
    int32_t image = -1;  // index into the universe's picture table of the body's kind; -1 for none
    int32_t z = 9;       // depth: larger is drawn first
    int32_t orbitRadius = 0;
};

class planet : public body {
public:
    // The body update, then the point on the orbit around the parent at the (fixed) orbital angle.
    void update() override;

    // 1 when at least one station orbits the planet.
    int32_t hasOrbiters() const;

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

    std::array<int32_t, 8> flare{};  // indexes into the universe's sunFlares, elements 1 to actual_flares
    int32_t actual_flares = 0;
    int32_t r = 255, g = 255, b = 255;
    float mass = 300;
};

}  // namespace game
