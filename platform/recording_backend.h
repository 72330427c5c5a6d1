// The recording backend: a graphics mode without a display that logs every drawing call with the drawing state
// it was made in, so that tests of game code can assert on what was drawn.
#pragma once

#include <utility>
#include <vector>

#include "platform/draw_backend.h"

namespace platform {

class RecordingBackend : public DrawBackend {
public:
    const std::vector<DrawCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Keeps only the calls of the frame being drawn: each present forgets those of the frame before (for long runs).
    void keepOnlyTheCurrentFrame(bool only) { onlyCurrentFrame_ = only; }
    int framesPresented() const { return framesPresented_; }
    bool cursorVisible() const { return cursorVisible_; }
    bool lineSmoothing() const { return lineSmoothing_; }
    const std::string& title() const { return title_; }
    int openFlags() const { return openFlags_; }

    ScreenSize desktopSize() override { return {1920, 1080}; }
    bool modeExists(int width, int height, int depth, int hertz) override;
    bool open(int width, int height, int depth, int hertz, int flags, const std::string& title,
              std::string& error) override;
    void close() override {}
    void setTitle(const std::string& title) override { title_ = title; }
    void setCursorVisible(bool visible) override { cursorVisible_ = visible; }
    void setLineSmoothing(bool on) override { lineSmoothing_ = on; }

    void draw(DrawCall&& call) override { calls_.push_back(std::move(call)); }
    void present(int) override {
        ++framesPresented_;
        if (onlyCurrentFrame_) calls_.clear();
    }
    // Nothing is rendered, so the screen reads as opaque black.
    Pixmap readPixels(int x, int y, int width, int height) override;

private:
    std::vector<DrawCall> calls_;
    int framesPresented_ = 0;
    bool onlyCurrentFrame_ = false;
    bool cursorVisible_ = true;
    bool lineSmoothing_ = false;
    std::string title_;
    int openFlags_ = 0;
};

// The active backend when the driver is Recording, else nullptr.
RecordingBackend* recordingBackend();

}  // namespace platform
