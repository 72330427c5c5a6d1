// Local space battles between police and pirates. Not built yet: no battles run.
#pragma once

#include "platform/object_list.h"

namespace game {

class spaceBattle {
public:
    static void updateAllSpaceBattles() {}
};

// The battles running now.
inline platform::ObjectList<spaceBattle> spaceBattleList;

}  // namespace game
