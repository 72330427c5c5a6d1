// The recipes of the generated sounds, registered by the sound's path in the game folder.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "synth.h"

namespace soundgen {

using Recipe = std::function<Buffer(generator::Rng&)>;

std::map<std::string, Recipe> soundRecipes();

}  // namespace soundgen
