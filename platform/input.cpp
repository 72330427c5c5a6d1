// Input state and its sources: SDL events mapped to virtual-key numbers, and scripted frames for tests.
#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "platform/graphics.h"

namespace platform {

namespace {

// Physical key positions to the virtual-key numbers of a US layout, which is what the game's key codes name.
int virtualKeyFor(SDL_Scancode sc) {
    // The range tests rely on SDL numbering these keys consecutively. The C key, two after A,
    // becomes 'A' + 2 = 67. Because positions count and not labels, the key where a US layout has
    // Q gives 'Q' on an AZERTY keyboard too.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return key::kF1 + (sc - SDL_SCANCODE_F1);
    // Keypad 1 to 9 become 97 to 105. SDL places 0 after 9, on the keypad as in the top row, so
    // both zero keys need a case of their own below.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return 97 + (sc - SDL_SCANCODE_KP_1);
    switch (sc) {
        case SDL_SCANCODE_0: return '0';
        case SDL_SCANCODE_BACKSPACE: return key::kBackspace;
        case SDL_SCANCODE_TAB: return key::kTab;
        case SDL_SCANCODE_RETURN: return key::kEnter;
        // Both Enter keys share one code, so their hits add up and a caller can't tell them apart.
        case SDL_SCANCODE_KP_ENTER: return key::kEnter;
        case SDL_SCANCODE_PAUSE: return key::kPause;
        case SDL_SCANCODE_CAPSLOCK: return key::kCapsLock;
        case SDL_SCANCODE_ESCAPE: return key::kEscape;
        case SDL_SCANCODE_SPACE: return key::kSpace;
        case SDL_SCANCODE_PAGEUP: return key::kPageUp;
        case SDL_SCANCODE_PAGEDOWN: return key::kPageDown;
        case SDL_SCANCODE_END: return key::kEnd;
        case SDL_SCANCODE_HOME: return key::kHome;
        case SDL_SCANCODE_LEFT: return key::kLeft;
        case SDL_SCANCODE_UP: return key::kUp;
        case SDL_SCANCODE_RIGHT: return key::kRight;
        case SDL_SCANCODE_DOWN: return key::kDown;
        case SDL_SCANCODE_PRINTSCREEN: return key::kPrintScreen;
        case SDL_SCANCODE_INSERT: return key::kInsert;
        case SDL_SCANCODE_DELETE: return key::kDelete;
        case SDL_SCANCODE_LGUI: return 91;
        case SDL_SCANCODE_RGUI: return 92;
        case SDL_SCANCODE_APPLICATION: return 93;
        case SDL_SCANCODE_KP_0: return 96;
        case SDL_SCANCODE_KP_MULTIPLY: return 106;
        case SDL_SCANCODE_KP_PLUS: return 107;
        case SDL_SCANCODE_KP_MINUS: return 109;
        case SDL_SCANCODE_KP_PERIOD: return 110;
        case SDL_SCANCODE_KP_DIVIDE: return 111;
        case SDL_SCANCODE_NUMLOCKCLEAR: return 144;
        case SDL_SCANCODE_SCROLLLOCK: return 145;
        // The left and right modifier keys keep separate codes, so a caller that accepts either
        // Shift has to ask for both.
        case SDL_SCANCODE_LSHIFT: return key::kLeftShift;
        case SDL_SCANCODE_RSHIFT: return key::kRightShift;
        case SDL_SCANCODE_LCTRL: return key::kLeftControl;
        case SDL_SCANCODE_RCTRL: return key::kRightControl;
        case SDL_SCANCODE_LALT: return key::kLeftAlt;
        case SDL_SCANCODE_RALT: return key::kRightAlt;
        case SDL_SCANCODE_SEMICOLON: return 186;
        case SDL_SCANCODE_EQUALS: return 187;
        case SDL_SCANCODE_COMMA: return key::kComma;
        case SDL_SCANCODE_MINUS: return 189;
        case SDL_SCANCODE_PERIOD: return key::kPeriod;
        case SDL_SCANCODE_SLASH: return 191;
        case SDL_SCANCODE_GRAVE: return 192;
        case SDL_SCANCODE_LEFTBRACKET: return 219;
        case SDL_SCANCODE_BACKSLASH: return 220;
        case SDL_SCANCODE_RIGHTBRACKET: return 221;
        case SDL_SCANCODE_APOSTROPHE: return 222;
        // 0 stands for a key without a code; validKey rejects it, so such presses and releases
        // leave no trace.
        default: return 0;
    }
}

// Keys that type a control character, as text entry fields expect (text input events carry none of them).
uint8_t controlCharFor(int code) {
    switch (code) {
        case key::kBackspace: return 8;
        case key::kTab: return 9;
        case key::kEnter: return 13;
        case key::kEscape: return 27;
        default: return 0;
    }
}

// UTF-8 to one byte per character; code points above 255 and malformed sequences are dropped.
std::string utf8ToLatin1(const char* text) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        unsigned c = *p;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++p;
            continue;
        }
        // The lead byte tells how many continuation bytes follow, and the mask keeps its payload
        // bits. For the bytes C3 A9, extra is 1 and cp starts as 0xC3 & 0x1F = 3; the next byte
        // makes it 3 * 64 + 0x29 = 233, which is é in Latin-1. A stray continuation byte gets
        // extra 0 and is dropped.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        uint32_t cp = c & (0x3F >> extra);
        ++p;
        bool ok = extra > 0;
        for (int i = 0; i < extra; ++i, ++p) {
            // The unexpected byte is not consumed, so the outer loop reads it again as the start
            // of a character. The terminating zero also fails this test, which keeps a cut-off
            // sequence from running past the end.
            if ((*p & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (*p & 0x3F);
        }
        // The lower bound drops ASCII characters spelled in two bytes: C1 81 would give 0x41, but
        // a plain 'A' has to arrive as one byte.
        if (ok && cp >= 0x80 && cp <= 0xFF) out.push_back(static_cast<char>(cp));
    }
    return out;
}

// SDL counts middle as 2 and right as 3, the reverse of the numbering used here, so the numbers
// can't be passed through. Further buttons become 0, which validButton rejects.
int buttonFromSdl(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 3;
        default: return 0;
    }
}

