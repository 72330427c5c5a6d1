// The modal question and text-input dialogs the whole game asks the player with, and the key reader with
// repeat and the line editing that text entry uses.
//
// Each dialog runs a frame loop of its own until it has an answer, so the world stands still meanwhile. Both
// draw the same frame: a dark screen with a red border, a grey box with the question icon and the wrapped
// question, and small answer buttons along the box's bottom edge. The loops are a dialog object stepped one
// frame at a time (tests drive the steps with scripted input and a fake clock) plus a thin loop around it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"

namespace game {

// Asks a question ("[br]" breaks a line) with one button per answer, in order. Returns the chosen answer
// lower-cased. Enter chooses the first answer; Escape, where allowed, gives "0". With a time-out (ms, 0 = none)
// the second button counts the seconds down, and the time running out, Enter or Escape give "No".
std::string askQuestion(std::string_view question, const std::vector<std::string>& answers, int32_t escapeAllowed,
                        int32_t timeout);

// Asks for one line of text, at most maxLength typed characters (a pasted text is taken whole). The first
// button accepts when its caption reads "ok" (any case), as Enter does: the result is the text, or initialText
// when the entry was left empty. Any further button, and Escape where allowed, give "cancel".
std::string askForText(std::string_view prompt, const std::vector<std::string>& captions,
                       std::string_view initialText, int32_t maxLength, int32_t escapeAllowed);

// A key reader with repeat: the lowest key code from 0 to 226 held down, or 0 when none is; the same code again
// only once 100 ms have passed since it was last returned.
class RepeatingKeyReader {
public:
    int32_t read();

private:
    bool started_ = false;
    int32_t lastCode_ = 0;
    int32_t lastTime_ = 0;
};
// The game's one reader (text dialogs, the station computer's chat line, the developer console) and its read.
extern RepeatingKeyReader repeatingKeyReader;
int32_t readRepeatingKey();

// One frame of editing a line at its caret: `typed` (getChar's) goes in when printable (32 to 125) and the line
// is shorter than maxLength, Backspace removes the character before the caret; `key` (readRepeatingKey's) moves
// the caret with Left, Right, Home and End, and Delete removes the character after it. True when Enter was
// typed: the key is then left for the caller, whose line it now is.
bool editTextLine(std::string& line, int32_t& caret, size_t maxLength, int32_t typed, int32_t key);

// askQuestion one frame at a time.
class QuestionDialog {
public:
    // The work before the loop: a screen-shake step, the start time, the keyboard flushed, the viewport opened
    // to the whole screen.
    QuestionDialog(std::string_view question, std::vector<std::string> answers, int32_t escapeAllowed,
                   int32_t timeout);
    // One frame; true once the dialog has ended.
    bool step();
    // The work after the loop: the viewport back, one cleared frame, mouse and keys cleared. Returns the
    // answer, or "0" when there is none.
    std::string finish();
    // The caption answer button i shows now (before it is upper-cased): the answer, with the seconds left
    // after the second one while a time-out runs.
    std::string caption(size_t i) const;

private:
    std::string question_;
    std::vector<std::string> answers_;
    int32_t escapeAllowed_;
    int32_t timeout_;
    int32_t start_;
    platform::Viewport viewport_;
    std::string answer_;
};

// askForText one frame at a time.
class TextInputDialog {
public:
    // The work before the loop: one darkened frame, the keyboard flushed.
    TextInputDialog(std::string_view prompt, std::vector<std::string> captions, std::string_view initialText,
                    int32_t maxLength, int32_t escapeAllowed);
    // One frame; true once the dialog has its result.
    bool step();
    const std::string& result() const { return result_; }
    const std::string& text() const { return text_; }
    int32_t caret() const { return caret_; }

private:
    // Ends the dialog with the text, or the initial text when the entry is empty.
    bool accept();

    std::string prompt_;
    std::vector<std::string> captions_;
    std::string initialText_;
    int32_t maxLength_;
    int32_t escapeAllowed_;
    std::string text_;
    int32_t caret_ = 0;
    std::string result_;
};

}  // namespace game
