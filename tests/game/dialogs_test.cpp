// The question and text-input dialogs stepped frame by frame with scripted input and a fake clock on the
// recording screen (800 x 600: the box's left edge bx is 275; question buttons stand at y 355, text-input
// buttons at y 338, button i at x 231 + 66 i).
#include "game/ui_kit/dialogs.h"
#include "game/base/input_sampling.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/ui_kit/widgets.h"
#include "tests/game/frontend_fixture.h"

namespace game {
namespace {

using platform::DrawKind;
namespace key = platform::key;

// Tests script one frame, step the dialog once and check what that frame alone changed, so a
// result can be tied to the exact frame that caused it.
class Dialogs : public testing::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // The reader is shared state that outlives a dialog. Without a fresh one, a key remembered
        // from an earlier test could count as still held and not act on its first frame.
        repeatingKeyReader = RepeatingKeyReader{};
    }

    // A frame that clicks answer button i of a dialog whose buttons stand at y.
    static platform::ScriptedFrame clickButton(int i, int y) {
        platform::ScriptedFrame f;
        // The offsets put the pointer inside the button instead of on its corner: button 1 of a
        // question gives x 231 + 66 + 10 = 307 and y 355 + 5 = 360.
        f.mouseX = 231 + 66 * i + 10, f.mouseY = y + 5;
        f.mouseHits = {1};
        return f;
    }
    // The whole string arrives in one frame, but a text dialog takes one character per step, so a
    // longer text needs further empty steps before it is all in.
    static platform::ScriptedFrame typing(std::string text) {
        platform::ScriptedFrame f;
        f.typed = std::move(text);
        return f;
    }
    // Sets only which keys are down, not that they were hit. A key counts as held just for the
    // frames that list it, so a step with a default frame releases it.
    static platform::ScriptedFrame holding(std::vector<int> keys) {
        platform::ScriptedFrame f;
        f.held = std::move(keys);
        return f;
    }
    // Steps the dialog once with the frame; true when it ended.
    template <class Dialog>
    bool stepWith(Dialog& dialog, platform::ScriptedFrame frame = {}) {
        // The frame must be queued before step(), which reads its input as it runs.
        queue(std::move(frame));
        return dialog.step();
    }
};

TEST_F(Dialogs, AQuestionFrameIsTheDarkenedScreenTheBoxAndTheCursor) {
    // Counted before the dialog is built, so the single extra frame expected below also shows that
    // building it presents nothing.
    const int presented = platform::recordingBackend()->framesPresented();
    // The last two arguments are whether Escape may end the question and its time limit in
    // milliseconds, where 0 means none.
    QuestionDialog dialog("Are you sure? [br] Really?", {"Yes", "No"}, 1, 0);
    platform::recordingBackend()->clearCalls();
    EXPECT_FALSE(stepWith(dialog, testing::mouseAtFrame(40, 50)));
    EXPECT_EQ(platform::recordingBackend()->framesPresented(), presented + 1);

    const auto& drawn = calls();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front().kind, DrawKind::Clear);
    EXPECT_EQ(drawn[1].kind, DrawKind::Rect);
    EXPECT_EQ(drawn[1].width, 800);
    EXPECT_FLOAT_EQ(drawn[1].state.alpha, 0.7f);
    const auto lines = callsOf(DrawKind::Line);
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.state.red, 255);
        EXPECT_EQ(line.state.green, 0);
        EXPECT_EQ(line.state.lineWidth, 5);
    }
    const auto rects = callsOf(DrawKind::Rect);
    EXPECT_TRUE(std::any_of(rects.begin(), rects.end(), [](const platform::DrawCall& c) {
        return c.x == 225 && c.y == 225 && c.width == 300 && c.height == 150 && c.state.red == 100;
    })) << "the grey box";
    const auto shown = texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "ARE YOU SURE?"), shown.end()) << "the question, upper-cased";
    EXPECT_NE(std::find(shown.begin(), shown.end(), "REALLY?"), shown.end()) << "on a line of its own";
    EXPECT_NE(std::find(shown.begin(), shown.end(), "YES"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "NO"), shown.end());
    // The cursor has to be the last call, or the box and its buttons would cover it.
    EXPECT_EQ(drawn.back().image, cursorImage);
    EXPECT_EQ(drawn.back().x, 40);
}

