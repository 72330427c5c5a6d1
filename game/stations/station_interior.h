// What the visit of a station's interior keeps while it runs, read by the station's figures, conversations and
// consoles: the figure faced, the figure scanned, the visit's sounds and whether the player is still inside. The
// visit itself (its frames, game/frontend/station_visit.h) is begun by the program once the ship has docked.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/stations/interior_population.h"
#include "platform/sound.h"

namespace game {

// The figure the player faces this frame; null when none.
inline std::shared_ptr<station_person> hoverPerson;
// The figure scanned by the bio reader; null when none.
inline std::shared_ptr<station_person> bioPerson;
// The arrival sound, the hum loop and the chatter loop of a visit; 0 outside a visit or when not playing.
inline std::array<platform::ChannelId, 3> stationChannels{};
// Visits on which the hint "Press enter to interact" was shown (kept in save games).
inline int32_t interactHintCount = 0;
// 1 ends the station computer's loop (and the job console's); the caller sets 0 before opening either, a
// docking clears it.
inline int32_t computerExit = 1;
// 1 while the player is inside a station; leaving through the door, loading a game or a new game set 0.
inline int32_t autosaved = 0;

}  // namespace game
