// Wormholes: four fixed holes joining two pairs of far-apart places of the galaxy. A hole is a body of the
// universe; the player's ship flying into one goes through a modal transit to the paired place, and the star
// system found there loads. Start-up also places seven comets in named systems.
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
    // 7000 ms, the ship drops out of its split drive and goes through.
    void update(const PlayerView& player) override;
    // Two copies of the hole spinning against each other inside layered glows.
    void Draw(float ignored1, float ignored2, const PlayerView& player) override;
    // A wormhole cannot be hailed.
    int32_t communicate() const { return 0; }
    // The modal transit of the player's ship to the destination (about 3.5 s in, 14 s out).
    void transportYou();

    int32_t destinationX = 0, destinationY = 0;  // where a transit leads
};

// The modal transit, one frame per step: a swirl that grows white for 3500 ms, the move to the far end, then a
// white veil that fades over the stars. step() draws one frame and returns false once the transit is over.
class wormholeTransit {
public:
    explicit wormholeTransit(const wormHole& from);
    bool step();

private:
    void enter();
    void arrive();
    bool leave();

    const wormHole& hole_;
    int32_t start_ = 0;
    float alpha_ = 0, frame_ = 0, veil_ = 0, fade_ = 1;
    float rot_ = 0;
    bool arrived_ = false;
    bool warned_ = false;  // the warning sound was played
};

// The millisecond time at which the last transit ended; 0 before the first.
inline int32_t lastWormholeTransit = 0;

// Creates the four wormholes and the seven comets and adds them to the universe's bodies. Returns 0.
int createWormholes();

}  // namespace game