TEST_F(Dialogs, EnterGivesTheFirstAnswerAndEscapeZeroOnlyWhereAllowed) {
    {
        QuestionDialog dialog("Sell?", {"Yes", "No"}, 1, 0);
        EXPECT_TRUE(stepWith(dialog, testing::keyHitsFrame({key::kEnter})));
        EXPECT_EQ(dialog.finish(), "yes");
    }
    {
        QuestionDialog dialog("Sell?", {"Yes", "No"}, 1, 0);
        EXPECT_TRUE(stepWith(dialog, testing::keyHitsFrame({key::kEscape})));
        EXPECT_EQ(dialog.finish(), "0");
    }
    {
        // With Escape not allowed the dialog stays open after the key, so the same dialog can
        // still take the click. The answer comes back in lower case: "No" gives "no".
        QuestionDialog dialog("Sell?", {"Yes", "No"}, 0, 0);
        EXPECT_FALSE(stepWith(dialog, testing::keyHitsFrame({key::kEscape})));
        EXPECT_TRUE(stepWith(dialog, clickButton(1, 355)));
        EXPECT_EQ(dialog.finish(), "no");
    }
}

TEST_F(Dialogs, AKeyHitBeforeTheQuestionDoesNotAnswerIt) {
    // This Enter is sampled before the dialog exists. The step below brings an empty frame, so
    // only a leftover hit could end the question.
    sample(testing::keyHitsFrame({key::kEnter}));
    QuestionDialog dialog("Sell?", {"Yes", "No"}, 1, 0);
    EXPECT_FALSE(stepWith(dialog));
}

TEST_F(Dialogs, LeavingAQuestionClearsTheClicksAndKeysOfTheFrame) {
    QuestionDialog dialog("Sell?", {"Yes", "No"}, 1, 0);
    // Changed after the dialog was built, so finish() must put back the viewport in force at
    // construction, not this one.
    platform::setViewport(10, 10, 100, 100);
    EXPECT_FALSE(stepWith(dialog, testing::keyHitsFrame({'M'})));
    EXPECT_EQ(keyHitThisFrame('M'), 1);
    EXPECT_TRUE(stepWith(dialog, clickButton(0, 355)));
    // Set by hand after the last step, so that finish() itself has to clear all three.
    mouseHit1 = mouseHit2 = mouseHit3 = 1;
    const int presented = platform::recordingBackend()->framesPresented();
    EXPECT_EQ(dialog.finish(), "yes");
    EXPECT_EQ(mouseHit1 + mouseHit2 + mouseHit3, 0);
    EXPECT_EQ(keyHitThisFrame('M'), 0);
    EXPECT_EQ(platform::recordingBackend()->framesPresented(), presented + 1) << "one cleared frame";
    EXPECT_EQ(platform::currentDrawState().viewport, (platform::Viewport{0, 0, 800, 600}))
        << "the viewport the dialog found";
}

