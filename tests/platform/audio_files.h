// Small audio files made on the spot for the sound and music tests: PCM WAV and Ogg Vorbis, as file contents.
#pragma once

#include <functional>
#include <string>

namespace testaudio {

// A 16-bit PCM WAV file; sample(frame, channel) gives values in -1..1.
std::string wavBytes(int rate, int channels, int frames, const std::function<double(int, int)>& sample);

// A stereo Ogg Vorbis file of a quiet sine tone.
std::string oggBytes(int rate, int frames);

}  // namespace testaudio
