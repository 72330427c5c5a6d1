// Input as the game's code reads it each frame: key hits sampled once per frame so that every consumer of a
// frame sees the same press, a double-tap test, and the mouse-in-rectangle test.
#pragma once

#include <array>
#include <cstdint>

namespace game {

// Key codes 8 to 190 (Windows virtual-key numbers) are sampled; other codes never count as hit.
inline constexpr int32_t kFirstSampledKey = 8;
inline constexpr int32_t kKeyHitCount = 191;
extern std::array<int32_t, kKeyHitCount> keyHits;

// Mouse-button hits of this frame (buttons 1, 2, 3), sampled once per pass of the frame loop (and by modal pages);
// a handler that uses a click takes it (takeClick), so that nothing else acts on it.
extern int32_t mouseHit1, mouseHit2, mouseHit3;

// This frame's hits of the three mouse buttons, from the platform (which clears its counts).
void sampleClicks();

// Takes this frame's click of mouse button `button` (1 left, 2 right, 3 middle): true when there was one.
// Afterwards the button's hit is 0, so nothing else in this frame acts on the same click.
bool takeClick(int32_t button = 1);

// A left click on something the mouse is over (`over` non-zero, as the buttons report it), taken.
bool takeClickOn(int32_t over);

// Takes the clicks of every button (a screen that consumed all input).
void takeAllClicks();

// Once per frame (frame loop and modal pages): animates the player's displayed money toward the real value,
// then takes each key's hit count of this frame from the platform (which clears the platform's counts).
void updateFrameInput();

// The hits of the key in this frame; the same for every caller until the next updateFrameInput.
int32_t keyHitThisFrame(int32_t code);

// The hits of the key in this frame, taken: later callers of the frame see none. For a press that does one
// thing, where several consumers would each act on it (Escape stops a conversation, or closes a page, or opens
// the options menu).
int32_t takeKeyHit(int32_t code);

// Forgets this frame's hits and those no script has asked for yet (a screen that consumed all input, a script's
// FlushKeys).
void clearKeyHits();

// The hits of the key since the last call for it, over every frame sampled since (0 for a code not sampled),
// taken together with this frame's hits: the count a script's KeyHit answers.
int32_t takeKeyHitsSinceLastQuery(int32_t code);

// 1 when the key was hit this frame and its previous hit seen here was at most `milliseconds` ago.
int32_t keyDoubleHit(int32_t code, int32_t milliseconds);

// 1 when the mouse lies strictly inside (x, y, w, h).
int32_t mouseInRect(float x, float y, float w, float h);

}  // namespace game
