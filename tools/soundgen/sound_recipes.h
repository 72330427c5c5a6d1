// The recipes of the generated sounds, registered by the sound's path in the game folder.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "synth.h"

namespace soundgen {

using Recipe = std::function<Buffer(generator::Rng&)>;

std::map<std::string, Recipe> soundRecipes();

// The weapons' firing sounds (weapon_sounds.cpp), added to the recipes.
void addWeaponSounds(std::map<std::string, Recipe>& recipes);
// The music tracks (music_tracks.cpp), added to the recipes.
void addMusicTracks(std::map<std::string, Recipe>& recipes);

}  // namespace soundgen