// The case of the result tells how a timed question ended: running out of time, Enter or Escape
// gives "No" as captioned, while a click gives "no". Enter here does not pick the first answer,
// and Escape ends the question even though the third argument is 0.
TEST_F(Dialogs, ATimedQuestionCountsDownAndEndsWithNo) {
    smallFont = testing::monospacedFont(8);  // "NO (11)" fits a 64-pixel button in 8-pixel glyphs
    platform::setFont(smallFont);
    {
        const int32_t start = platform::millisecs();
        QuestionDialog dialog("Keep this screen mode?", {"Yes", "No"}, 0, 12000);
        EXPECT_EQ(dialog.caption(0), "Yes");
        EXPECT_EQ(dialog.caption(1), "No (12)");
        // The caption shows the seconds left: 12000 - 1000 = 11000 ms, hence 11.
        clock_.set(start + 1000);
        EXPECT_EQ(dialog.caption(1), "No (11)");
        platform::recordingBackend()->clearCalls();
        EXPECT_FALSE(stepWith(dialog));
        const auto shown = texts();
        EXPECT_NE(std::find(shown.begin(), shown.end(), "NO (11)"), shown.end());
        clock_.set(start + 12000);
        EXPECT_FALSE(stepWith(dialog)) << "12000 ms have not yet passed";
        clock_.set(start + 12001);
        EXPECT_TRUE(stepWith(dialog));
        EXPECT_EQ(dialog.finish(), "No");
    }
    for (int pressed : {key::kEnter, key::kEscape}) {
        QuestionDialog dialog("Keep this screen mode?", {"Yes", "No"}, 0, 12000);
        EXPECT_TRUE(stepWith(dialog, testing::keyHitsFrame({pressed})));
        EXPECT_EQ(dialog.finish(), "No");
    }
    {
        QuestionDialog dialog("Keep this screen mode?", {"Yes", "No"}, 0, 12000);
        EXPECT_TRUE(stepWith(dialog, clickButton(1, 355)));
        EXPECT_EQ(dialog.finish(), "no") << "the answer, without the seconds shown after it";
    }
}

TEST_F(Dialogs, TypingStopsAtTheMaximumButAPasteIsTakenWhole) {
    TextInputDialog dialog("Name your save", {"ok", "cancel"}, "", 10, 1);
    // Eleven characters for a maximum of ten: this step takes "a", the ten empty steps below take
    // the rest, and the final "k" is dropped.
    EXPECT_FALSE(stepWith(dialog, typing("abcdefghijk")));
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(stepWith(dialog)) << "one typed character a frame";
    EXPECT_EQ(dialog.text(), "abcdefghij");
    EXPECT_EQ(dialog.caret(), 10);

    input_->setClipboard("a pasted name longer than ten");
    // A paste is V hit while Control is held in the same frame. It replaces the ten characters
    // already typed instead of being inserted at the caret.
    platform::ScriptedFrame paste = holding({key::kLeftControl});
    paste.hits = {'V'};
    EXPECT_FALSE(stepWith(dialog, paste));
    EXPECT_EQ(dialog.text(), "a pasted name longer than ten");
    EXPECT_TRUE(stepWith(dialog, clickButton(0, 338)));
    EXPECT_EQ(dialog.result(), "a pasted name longer than ten");
}

TEST_F(Dialogs, OnlyPrintableCharactersUpToTheClosingBraceAreTyped) {
    TextInputDialog dialog("Name", {"ok"}, "", 20, 1);
    // The closing brace is code 125, the last one accepted; "~" is 126 and falls just outside, as
    // do 127 and the byte 0xE9. Each character gets a frame of its own, so a refused one cannot
    // hold up the next.
    for (char c : std::string("a~\x7f\xe9} ")) stepWith(dialog, typing(std::string(1, c)));
    EXPECT_EQ(dialog.text(), "a} ");
}

TEST_F(Dialogs, AnEmptiedEntryGivesBackTheInitialText) {
    for (const bool byEnter : {true, false}) {
        repeatingKeyReader = RepeatingKeyReader{};
        TextInputDialog dialog("Name", {"ok", "cancel"}, "save1", 20, 1);
        EXPECT_FALSE(stepWith(dialog, holding({key::kEnd})));
        EXPECT_EQ(dialog.caret(), 5);
        // Backspaces arrive as typed characters, one per frame: one in this step and four in the
        // loop. Each removes the character before the caret, which is why End comes first.
        EXPECT_FALSE(stepWith(dialog, typing("\b\b\b\b\b")));
        for (int i = 0; i < 4; ++i) stepWith(dialog);
        EXPECT_EQ(dialog.text(), "");
        EXPECT_TRUE(stepWith(dialog, byEnter ? testing::keyHitsFrame({key::kEnter}) : clickButton(0, 338)));
        EXPECT_EQ(dialog.result(), "save1");
    }
}

