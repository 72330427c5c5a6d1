// Wormholes: four fixed holes joining two pairs of far-apart places of the galaxy. A hole is a body of the
// universe; the player's ship flying into one is carried through to the paired place (the modal transit the hole
// asks for, game/frontend/wormhole_transit.h), and the star system found there loads. Start-up also places seven
// comets in named systems.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/universe/body.h"

namespace game {

class wormHole : public body {
public:
    wormHole() { name = "UNKNOWN OBJECT"; }

    // The body step; then, when the player's ship is within 50 units and no transit ended within the last
    // 7000 ms, asks for the ship's transit to the destination (universeRequests.wormholeTransit).
    void update(const PlayerView& player) override;
    // Two copies of the hole spinning against each other inside layered glows.
    void Draw(float ignored1, float ignored2, const PlayerView& player) override;
    // A wormhole cannot be hailed.
    int32_t communicate() const { return 0; }

    int32_t destinationX = 0, destinationY = 0;  // where a transit leads
};

// The millisecond time at which the last transit ended; 0 before the first.
inline int32_t lastWormholeTransit = 0;

// Creates the four wormholes and the seven comets and adds them to the universe's bodies. Returns 0.
int createWormholes();

}  // namespace game
