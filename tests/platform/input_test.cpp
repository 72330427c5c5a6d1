// Input sampling: SDL events mapped to the game's key codes, hits without auto-repeat, held keys, typed text,
// mouse, focus flushing, and the scripted source that drives all of it without a display.
#include "platform/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using platform::ScriptedFrame;
using platform::ScriptedInputSource;

// Events go through SDL's real queue and are picked up by sampleInput, which needs the event
// subsystem but no window.
class SdlInputTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // With no source installed the layer reads SDL events, so a script left from elsewhere
        // cannot answer in their place.
        platform::setInputSource(nullptr);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    // Only the scancode is filled in and the key symbol stays zero, so the mapping has to work
    // from the physical key. A failed ASSERT here leaves this helper, not the calling test.
    static void pushKey(Uint32 type, SDL_Scancode sc, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = sc;
        e.key.repeat = repeat ? 1 : 0;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void pushButton(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
};

// Press and release reach the queue before a single sample, so a tap shorter than a frame must
// still count as a hit. Return and keypad Enter share code 13.
TEST_F(SdlInputTest, OnePressIsOneHitInOneFrameForMappedKeys) {
    const struct {
        SDL_Scancode scancode;
        int code;
    } cases[] = {
        {SDL_SCANCODE_RETURN, 13},  {SDL_SCANCODE_KP_ENTER, 13}, {SDL_SCANCODE_ESCAPE, 27},
        {SDL_SCANCODE_LSHIFT, 160}, {SDL_SCANCODE_RSHIFT, 161},  {SDL_SCANCODE_RCTRL, 163},
        {SDL_SCANCODE_COMMA, 188},  {SDL_SCANCODE_PERIOD, 190},  {SDL_SCANCODE_SPACE, 32},
        {SDL_SCANCODE_LEFT, 37},    {SDL_SCANCODE_DOWN, 40},     {SDL_SCANCODE_0, 48},
        {SDL_SCANCODE_9, 57},       {SDL_SCANCODE_A, 65},        {SDL_SCANCODE_Z, 90},
        {SDL_SCANCODE_F12, 123},    {SDL_SCANCODE_KP_5, 101},
    };
    for (const auto& c : cases) {
        pushKey(SDL_KEYDOWN, c.scancode);
        pushKey(SDL_KEYUP, c.scancode);
        platform::sampleInput();
        // Every code in the range is queried, not just the expected one, to show that a key sets
        // no second code. Each query also uses up the hit, so the next sample must not bring it
        // back.
        for (int code = 8; code <= 190; ++code)
            EXPECT_EQ(platform::keyHit(code), code == c.code ? 1 : 0) << "scancode " << c.scancode << " code " << code;
        platform::sampleInput();
        EXPECT_EQ(platform::keyHit(c.code), 0) << c.code;
    }
}

TEST_F(SdlInputTest, AutoRepeatAddsNoHitButTypesControlCharacters) {
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, true);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, true);
    platform::sampleInput();
    EXPECT_EQ(platform::keyHit(8), 1);
    EXPECT_TRUE(platform::keyDown(8));
    // The press and its two repeats type one backspace each, which makes three characters from a
    // single hit. The zero that follows means the queue is empty.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(platform::getChar(), 8);
    EXPECT_EQ(platform::getChar(), 0);
    pushKey(SDL_KEYUP, SDL_SCANCODE_BACKSPACE);
    platform::sampleInput();
    EXPECT_FALSE(platform::keyDown(8));
}

TEST_F(SdlInputTest, HitsAccumulateUntilQueried) {
    for (int frame = 0; frame < 3; ++frame) {
        pushKey(SDL_KEYDOWN, SDL_SCANCODE_X);
        pushKey(SDL_KEYUP, SDL_SCANCODE_X);
        platform::sampleInput();
    }
    // Sampling adds to the hit count without clearing it. The query returns the total of three
    // frames and resets it, so asking again gives 0.
    EXPECT_EQ(platform::keyHit('X'), 3);
    EXPECT_EQ(platform::keyHit('X'), 0);
}

