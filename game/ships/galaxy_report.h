// A text report of the generated galaxy: every system with its position, grid cell, sun, planets and moons,
// inhabitation, technology, stations and belts. Developer tools print it; equal galaxies give equal reports.
#pragma once

#include <string>

namespace game {

class Tuniverse;

std::string galaxyReport(const Tuniverse& u);

}  // namespace game