// Hard limit on the queue of typed characters, so a game that never reads them does not grow without end.
constexpr size_t kMaxQueuedChars = 256;

// Keeps hit counts apart from held flags, so a key pressed and released between two queries still
// reports its hit although it is no longer down. Hits and typed characters are consumed by reading
// them; held flags, pointer position and wheel total are not.
class InputState final : public InputEvents {
public:
    void keyDown(int code, bool repeat) override {
        if (!validKey(code)) return;
        if (!repeat) ++hits_[code];
        // Set for repeats too: a key still held after flushKeys reads as down again at its next
        // auto-repeat, but without a new hit.
        down_[code] = true;
        // Repeats pass through here as well, so holding Backspace queues one character 8 per
        // repeat.
        if (uint8_t ch = controlCharFor(code)) typed(ch);
    }
    void keyUp(int code) override {
        if (validKey(code)) down_[code] = false;
    }
    void typed(uint8_t ch) override {
        // When the queue is full the newest character is lost and the older ones keep their order.
        if (chars_.size() < kMaxQueuedChars) chars_.push_back(ch);
    }
    void mouseMoved(int x, int y) override { mouseX_ = x; mouseY_ = y; }
    void mouseButtonDown(int button) override {
        if (!validButton(button)) return;
        ++buttonHits_[button];
        buttonDown_[button] = true;
    }
    void mouseButtonUp(int button) override {
        if (validButton(button)) buttonDown_[button] = false;
    }
    void mouseWheel(int steps) override { wheel_ += steps; }
    // Pointer position and wheel total survive a focus change; hits, held flags and typed
    // characters do not.
    void focusChanged() override {
        flushKeys();
        flushMouse();
    }