// The string literal is split before its last letter because a hex escape takes every hex digit
// that follows, and "b" is one.
TEST_F(SdlInputTest, TextInputArrivesAsLatin1InOrder) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // "a", e-acute (U+00E9), the euro sign (outside Latin-1: dropped), "b"
    SDL_strlcpy(e.text.text, "a\xC3\xA9\xE2\x82\xAC" "b", sizeof e.text.text);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    platform::sampleInput();
    EXPECT_EQ(platform::getChar(), 'a');
    // The two UTF-8 bytes C3 A9 arrive as one character, and the three bytes of the euro sign
    // leave no gap or substitute before "b".
    EXPECT_EQ(platform::getChar(), 0xE9);
    EXPECT_EQ(platform::getChar(), 'b');
    EXPECT_EQ(platform::getChar(), 0);
}

// SDL numbers the middle button 2 and the right one 3, while this layer has right as 2 and middle
// as 3, so the two must be swapped on the way in.
TEST_F(SdlInputTest, MouseButtonsAreNumberedLeftRightMiddle) {
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 120, 45);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 121, 46);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 121, 46);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    ASSERT_EQ(SDL_PushEvent(&wheel), 1);
    platform::sampleInput();
    // No motion event is sent: the position comes from the button events, and the last one wins.
    EXPECT_EQ(platform::mouseX(), 121);
    EXPECT_EQ(platform::mouseY(), 46);
    EXPECT_EQ(platform::mouseHit(1), 0);
    EXPECT_EQ(platform::mouseHit(2), 1);
    // The middle button went down and up within one sample, so it reports a hit although it is no
    // longer down.
    EXPECT_EQ(platform::mouseHit(3), 1);
    EXPECT_TRUE(platform::mouseDown(2));
    EXPECT_FALSE(platform::mouseDown(3));
    EXPECT_EQ(platform::mouseWheel(), -2);
    // The speed is the wheel movement since the previous call, so a second call without a new
    // sample gives 0. Reading mouseWheel beforehand does not use it up.
    EXPECT_EQ(platform::mouseWheelSpeed(), -2);
    EXPECT_EQ(platform::mouseWheelSpeed(), 0);
}

// The focus event is queued last, so it must discard what the same sample has already taken in.
// Held keys are dropped too, because their release may go to another window and they would
// otherwise stay down.
TEST_F(SdlInputTest, FocusChangeFlushesEverythingPending) {
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "w", sizeof e.text.text);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&focus), 1);
    platform::sampleInput();
    EXPECT_EQ(platform::keyHit('W'), 0);
    EXPECT_FALSE(platform::keyDown('W'));
    EXPECT_EQ(platform::getChar(), 0);
    EXPECT_EQ(platform::mouseHit(1), 0);
    EXPECT_FALSE(platform::mouseDown(1));
}

ScriptedFrame keys(std::vector<int> hits, std::vector<int> held = {}, std::string typed = {}) {
    ScriptedFrame f;
    f.hits = std::move(hits);
    f.held = std::move(held);
    f.typed = std::move(typed);
    return f;
}

// The fixture and the layer share the source, so a test can go on adding frames after it is
// installed. Each sampleInput call plays one frame.
class ScriptedInputTest : public testing::Test {
protected:
    void SetUp() override {
        source_ = std::make_shared<ScriptedInputSource>();
        platform::setInputSource(source_);
    }
    void TearDown() override { platform::setInputSource(nullptr); }
    std::shared_ptr<ScriptedInputSource> source_;
};

TEST_F(ScriptedInputTest, HeldKeyIsHeldEveryFrameButHitsOnce) {
    for (int i = 0; i < 3; ++i) source_->addFrame(keys({}, {32}));
    // The empty frame is what releases the key: code 32 is missing from its held list, so the
    // fourth sample reports it as up.
    source_->addFrame({});
    int hits = 0;
    for (int frame = 0; frame < 3; ++frame) {
        platform::sampleInput();
        EXPECT_TRUE(platform::keyDown(32)) << frame;
        // The hit comes from the change from up to held, so the three frames add 1, 0 and 0.
        hits += platform::keyHit(32);
    }
    EXPECT_EQ(hits, 1);
    platform::sampleInput();
    EXPECT_FALSE(platform::keyDown(32));
    EXPECT_EQ(platform::keyHit(32), 0);
}

