// Station sentry guns. Not built yet: stations carry no guns, so there are none to step or clear.
#pragma once

namespace game {

// Every gun's search and fire step, once per frame in the world update.
inline void updateAllSentries() {}
// Empties the list of guns when the world is emptied.
inline void clearSentryList() {}

}  // namespace game
