// Local space battles between police and pirates. Not built yet: no battles run.
#pragma once

#include <memory>

#include "platform/object_list.h"

namespace game {

class system;

class spaceBattle {
public:
    static void updateAllSpaceBattles() {}
};

// The battles running now.
inline platform::ObjectList<spaceBattle> spaceBattleList;

// Starts a local battle in the system. Not built yet: none starts.
inline void createSpaceBattle(const std::shared_ptr<system>& /*in*/) {}

}  // namespace game
