// Keyboard, mouse and clipboard input, sampled once per frame from an input source (SDL events, or a scripted
// source in tests). Keys use Windows virtual-key numbers; mouse buttons are 1 left, 2 right, 3 middle.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Virtual-key numbers the game uses (the remaining codes follow the same numbering: digits '0'..'9' are 48..57,
// letters 'A'..'Z' are 65..90, F1..F12 are 112..123).
namespace key {
inline constexpr int kBackspace = 8, kTab = 9, kEnter = 13, kPause = 19, kCapsLock = 20, kEscape = 27,
                     kSpace = 32, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38,
                     kRight = 39, kDown = 40, kPrintScreen = 44, kInsert = 45, kDelete = 46, kF1 = 112,
                     kF10 = 121, kF12 = 123, kLeftShift = 160, kRightShift = 161, kLeftControl = 162,
                     kRightControl = 163, kLeftAlt = 164, kRightAlt = 165, kComma = 188, kPeriod = 190;
// The letter keys have the codes of their upper-case letters, the digit keys of the top row those of their
// digits.
constexpr int letter(char upper) { return upper; }
constexpr int digit(int n) { return '0' + n; }
}  // namespace key

inline constexpr int kKeyCodeCount = 256;
inline constexpr int kMouseButtonCount = 3;

// Receives what an input source saw since the last sample. Codes outside 0..255 and buttons outside 1..3 are
// ignored, so a source cannot write out of bounds.
class InputEvents {
public:
    virtual ~InputEvents() = default;
    // A key went down; auto-repeat presses pass repeat = true and add no hit.
    virtual void keyDown(int code, bool repeat) = 0;
    virtual void keyUp(int code) = 0;
    // One typed character as a byte (text is one byte per character, Latin-1).
    virtual void typed(uint8_t ch) = 0;
    virtual void mouseMoved(int x, int y) = 0;
    virtual void mouseButtonDown(int button) = 0;
    virtual void mouseButtonUp(int button) = 0;
    virtual void mouseWheel(int steps) = 0;
    // The window gained or lost the keyboard focus: everything held or pending is dropped.
    virtual void focusChanged() = 0;
};

// Where input comes from. poll() delivers everything that happened since the previous poll.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void poll(InputEvents& events) = 0;
    // The clipboard as Latin-1 bytes (characters outside Latin-1 dropped); empty when there is none.
    virtual std::string clipboardText() = 0;
    // Moves the pointer to (x, y) in window pixels; a source without a pointer of its own ignores it.
    virtual void movePointer(int /*x*/, int /*y*/) {}
};

// The real source: SDL's event queue. Key codes come from physical scancodes, typed text from text input events.
class SdlInputSource final : public InputSource {
public:
    void poll(InputEvents& events) override;
    std::string clipboardText() override;
    void movePointer(int x, int y) override;
};

// One frame of scripted input. Keys in `held` are down for the whole frame (a key that was not held in the
// previous frame counts one hit as it goes down); keys in `hits` are pressed and, unless also held, released
// again within the frame. `mouseX`/`mouseY` of -1 leave the position where it was.
struct ScriptedFrame {
    std::vector<int> hits;
    std::vector<int> held;
    std::string typed;
    int mouseX = -1;
    int mouseY = -1;
    int wheel = 0;
    std::vector<int> mouseHits;
    std::vector<int> mouseHeld;
    bool focusChange = false;
};

// A source for tests: each poll plays the next queued frame; with the queue empty, held keys stay held.
class ScriptedInputSource final : public InputSource {
public:
    void addFrame(ScriptedFrame frame) { frames_.push_back(std::move(frame)); }
    void setClipboard(std::string text) { clipboard_ = std::move(text); }
    void poll(InputEvents& events) override;
    std::string clipboardText() override { return clipboard_; }

private:
    std::deque<ScriptedFrame> frames_;
    std::vector<int> heldKeys_;
    std::vector<int> heldButtons_;
    std::string clipboard_;
};

// Replaces the input source (nullptr restores the SDL source) and clears all input state.
void setInputSource(std::shared_ptr<InputSource> source);

// Polls the current source once; the frame loop and every modal loop call this once per frame.
void sampleInput();

// Keyboard: hits since the last query of that key (the query clears them), whether it is down now, and the
// next typed character (0 when none is queued).
int keyHit(int code);
bool keyDown(int code);
int getChar();
void flushKeys();

// Mouse: position in window pixels, wheel position (steps, accumulated), wheel steps since the last query,
// button hits since the last query and whether a button is down.
int mouseX();
int mouseY();
// Moves the pointer to (x, y) as mouseX and mouseY give positions; they answer the new place at once.
void moveMouse(int x, int y);
int mouseWheel();
int mouseWheelSpeed();
int mouseHit(int button);
bool mouseDown(int button);
void flushMouse();

std::string clipboardText();

}  // namespace platform