TEST_F(ScriptedInputTest, HitsHeldKeysAndTypedTextPerFrame) {
    source_->addFrame(keys({13, 188}, {160, 13}, "ab"));
    source_->addFrame(keys({190}, {}, "c"));
    platform::sampleInput();
    EXPECT_EQ(platform::keyHit(13), 1);  // hit and newly held in the same frame: one press
    EXPECT_EQ(platform::keyHit(188), 1);
    // Code 160 is only in the held list, yet going down counts as a press. Code 188 is the reverse
    // case: it is only hit, so it reads as up straight after the sample.
    EXPECT_EQ(platform::keyHit(160), 1);
    EXPECT_TRUE(platform::keyDown(13));
    EXPECT_FALSE(platform::keyDown(188));
    platform::sampleInput();
    EXPECT_EQ(platform::keyHit(190), 1);
    EXPECT_FALSE(platform::keyDown(160));
    // Enter types its control character as it goes down, before the frame's text.
    std::string typed;
    while (int ch = platform::getChar()) typed.push_back(static_cast<char>(ch));
    // Typed text queues up across samples until it is read: "\r" and "ab" come from the first
    // frame and "c" from the second. Codes 160, 188 and 190 type nothing by themselves.
    EXPECT_EQ(typed, "\rabc");
}

TEST_F(ScriptedInputTest, MouseAndClipboard) {
    ScriptedFrame first;
    first.mouseX = 300;
    first.mouseY = 200;
    first.wheel = 3;
    first.mouseHits = {1};
    first.mouseHeld = {2};
    source_->addFrame(first);
    ScriptedFrame second;
    second.mouseHeld = {2};
    source_->addFrame(second);
    source_->setClipboard("pasted");
    platform::sampleInput();
    EXPECT_EQ(platform::mouseX(), 300);
    EXPECT_EQ(platform::mouseY(), 200);
    EXPECT_EQ(platform::mouseWheel(), 3);
    EXPECT_EQ(platform::mouseHit(1), 1);
    EXPECT_FALSE(platform::mouseDown(1));
    // Mouse buttons follow the rule for keys: one that becomes held counts as a hit once, and
    // staying held in the second frame adds none.
    EXPECT_EQ(platform::mouseHit(2), 1);
    platform::sampleInput();
    EXPECT_TRUE(platform::mouseDown(2));
    EXPECT_EQ(platform::mouseHit(2), 0);
    EXPECT_EQ(platform::mouseX(), 300);  // unchanged when the frame gives no position
    EXPECT_EQ(platform::clipboardText(), "pasted");
}

TEST_F(ScriptedInputTest, OutOfRangeCodesAreIgnored) {
    // These codes lie at or past both ends of the key range, and the mouse list surrounds the
    // valid buttons 1 to 3. The queries below take such codes as well and must answer 0 or false.
    ScriptedFrame f = keys({-5, 0, 256, 100000});
    f.mouseHits = {0, 4, -1};
    source_->addFrame(f);
    platform::sampleInput();
    EXPECT_EQ(platform::keyHit(-5), 0);
    EXPECT_EQ(platform::keyHit(256), 0);
    EXPECT_EQ(platform::mouseHit(4), 0);
    EXPECT_FALSE(platform::keyDown(100000));
}

TEST_F(ScriptedInputTest, FlushKeysDropsHitsHeldAndTypedText) {
    source_->addFrame(keys({65}, {66}, "x"));
    platform::sampleInput();
    // The frame is sampled first, so the flush clears state already taken in. Key 66 then reads as
    // up although the script's latest frame holds it.
    platform::flushKeys();
    EXPECT_EQ(platform::keyHit(65), 0);
    EXPECT_FALSE(platform::keyDown(66));
    EXPECT_EQ(platform::getChar(), 0);
}

}  // namespace
