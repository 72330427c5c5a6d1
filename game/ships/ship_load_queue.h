// The queue of ships waiting to be loaded into the player's system, worked off one step per frame. Not built
// yet: the queue stays empty.
#pragma once

namespace game {

class shipToLoadFromPipe {
public:
    static void updateLoadShipPipeline() {}
};

}  // namespace game