TEST_F(Dialogs, EditingKeysMoveTheCaretWithRepeat) {
    TextInputDialog dialog("Name", {"ok"}, "abcd", 20, 1);
    stepWith(dialog, holding({key::kEnd}));
    stepWith(dialog);  // keys released
    stepWith(dialog, holding({key::kLeft}));
    EXPECT_EQ(dialog.caret(), 3);
    stepWith(dialog, holding({key::kLeft}));
    EXPECT_EQ(dialog.caret(), 3) << "a held key repeats only after 100 ms";
    // Until here the clock has not moved since Left went down, so the second frame gave no repeat.
    // At exactly 100 ms the key acts again and the caret goes from 3 to 2.
    clock_.advance(100);
    stepWith(dialog, holding({key::kLeft}));
    EXPECT_EQ(dialog.caret(), 2);
    // A different key acts at once, with neither a release nor a wait between. Delete removes the
    // character after the caret: at 2 in "abcd" that is "c".
    stepWith(dialog, holding({key::kDelete}));
    EXPECT_EQ(dialog.text(), "abd");
    stepWith(dialog, holding({key::kHome}));
    EXPECT_EQ(dialog.caret(), 0);
    stepWith(dialog, typing("x"));
    EXPECT_EQ(dialog.text(), "xabd");
}

TEST_F(Dialogs, TextInputButtonsAndEscape) {
    {
        TextInputDialog dialog("Name", {"accept", "cancel"}, "", 20, 0);
        EXPECT_FALSE(stepWith(dialog, clickButton(0, 338))) << "a first button not reading \"ok\" does nothing";
        EXPECT_FALSE(stepWith(dialog, testing::keyHitsFrame({key::kEscape}))) << "escape not allowed";
        EXPECT_TRUE(stepWith(dialog, clickButton(1, 338)));
        EXPECT_EQ(dialog.result(), "cancel");
    }
    {
        // Escape gives "cancel" here, where a question gives "0".
        TextInputDialog dialog("Name", {"OK", "cancel"}, "", 20, 1);
        EXPECT_TRUE(stepWith(dialog, testing::keyHitsFrame({key::kEscape})));
        EXPECT_EQ(dialog.result(), "cancel");
    }
}

TEST_F(Dialogs, TheEnterThatAcceptsATextIsSpentWithTheDialog) {
    // The screen below samples its keys right after the dialog returns: the Enter that named a save must not
    // also reach it (a station's door would launch the ship).
    queue(testing::keyHitsFrame({key::kEnter}));
    EXPECT_EQ(askForText("Specify a save file name", {"ok", "cancel"}, "save1", 20, 1), "save1");
    updateFrameInput();
    EXPECT_EQ(keyHitThisFrame(key::kEnter), 0);
    // Hits are also kept until queried, apart from those of the current frame; both records must
    // be empty, or a screen using either would see the Enter.
    EXPECT_EQ(takeKeyHitsSinceLastQuery(key::kEnter), 0);
}

TEST_F(Dialogs, AHeldKeyRepeatsEveryHundredMilliseconds) {
    RepeatingKeyReader reader;
    std::vector<int> returnedAt;
    for (int t = 0; t < 400; t += 16) {
        sample(holding({key::kRight, 'A'}));
        if (const int code = reader.read()) {
            EXPECT_EQ(code, key::kRight) << "the lowest code held";
            returnedAt.push_back(t);
        }
        clock_.advance(16);
    }
    // With 16 ms frames, 96 ms is too early and 112 is the first frame past 100. The wait restarts
    // from the frame that returned the key, so the next is 112 + 112 = 224; a fixed 100 ms
    // schedule would give 208.
    EXPECT_EQ(returnedAt, (std::vector<int>{0, 112, 224, 336}));
    sample();
    EXPECT_EQ(reader.read(), 0) << "nothing held";
}

}  // namespace
}  // namespace game