    // Returns the count and zeroes it in one step, so of two callers asking for the same key in
    // one frame, only the first sees the hits.
    int takeKeyHit(int code) { return validKey(code) ? std::exchange(hits_[code], 0) : 0; }
    bool isKeyDown(int code) const { return validKey(code) && down_[code]; }
    int takeChar() {
        if (chars_.empty()) return 0;
        int ch = chars_.front();
        chars_.pop_front();
        return ch;
    }
    void flushKeys() {
        hits_.fill(0);
        down_.fill(false);
        chars_.clear();
    }

    int mouseX() const { return mouseX_; }
    int mouseY() const { return mouseY_; }
    int wheel() const { return wheel_; }
    // Only the remembered position changes, not the total. With the wheel at 5 and the last query
    // at 2 this returns 3, and 0 if asked again before the wheel turns.
    int takeWheelSpeed() { return wheel_ - std::exchange(lastWheelQuery_, wheel_); }
    int takeButtonHit(int button) { return validButton(button) ? std::exchange(buttonHits_[button], 0) : 0; }
    bool isButtonDown(int button) const { return validButton(button) && buttonDown_[button]; }
    void flushMouse() {
        buttonHits_.fill(0);
        buttonDown_.fill(false);
        // Marks the steps so far as seen instead of zeroing the total, so wheel() does not jump.
        lastWheelQuery_ = wheel_;
    }

    // Goes further than the two flushes: pointer position and wheel total return to 0 as well.
    void reset() { *this = InputState(); }

private:
    static bool validKey(int code) { return code > 0 && code < kKeyCodeCount; }
    static bool validButton(int button) { return button >= 1 && button <= kMouseButtonCount; }

    std::array<int, kKeyCodeCount> hits_{};
    std::array<bool, kKeyCodeCount> down_{};
    std::deque<uint8_t> chars_;
    int mouseX_ = 0, mouseY_ = 0, wheel_ = 0, lastWheelQuery_ = 0;
    // One slot more than there are buttons, so that buttons 1 to 3 index directly; slot 0 stays
    // unused.
    std::array<int, kMouseButtonCount + 1> buttonHits_{};
    std::array<bool, kMouseButtonCount + 1> buttonDown_{};
};

InputState& state() {
    static InputState s;
    return s;
}

// Returned by reference so that setInputSource can swap the source in place. It starts as the SDL
// source and is never set to null, so callers use it without a check.
std::shared_ptr<InputSource>& currentSource() {
    static std::shared_ptr<InputSource> source = std::make_shared<SdlInputSource>();
    return source;
}

bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Turns one scripted frame of keys or buttons into presses and releases: what was held and no longer is goes up,
// what is newly held goes down (that press is its hit), and each extra hit presses and, unless held, releases.
template <class Press, class Release>
void playPresses(std::vector<int>& wasHeld, const std::vector<int>& held, const std::vector<int>& hits, Press press,
                 Release release) {
    // Example: with 65 held before, 66 held now and hits of 66 and 67, 65 is released, 66 is
    // pressed once, and 67 is pressed and released.
    for (int c : wasHeld)
        if (!contains(held, c)) release(c);
    for (int c : held)
        if (!contains(wasHeld, c)) press(c);
    for (int c : hits) {
        // A newly held code already got its hit from the press above, so listing it in hits as
        // well adds nothing. A code held since an earlier frame does get an extra press here, and
        // no release.
        if (contains(held, c) && !contains(wasHeld, c)) continue;
        press(c);
        if (!contains(held, c)) release(c);
    }
    // Stored last, because the loops above compare against the previous frame.
    wasHeld = held;
}

}  // namespace

