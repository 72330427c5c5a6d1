// The command-line switches the main program applies after reading the settings file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// Applies every argument (the program path included) in order, lower-cased and compared exactly, so a later
// switch overrides an earlier one: "-fullscreen", "-window", "-low", "-medium", "-high", "-debug" (sets
// debugMode), "-kenzdebug" (sets skipIntro: no logo fades, and no intro for the first game) and "-lowres"; other arguments
// are ignored. The settings they change are saved at program end like any other change.
void applyCommandLine(const std::vector<std::string>& arguments, int32_t& skipIntro);

}  // namespace game
