// The recording backend: a display-less graphics mode that keeps a log of drawing calls.
#include "platform/recording_backend.h"

namespace platform {

// Accepts a mode by its numbers alone, empties the log when one is opened and answers pixel reads
// with a solid colour, so no display is needed.
bool RecordingBackend::modeExists(int width, int height, int depth, int) {
    return width > 0 && height > 0 && (depth == 0 || depth == 16 || depth == 24 || depth == 32);
}

bool RecordingBackend::open(int width, int height, int depth, int hertz, int flags, const std::string& title,
                            std::string& error) {
    if (!modeExists(width, height, depth, hertz)) {
        error = "no such graphics mode: " + std::to_string(width) + " x " + std::to_string(height) + " x " +
                std::to_string(depth);
        return false;
    }
    title_ = title;
    openFlags_ = flags;
    // Reopening starts a fresh log and frame count, while the cursor and line-smoothing settings
    // carry over.
    calls_.clear();
    framesPresented_ = 0;
    onlyCurrentFrame_ = false;
    return true;
}

Pixmap RecordingBackend::readPixels(int, int, int width, int height) {
    Pixmap out(width, height);
    // A new Pixmap is transparent black; the fill raises its alpha to 255.
    out.fill(makePixel(0, 0, 0));
    return out;
}

}  // namespace platform
