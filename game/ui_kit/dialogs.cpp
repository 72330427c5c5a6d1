// The modal question and text-input dialogs and the repeating key reader.
#include "game/ui_kit/dialogs.h"

#include <algorithm>

#include "game/ui_kit/widgets.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/input_sampling.h"
#include "game/base/resources.h"
#include "game/base/screen_shake.h"
#include "game/base/screenshot.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/program.h"
#include "platform/text.h"

namespace game {

namespace {

// Runs modal dialogs that take over the screen: askQuestion and askForText each loop over their
// dialog's step until it returns true, then hand back the result as text. A step draws the shared
// frame, takes clicks and keys, and presents the picture only if the dialog goes on. Leftover keys
// are flushed when a dialog opens and again when it closes, so that input does not leak between
// the dialog and the screen below. Text entry combines typed characters with a throttled reader
// for held keys.
constexpr int32_t kQuestionBoxHeight = 150;
constexpr int32_t kTextBoxHeight = 115;
constexpr int32_t kHighestRepeatingKey = 226;
constexpr int32_t kKeyRepeatMs = 100;

// The top-left of the dialog box, 250 wide (the grey panel reaches 50 further left and right), centred.
struct DialogBox {
    int32_t x, y, h;
};

// Starts a dialog frame: input sampled, the screen cleared, optionally darkened, the red border, the gloss,
// the grey box and the question icon.
DialogBox beginDialogFrame(int32_t height, bool darken) {
    // The dialog's loop holds up its caller until it is answered, so a request to quit has to be
    // checked for here on each frame.
    platform::endProgramIfAsked();
    platform::sampleInput();
    const int32_t w = platform::graphicsWidth(), h = platform::graphicsHeight();
    // On a 1024 by 768 screen a question box 150 high starts at (387, 309).
    const DialogBox box{w / 2 - 125, h / 2 - height / 2, height};
    const auto bx = static_cast<float>(box.x), by = static_cast<float>(box.y), bh = static_cast<float>(height);

    platform::cls();
    updateScreenShake(1);
    if (darken) drawBlackOverScreen(0.7f);
    platform::setColor(255, 0, 0);
    platform::setAlpha(1);
    drawScreenBorder(5, 5);

    platform::setAlpha(0.22f);
    platform::drawImageRect(buttonBackOverlayImage, bx - 60, by - 10, 320, bh + 20);
    platform::setScale(1, 1);

    platform::setAlpha(1);
    platform::setColor(100, 100, 100);
    platform::drawRect(bx - 50, by, 300, bh);
    platform::setColor(255, 255, 255);
    platform::setAlpha(0.2f);
    drawRectOutline(bx - 50, by, 300, bh, 1);
    platform::setAlpha(1);

    platform::setColor(255, 0, 0);
    drawImageButton(questionImage, box.x - 42, box.y + 7, 1, "");
    return box;
}

void drawQuestionText(std::string_view text, const DialogBox& box) {
    platform::setColor(255, 255, 255);
    drawWrappedText(text, box.x + 7, box.y + 10, 240, 0);
}

// The answer buttons along the bottom edge; the index of the one clicked this frame, or -1.
int32_t answerButtons(const std::vector<std::string>& captions, const DialogBox& box, bool clicked) {
    int32_t chosen = -1;
    for (size_t i = 0; i < captions.size(); ++i) {
        platform::setColor(120, 120, 120);
        // Buttons are 64 wide with a gap of 2. The fourth ends at box.x + 218, inside the grey
        // panel that ends at box.x + 250; a fifth would stick out.
        const int32_t x = box.x - 44 + 66 * static_cast<int32_t>(i);
        // qButton comes first in the condition because it also draws the button: the ones after a
        // chosen answer still have to appear.
        if (qButton(x, box.y + box.h - 20, 64, 16, platform::upper(captions[i]), 1, 0, 0, 1) != 0 && clicked &&
            chosen < 0)
            chosen = static_cast<int32_t>(i);
    }
    return chosen;
}

void screenshotOnF12() {
    if (platform::keyHit(platform::key::kF12) > 0) takeScreenshot("screenshots/question");
}

// Ends a dialog frame: a 1 ms sleep, this frame's key hits sampled, the game's pointer, the frame presented.
void endDialogFrame() {
    platform::sleepMillisecs(1);
    updateFrameInput();
    drawCursor();
    platform::flip(-1);
}

}  // namespace

int32_t RepeatingKeyReader::read() {
    const int32_t now = platform::millisecs();
    if (!started_) {
        started_ = true;
        lastTime_ = now;
    }
    int32_t code = 0;
    // The scan stops at the lowest code held down, so of two keys held together only that one is
    // reported.
    for (int32_t c = 0; c <= kHighestRepeatingKey && code == 0; ++c)
        if (platform::keyDown(c)) code = c;
    // Letting go does not reset the stored key or time, so the same key tapped again within the
    // interval is still held back.
    if (code == 0) return 0;
    // A key reported at 1000 ms is held back at 1060 and reported again at 1100, while a different
    // key gets through at once. wrapSub keeps the difference right when the millisecond clock
    // wraps round.
    if (code == lastCode_ && platform::wrapSub(now, lastTime_) < kKeyRepeatMs) return 0;
    lastCode_ = code;
    lastTime_ = now;
    return code;
}

// One reader serves all callers of readRepeatingKey: a second call in the same frame gets 0 for a
// key the first has just taken.
RepeatingKeyReader repeatingKeyReader;

int32_t readRepeatingKey() { return repeatingKeyReader.read(); }

// Applies the typed character first and the held editing key second, changing text and caret in
// place. True means Enter was typed, in which case the editing key is not looked at.
bool editTextLine(std::string& line, int32_t& caret, size_t maxLength, int32_t typed, int32_t key) {
    namespace k = platform::key;
    // The caller may have swapped in a shorter text since the last call, which would leave the
    // caret past its end.
    caret = std::clamp(caret, 0, static_cast<int32_t>(line.size()));
    if (typed >= 32 && typed <= 125) {
        // Typing x into "abc" with the caret at 1 gives "axbc" and caret 2. At the maximum length
        // the character is dropped; a longer text is not cut, but takes no more characters until
        // it has shrunk below the limit.
        if (line.size() < maxLength) line.insert(static_cast<size_t>(caret++), 1, static_cast<char>(typed));
    } else if (typed == k::kBackspace) {
        if (caret > 0) line.erase(static_cast<size_t>(--caret), 1);
    } else if (typed == k::kEnter) {
        return true;
    }
    // Measured after the typed character has taken effect, so that Right, End and Delete work with
    // the current end.
    const auto length = static_cast<int32_t>(line.size());
    switch (key) {
        case k::kLeft: caret = std::max(0, caret - 1); break;
        case k::kRight: caret = std::min(length, caret + 1); break;
        case k::kDelete:
            if (caret < length) line.erase(static_cast<size_t>(caret), 1);
            break;
        case k::kEnd: caret = length; break;
        case k::kHome: caret = 0; break;
        default: break;
    }
    return false;
}

QuestionDialog::QuestionDialog(std::string_view question, std::vector<std::string> answers, int32_t escapeAllowed,
                               int32_t timeout)
    : question_(question), answers_(std::move(answers)), escapeAllowed_(escapeAllowed), timeout_(timeout) {
    updateScreenShake(0);
    start_ = platform::millisecs();
    platform::flushKeys();
    // Saved before the full-screen viewport replaces it; finish puts it back.
    viewport_ = platform::currentDrawState().viewport;
    platform::setViewport(0, 0, platform::graphicsWidth(), platform::graphicsHeight());
}

std::string QuestionDialog::caption(size_t i) const {
    // A copy, so that the countdown never gets into the stored answer.
    std::string shown = answers_.at(i);
    if (timeout_ > 0 && i == 1) {
        // With a timeout of 10000 ms and 2500 ms gone, 7500 are left and the second button shows "
        // (7)".
        const int32_t left = timeout_ - platform::wrapSub(platform::millisecs(), start_);
        shown += " (" + platform::intToText(left / 1000) + ")";
    }
    return shown;
}

// Runs one frame and returns true once the dialog is over. A closing key returns before the frame
// is presented; a clicked answer is presented first and ends the dialog through the last line.
bool QuestionDialog::step() {
    const DialogBox box = beginDialogFrame(kQuestionBoxHeight, true);
    const bool clicked = platform::mouseHit(1) > 0;
    drawQuestionText(question_, box);

    std::vector<std::string> captions;
    for (size_t i = 0; i < answers_.size(); ++i) captions.push_back(caption(i));
    // A chosen answer comes back as the answer itself, never with the seconds counted down after it.
    const int32_t chosen = answerButtons(captions, box, clicked);
    if (chosen >= 0) answer_ = platform::lower(answers_[chosen]);
    screenshotOnF12();

    if (timeout_ > 0) {
        const bool expired = platform::wrapSub(platform::millisecs(), start_) > timeout_;
        // With a timeout set, running out, Escape and Enter all give the same answer, replacing
        // one clicked in this frame; escapeAllowed_ is not consulted.
        if (expired || platform::keyHit(platform::key::kEscape) > 0 || platform::keyHit(platform::key::kEnter) > 0) {
            answer_ = "No";
            return true;
        }
    } else {
        if (platform::keyHit(platform::key::kEnter) > 0) {
            // Without a timeout Enter stands for the first answer.
            answer_ = answers_.empty() ? "" : platform::lower(answers_.front());
            return true;
        }
        if (escapeAllowed_ != 0 && platform::keyHit(platform::key::kEscape) > 0) {
            // An empty answer is how finish recognises that nothing was chosen.
            answer_.clear();
            return true;
        }
    }
    endDialogFrame();
    return !answer_.empty();
}

// Call once, after step has returned true: it restores the caller's viewport and discards the
// clicks and keys that closed the dialog. "0" means that no answer was given.
std::string QuestionDialog::finish() {
    platform::setViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    platform::cls();
    platform::flip(-1);
    takeAllClicks();
    platform::flushKeys();
    clearKeyHits();
    return answer_.empty() ? "0" : answer_;
}

std::string askQuestion(std::string_view question, const std::vector<std::string>& answers, int32_t escapeAllowed,
                        int32_t timeout) {
    QuestionDialog dialog(question, answers, escapeAllowed, timeout);
    while (!dialog.step()) {
    }
    return dialog.finish();
}

// The initial text is held twice: text_ is edited, while initialText_ stays as it was for accept
// to fall back on.
TextInputDialog::TextInputDialog(std::string_view prompt, std::vector<std::string> captions,
                                 std::string_view initialText, int32_t maxLength, int32_t escapeAllowed)
    : prompt_(prompt),
      captions_(std::move(captions)),
      initialText_(initialText),
      maxLength_(maxLength),
      escapeAllowed_(escapeAllowed),
      text_(initialText) {
    platform::cls();
    drawBlackOverScreen(0.7f);
    platform::setAlpha(1);
    platform::flip(-1);
    platform::flushKeys();
}

// Emptying the field and accepting brings the initial text back, so the result is empty only when
// both are. The constant true lets step return this call directly.
bool TextInputDialog::accept() {
    result_ = text_.empty() ? initialText_ : text_;
    return true;
}

bool TextInputDialog::step() {
    const DialogBox box = beginDialogFrame(kTextBoxHeight, false);
    mouseHit1 = platform::mouseHit(1);
    drawQuestionText(prompt_, box);

    const int32_t chosen = answerButtons(captions_, box, mouseHit1 != 0);
    // The first button accepts only when it is captioned "ok" in any case, otherwise a click on it
    // does nothing; each later button cancels, whatever its caption.
    if (chosen == 0 && platform::lower(captions_.front()) == "ok") return accept();
    if (chosen > 0) {
        result_ = "cancel";
        return true;
    }
    screenshotOnF12();

    // A pasted text replaces the whole entry, whatever its length.
    if (platform::keyDown(platform::key::kLeftControl) && platform::keyHit(platform::key::letter('V')) > 0) {
        const std::string pasted = platform::clipboardText();
        // An empty clipboard leaves the entry alone.
        if (!pasted.empty()) text_ = pasted;
    }
    // The caret stays where it was, moved within a (possibly shorter) pasted text by the editing.
    const int32_t typed = platform::getChar();
    // A negative maximum counts as 0; converted directly to the unsigned size it would become a
    // huge limit.
    if (editTextLine(text_, caret_, static_cast<size_t>(std::max(maxLength_, 0)), typed, readRepeatingKey()))
        return accept();

    const auto bx = static_cast<float>(box.x), by = static_cast<float>(box.y);
    platform::setColor(255, 255, 255);
    drawRoundedBox(bx + 12, by + 43, 228, static_cast<float>(platform::textHeight(text_) + 8), -1);
    platform::setColor(0, 0, 0);
    platform::drawText(text_, bx + 12, by + 50);
    // The caret is a small bar placed after the width of the text to its left, measured anew each
    // frame because the letters may differ in width.
    platform::drawRect(bx + 12 + static_cast<float>(platform::textWidth(platform::left(text_, caret_))) + 2, by + 56, 5, 2);

    // Looked at only after the editing, so Enter typed in the same frame wins over Escape. Where
    // Escape is not allowed, the buttons after the first still cancel.
    if (escapeAllowed_ != 0 && platform::keyHit(platform::key::kEscape) > 0) {
        result_ = "cancel";
        return true;
    }
    endDialogFrame();
    return false;
}

std::string askForText(std::string_view prompt, const std::vector<std::string>& captions,
                       std::string_view initialText, int32_t maxLength, int32_t escapeAllowed) {
    TextInputDialog dialog(prompt, captions, initialText, maxLength, escapeAllowed);
    while (!dialog.step()) {
    }
    // The Enter that accepted the text is spent here: the screen below must not act on it too (a station's door
    // would launch the ship).
    platform::flushKeys();
    clearKeyHits();
    return dialog.result();
}

}  // namespace game