void SdlInputSource::poll(InputEvents& events) {
    SDL_Event e;
    // Drains the whole queue, so several presses of one key within a frame all count. SDL expects
    // this on the thread that initialised video.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_KEYDOWN:
                events.keyDown(virtualKeyFor(e.key.keysym.scancode), e.key.repeat != 0);
                break;
            case SDL_KEYUP:
                events.keyUp(virtualKeyFor(e.key.keysym.scancode));
                break;
            case SDL_TEXTINPUT:
                // One event can carry several characters. Enter, Tab, Backspace and Escape are
                // queued by keyDown instead.
                for (char ch : utf8ToLatin1(e.text.text)) events.typed(static_cast<uint8_t>(ch));
                break;
            case SDL_MOUSEMOTION:
                events.mouseMoved(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // The position is updated before the press, so a click is seen where it happened
                // even if no motion event came first.
                events.mouseMoved(e.button.x, e.button.y);
                events.mouseButtonDown(buttonFromSdl(e.button.button));
                break;
            case SDL_MOUSEBUTTONUP:
                events.mouseButtonUp(buttonFromSdl(e.button.button));
                break;
            case SDL_MOUSEWHEEL:
                // A flipped direction reports the opposite sign, so it is negated to keep the
                // meaning of a step the same.
                events.mouseWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    events.focusChanged();
                break;
            default:  // the close request and everything else are not used
                break;
        }
    }
}

void SdlInputSource::movePointer(int x, int y) {
    // Into the window that has the mouse, when there is one.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_WarpMouseInWindow(nullptr, x, y);
}

std::string SdlInputSource::clipboardText() {
    if (!SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    // SDL hands over ownership of its buffer, so the text is converted into a string of its own
    // before SDL_free.
    std::string out = utf8ToLatin1(text);
    SDL_free(text);
    return out;
}

// Plays one frame per poll. The focus change goes first because it clears hits, held flags and
// characters, and would otherwise wipe out this frame's own input.
void ScriptedInputSource::poll(InputEvents& events) {
    if (frames_.empty()) return;
    ScriptedFrame f = std::move(frames_.front());
    frames_.pop_front();
    if (f.focusChange) events.focusChanged();
    // A negative value in either coordinate skips the move altogether.
    if (f.mouseX >= 0 && f.mouseY >= 0) events.mouseMoved(f.mouseX, f.mouseY);
    playPresses(heldKeys_, f.held, f.hits, [&](int c) { events.keyDown(c, false); },
                [&](int c) { events.keyUp(c); });
    // Sent after the keys, so a frame with an Enter hit and the text "ab" queues 13, 'a', 'b'.
    for (char ch : f.typed) events.typed(static_cast<uint8_t>(ch));
    playPresses(heldButtons_, f.mouseHeld, f.mouseHits, [&](int b) { events.mouseButtonDown(b); },
                [&](int b) { events.mouseButtonUp(b); });
    if (f.wheel) events.mouseWheel(f.wheel);
}

void setInputSource(std::shared_ptr<InputSource> source) {
    currentSource() = source ? std::move(source) : std::make_shared<SdlInputSource>();
    // Without the reset, keys held under the old source would stay down, since the new one may
    // never send their release.
    state().reset();
}

// Events enter the state only here, so held flags stay steady between two calls unless a flush or
// a new source clears them.
void sampleInput() { currentSource()->poll(state()); }

int keyHit(int code) { return state().takeKeyHit(code); }
bool keyDown(int code) { return state().isKeyDown(code); }
int getChar() { return state().takeChar(); }
void flushKeys() { state().flushKeys(); }

int mouseX() { return state().mouseX(); }
int mouseY() { return state().mouseY(); }
void moveMouse(int x, int y) {
    // Recorded at once rather than waiting for the source to report the move at the next sample.
    state().mouseMoved(x, y);
    currentSource()->movePointer(x, y);
}
int mouseWheel() { return state().wheel(); }
int mouseWheelSpeed() { return state().takeWheelSpeed(); }
int mouseHit(int button) { return state().takeButtonHit(button); }
bool mouseDown(int button) { return state().isButtonDown(button); }
void flushMouse() { state().flushMouse(); }

// Asks the source at the moment of the call; the clipboard is not part of the sampled state.
std::string clipboardText() { return currentSource()->clipboardText(); }

}  // namespace platform
