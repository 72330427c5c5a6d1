// Ship registrations: a free one drawn from the registration tables, and whether one is in use by a ship of
// this star system (flying or destroyed). The number and order of the draws is part of what they promise.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// A registration no ship uses: a prefix, "-" and `length` letters and digits (length -1: 3 to 5 at random).
std::string generateShipRegistration(int32_t length);

// 1 when a ship of currentShips bears the name (ignoring case) or destroyedShipNames holds it in lower case.
int32_t registrationTaken(const std::string& name);

}  // namespace game
