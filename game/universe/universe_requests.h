// What the universe asks of the floors above it: the player's buoy that shut down loses its HUD marker; the
// player's ship that flew into a wormhole is carried through to the hole's destination; a comet near its sun is
// told the system with stations it moves on to; a star system is entered (the world emptied and refilled) or
// stepped for a frame. Systems and comets live here, but that work needs ships, stations and the world step.
// The program sets the handlers at start-up (answerUniverseRequests, game/app/requests_acted_on.h). A request is
// acted on at once, where the asking code stands in the frame, so that its effects and random draws keep their
// place among the others; with no handler set it is not acted on.
#pragma once

#include <cstdint>
#include <memory>

namespace game {

class buoy;
class system;

struct UniverseRequests {
    // The player's buoy `gone` shut down and is leaving the universe's bodies.
    void (*buoyShutDown)(const buoy& gone) = nullptr;
    // The player's ship flew into a wormhole that leads to (destinationX, destinationY).
    void (*wormholeTransit)(int32_t destinationX, int32_t destinationY) = nullptr;
    // Where a comet near its sun moves on to: a random system with a station open to the player, null when there
    // is none.
    std::shared_ptr<system> (*cometDestination)() = nullptr;
    // The system is entered (system::loadSystem).
    void (*systemEntry)(system& entered) = nullptr;
    // One frame of the system (system::update).
    void (*systemUpdate)(system& stepped) = nullptr;
};

// The handlers of the game's one universe.
inline UniverseRequests universeRequests;

}  // namespace game
