// Reads an Ogg Vorbis file as stereo float frames (mono doubled, channels past the second dropped), for sounds
// decoded whole and for music streamed in pieces.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class VorbisReader {
public:
    VorbisReader();
    ~VorbisReader();
    VorbisReader(const VorbisReader&) = delete;
    VorbisReader& operator=(const VorbisReader&) = delete;

    // Opens the file; false with a message in `error` when it is missing or not a readable Ogg Vorbis file.
    bool open(const std::string& path, std::string* error);
    int sampleRate() const { return sampleRate_; }
    // Frames in the whole file as its headers state them, or -1 when that is unknown.
    int64_t totalFrames() const { return totalFrames_; }

    // Reads up to `maxFrames` stereo frames into `out` (2 floats a frame). Returns the frames read, 0 at the
    // end, -1 when the data is corrupt beyond recovery.
    int read(float* out, int maxFrames);
    // Back to the first frame; false when the file cannot seek.
    bool rewind();

private:
    struct File;
    std::unique_ptr<File> file_;
    int sampleRate_ = 0;
    int64_t totalFrames_ = -1;
};

}  // namespace platform
