// Local space battles between police and pirates. Not built yet: no battles run.
#pragma once

namespace game {

class spaceBattle {
public:
    static void updateAllSpaceBattles() {}
};

}  // namespace game
