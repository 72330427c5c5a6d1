// What a body of the universe asks of the floors above it while it updates: the player's buoy that shut down
// loses its HUD marker; the player's ship that flew into a wormhole is carried through to the hole's destination.
// The program sets the handlers at start-up (answerUniverseRequests, game/app/requests_acted_on.h). A request is
// acted on at once, where the asking body's update stands in the frame, so that its effects and random draws keep
// their place among the others; with no handler set it is not acted on.
#pragma once

#include <cstdint>

namespace game {

class buoy;

struct UniverseRequests {
    // The player's buoy `gone` shut down and is leaving the universe's bodies.
    void (*buoyShutDown)(const buoy& gone) = nullptr;
    // The player's ship flew into a wormhole that leads to (destinationX, destinationY).
    void (*wormholeTransit)(int32_t destinationX, int32_t destinationY) = nullptr;
};

// The handlers of the game's one universe.
inline UniverseRequests universeRequests;

}  // namespace game
