// Choosing a random file of a folder (music, station pictures).
#pragma once

#include <string>

namespace game {

// folder + "/" + one entry of the folder's listing chosen with one Rand draw; "" for an empty or missing folder.
std::string pickRandomFile(const std::string& folder);

}  // namespace game
