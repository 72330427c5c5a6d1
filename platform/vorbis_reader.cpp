// Ogg Vorbis decoding through vorbisfile.
#include "platform/vorbis_reader.h"

#include <vorbis/vorbisfile.h>

namespace platform {

// Decodes an Ogg Vorbis file into interleaved stereo floats through one vorbisfile handle. A
// successful open must come before read or rewind, which otherwise report failure; a new open
// drops the earlier handle and its position. The flag is set only once ov_fopen has succeeded, so
// ov_clear runs just for a stream that was really opened.
struct VorbisReader::File {
    OggVorbis_File vf{};
    bool open = false;
    ~File() {
        if (open) ov_clear(&vf);
    }
};

VorbisReader::VorbisReader() = default;
// Defaulted here, where File is complete, because unique_ptr needs the full type to delete it.
VorbisReader::~VorbisReader() = default;

bool VorbisReader::open(const std::string& path, std::string* error) {
    file_ = std::make_unique<File>();
    if (ov_fopen(path.c_str(), &file_->vf) != 0) {
        file_.reset();
        if (error) *error = "Not a readable Ogg Vorbis file: " + path;
        return false;
    }
    file_->open = true;
    const vorbis_info* info = ov_info(&file_->vf, -1);
    if (!info || info->channels < 1 || info->rate < 1000 || info->rate > 384000) {
        file_.reset();
        if (error) *error = "Unsupported Ogg Vorbis format: " + path;
        return false;
    }
    sampleRate_ = static_cast<int>(info->rate);
    ogg_int64_t total = ov_seekable(&file_->vf) ? ov_pcm_total(&file_->vf, -1) : -1;
    totalFrames_ = total >= 0 ? static_cast<int64_t>(total) : -1;
    return true;
}

int VorbisReader::read(float* out, int maxFrames) {
    if (!file_) return -1;
    // A few holes in the data are skipped; a run of errors means the rest is unusable.
    for (int errors = 0; errors < 32;) {
        float** pcm = nullptr;
        int section = 0;
        // May give fewer frames than asked, so callers loop until 0. The samples stay in
        // vorbisfile's own buffers, hence the copy below.
        long n = ov_read_float(&file_->vf, &pcm, maxFrames, &section);
        if (n == 0) return 0;
        if (n < 0) {
            if (n != OV_HOLE) return -1;
            ++errors;
            continue;
        }
        const vorbis_info* info = ov_info(&file_->vf, section);
        const int channels = info ? info->channels : 1;
        const float* left = pcm[0];
        // Mono reuses channel 0, so a sample of 0.5 is written to both sides.
        const float* right = channels > 1 ? pcm[1] : pcm[0];
        for (long i = 0; i < n; ++i) {
            out[2 * i] = left[i];
            out[2 * i + 1] = right[i];
        }
        return static_cast<int>(n);
    }
    return -1;
}

bool VorbisReader::rewind() { return file_ && ov_pcm_seek(&file_->vf, 0) == 0; }

}  // namespace platform
