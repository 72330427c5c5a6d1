// Writes a mono sample buffer as an Ogg Vorbis file (libvorbisenc), with a fixed stream serial number so that
// the same samples always give the same bytes.
#pragma once

#include <cstdint>
#include <string>

#include "synth.h"

namespace soundgen {

// Returns an empty text on success, else what went wrong.
std::string writeOggVorbis(const std::string& path, const Buffer& samples, uint32_t serial, float quality = 0.4f);

}  // namespace soundgen
