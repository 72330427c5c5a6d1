// Small audio files made on the spot for the sound and music tests: PCM WAV and Ogg Vorbis.
#pragma once

#include <functional>
#include <string>

namespace testaudio {

// A 16-bit PCM WAV file; sample(frame, channel) gives values in -1..1.
void writeWav(const std::string& path, int rate, int channels, int frames,
              const std::function<double(int, int)>& sample);

// A stereo Ogg Vorbis file of a quiet sine tone.
void writeOgg(const std::string& path, int rate, int frames);

// A folder under the system's temporary folder, emptied and made for one test.
std::string freshTempDir(const std::string& name);

void writeBytes(const std::string& path, const std::string& bytes);
std::string readBytes(const std::string& path);

}  // namespace testaudio
