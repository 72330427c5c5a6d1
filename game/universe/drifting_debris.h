// Drifting debris and lightning storms. Not built yet: no debris drifts and no storm strikes.
#pragma once

#include <cstdint>
#include <memory>

namespace game {

inline void updateAllSpaceShit() {}
// The pieces of drifting debris; start-up creates none yet.
inline void createSpaceShit() {}
// Shows that many pieces of drifting debris around the player (0: none).
inline void setSpaceShitVisible(int32_t /*count*/) {}

// The pull of the player's split drive building up: every piece is pushed toward the screen centre, along
// getAngle(screen centre, piece) - 270 (truncated), by (0.45 - 0.002 x its screen distance from the centre) x 0.2.
// Nothing to push while no debris drifts.
inline void pullSpaceShitTowardScreenCentre() {}

// A lightning storm: a branching bolt that grows fork after fork from where it strikes.
class lightningStorm {
public:
    // A strike at the galaxy point (x, y) heading `angle`, with `forks` forks of length delta1 to delta2.
    // Returns null, as a strike always does; no storm is kept while storms are not built.
    static std::shared_ptr<lightningStorm> create(int32_t /*x*/, int32_t /*y*/, float /*angle*/, int32_t /*forks*/,
                                                  float /*delta1*/, float /*delta2*/) {
        return nullptr;
    }
    // Updates and draws every storm; there are none yet.
    static void updateLightningStorms() {}
};

}  // namespace game
