// The station computer (the trade console's terminal) and the job console, which the station interior opens.
// Not built yet: opening either closes it again at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/frontend/scroll_bar.h"

namespace game {

class loadedShip;
class station_person;

// 1 ends the computer's loop (and the job console's); the caller sets 0 before opening either, a docking
// clears it.
inline int32_t computerExit = 1;
// "station" while the computer shows its tabs and pages, "chat" in the chat mode, empty while it is closed.
inline std::string computerMode;
// The page shown in station mode: "news", "goods", "goods analysis", "ships", "upgrades" or "system".
inline std::string computerPage = "news";

// Runs the station computer until the player logs out. Not built yet: returns at once.
inline void runStationComputer() { computerExit = 1; }

// Runs the job console until the player leaves it. Not built yet: returns at once.
inline void drawJobConsole() { computerExit = 1; }

// Starts the conversation in which a police officer asks the player to pay their fines. Not built yet.
inline void startPoliceFinesConversation(const std::shared_ptr<station_person>& /*officer*/) {}

// The shipyard dealer's comment on a used ship offered for sale. Not built yet: no comment ("").
inline std::string describeUsedShip(const loadedShip& /*kind*/) { return ""; }

// The scroll bars of the goods market, the equipment shop and the job console (shared with the missions page),
// shaped at start-up.
inline TScrollBar goodsScrollBar;
inline TScrollBar shopScrollBar;
inline TScrollBar jobScrollBar;

}  // namespace game
