// Writes a mono sample buffer as a WAV file (16-bit PCM, little-endian), for the sounds the game names with the
// ".wav" extension.
#pragma once

#include <string>

#include "synth.h"

namespace soundgen {

// Returns an empty text on success, else what went wrong.
std::string writeWav(const std::string& path, const Buffer& samples);

}  // namespace soundgen
