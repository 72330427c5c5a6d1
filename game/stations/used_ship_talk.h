// The shipyard dealer's comment on a ship a station offers for sale, drawn when the station restocks its
// shipyard and shown by the shipyard page.
#pragma once

#include <string>

namespace game {

class loadedShip;

// One of 28 phrases, upper-cased.
std::string describeUsedShip(const loadedShip& kind);

}  // namespace game
