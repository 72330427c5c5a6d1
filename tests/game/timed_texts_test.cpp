// Timed texts and the information ticker, stepped frame by frame with a fake clock on the recording screen.
#include "game/ui_kit/timed_texts.h"
#include "game/base/input_sampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/base/graphics_mode.h"
#include "game/universe/factions.h"
#include "game/frontend/galaxy_map.h"
#include "tests/game/frontend_fixture.h"

namespace game {
namespace {

using platform::DrawKind;

// Steps timed texts and ticker messages one frame at a time and checks their state, their shared
// lists and the recorded drawing calls. Timed texts run on the fake clock, so a test advances it
// before each updateTexties; the ticker counts its updates instead, so updateInformation is called
// with the clock standing still. Both kinds live in global lists, which TearDown empties before
// the front end's own teardown. Tests that look at one frame's drawing clear the recorded calls
// just before that frame.
class TimedTexts : public testing::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // The ticker's pictures are blank but distinct objects: the long message test tells the
        // pieces apart by comparing these pointers.
        hudPieceImage = std::make_shared<platform::Image>(800, 30, 1, 0);
        hudPieceExtImage = std::make_shared<platform::Image>(800, 13, 1, 0);
    }
    void TearDown() override {
        texties.clear();
        hintTexties.clear();
        clearInformation();
        hudPieceImage = hudPieceExtImage = nullptr;
        FrontEndTest::TearDown();
    }
    // Frames of `ms` each until the texty's state changes; returns their number.
    int framesWhile(const std::shared_ptr<texty>& t, const std::string& state, int ms) {
        int frames = 0;
        // A faded texty leaves the list while its state still reads "fade", so the state alone
        // would not end the loop. The cap of 10000 frames keeps a texty that never changes from
        // hanging the run.
        while (t->state == state && texties.contains(t) && frames < 10000) {
            clock_.advance(ms);
            updateTexties();
            ++frames;
        }
        return frames;
    }
    // Updates the ticker until its first message changes; returns the frames that took.
    int framesUntilNext() {
        const auto shown = informationList.first();
        int frames = 0;
        // Messages are compared by identity, not by text, and an emptied queue also counts as a
        // change; that is how the last message's end is found.
        while (!informationList.empty() && informationList.first() == shown && frames < 100000) {
            updateInformation();
            ++frames;
        }
        return frames;
    }
};

TEST_F(TimedTexts, ATextyTypesStaysAndFades) {
    const auto t = texty::Create("hello world", 100, 50, 1000, 10, 20, 30, 0, 0, 0);
    ASSERT_TRUE(texties.contains(t));
    // 10 ms frames: a character takes three frames (more than 23 ms), the space two; then a frame to settle.
    EXPECT_EQ(framesWhile(t, "ongoing", 10), 10 * 3 + 2 + 1);
    // The text has 11 characters, so the index stands one past its length once typing is over.
    EXPECT_EQ(t->currentIndex, 12);
    platform::recordingBackend()->clearCalls();
    // The clock is not advanced here, so this extra update uses up none of the 1000 ms that are
    // measured next.
    updateTexties();
    EXPECT_EQ(texts(), std::vector<std::string>{"HELLO WORLD"});
    EXPECT_EQ(callsOf(DrawKind::Text)[0].state.red, 10);
    EXPECT_EQ(framesWhile(t, "stay", 10), 101) << "more than one second";
    EXPECT_EQ(framesWhile(t, "fade", 10), 52) << "alpha falls 0.02 a frame to below zero, then it is gone";
    EXPECT_FALSE(texties.contains(t));
}

TEST_F(TimedTexts, ARegionsNameTakesTheRegionsColourAndAShadow) {
    // The region tables are global; the copies put them back at the end so that other tests see
    // the usual names and colours.
    const auto savedNames = regionNames;
    const auto savedColours = regionColours;
    regionNames[3] = "Outer Reach";
    regionColours[3] = 0x10FF80;
    // The name matches whatever its case, and the region's colour replaces the 1, 2, 3 passed in:
    // 0x10FF80 splits into 0x10, 0xFF and 0x80.
    const auto t = texty::Create("OUTER reach", 0, 0, -1, 1, 2, 3, 0, 0, 0);
    EXPECT_EQ(t->r, 0x10);
    EXPECT_EQ(t->g, 0xFF);
    EXPECT_EQ(t->b, 0x80);
    EXPECT_EQ(t->shadowed, 1);
    // Only the whole name counts: "Outer" is just a part of it, so this texty keeps its own colour
    // and gets no shadow.
    const auto plain = texty::Create("Outer", 0, 0, -1, 1, 2, 3, 0, 0, 0);
    EXPECT_EQ(plain->r, 1);
    EXPECT_EQ(plain->shadowed, 0);
    regionNames = savedNames;
    regionColours = savedColours;
}

TEST_F(TimedTexts, FadingOutPlainOrBoxedTexties) {
    const auto label = texty::Create("label", 0, 0, -1, 255, 255, 255, 0, 0, 0);
    // The last argument makes a texty boxed and files it in hintTexties, so the two fade-out
    // functions below can each act on one group and leave the other alone.
    const auto hint = texty::Create("hint", 10, 20, -1, 0, 0, 0, 0, 0, 1);
    EXPECT_TRUE(hintTexties.contains(hint));
    // At 30 ms a frame each character needs a single frame, so 100 frames type both texts in full
    // and leave plenty of time in which a limited stay would have run out.
    for (int i = 0; i < 100; ++i) {
        clock_.advance(30);
        updateTexties();
    }
    EXPECT_EQ(label->state, "stay") << "a stay time of -1 stays";

    // The boxed texty stands on a white box as wide as its text and 4 more.
    platform::recordingBackend()->clearCalls();
    updateTexties();
    const auto box = std::find_if(calls().begin(), calls().end(), [](const platform::DrawCall& c) {
        return c.kind == DrawKind::Rect && c.state.red == 255;
    });
    ASSERT_NE(box, calls().end());
    // The box starts 2 left of the text and 3 above it: 10 - 2 = 8 and 20 - 3 = 17. Its width is 4
    // characters of 10 pixels plus 4, so 44.
    EXPECT_EQ(box->x, 8);
    EXPECT_EQ(box->y, 17);
    EXPECT_EQ(box->width, 44);

    mapInfoTyped = 1;
    // With 0 the texties start to fade and go in later frames; with 1, as below, they are removed
    // at once.
    fadeOutTexties(0);
    EXPECT_EQ(label->state, "fade");
    // The endless stay time of -1 has been replaced by a finite one.
    EXPECT_EQ(label->stayTime, 1000);
    EXPECT_EQ(mapInfoTyped, 0);
    EXPECT_EQ(hint->state, "stay");
    fadeOutTexties(1);
    EXPECT_TRUE(texties.empty());
    fadeOutHintTexties(1);
    EXPECT_TRUE(hintTexties.empty());
}

// Each boxed texty draws its box, then its text, one after the other, in the small font; a boxed title in the big
// font (the game's own fonts here). The box is the font's height plus 6 high.
TEST_F(TimedTexts, HintTextsDrawBoxThenTextInTheSmallFont) {
    testing::useGameFonts();
    texty::Create("Title", 20, 76, -1, 0, 0, 0, 1, 0, 1);
    for (int line = 0; line < 3; ++line) texty::Create("- hint line", 20, 100 + 12 * line, -1, 0, 0, 0, 0, 0, 1);
    for (int i = 0; i < 100; ++i) {
        clock_.advance(30);
        updateTexties();
    }
    platform::recordingBackend()->clearCalls();
    updateTexties();
    std::vector<std::string> order;  // "box" and the texts, in drawing order
    for (const auto& c : calls()) {
        if (c.kind == DrawKind::Rect && c.state.red == 255) {
            order.push_back("box");
            // The title's text is at y 76 and its box 3 higher, at 73. The hint boxes start at 97,
            // 109 and 121, so y alone tells which font's height to expect.
            EXPECT_EQ(c.height, static_cast<float>((c.y == 73 ? bigFont : smallFont)->height() + 6)) << "at " << c.y;
        }
        if (c.kind == DrawKind::Text) {
            order.push_back(c.text);
            EXPECT_EQ(c.font, c.text == "TITLE" ? bigFont : smallFont) << c.text;
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"box", "TITLE", "box", "- HINT LINE", "box", "- HINT LINE", "box",
                                                "- HINT LINE"}));
}

TEST_F(TimedTexts, TickerMessagesShowOneAfterAnother) {
    updateInformation();
    // Even with no message waiting, an update sets the ticker's top edge.
    EXPECT_EQ(informationTopY, 600 - 12);
    postInformation("first", 0, 0);
    postInformation("second", 0, 0);
    postInformation("third", 0, 0);
    EXPECT_EQ(informationList[0]->txt, "FIRST");
    EXPECT_EQ(informationList[0]->h, 22);
    // The life follows from the height, 16 updates for each unit: 22 * 16 = 352 here, and 54 * 16
    // = 864 for the long message in the next test.
    EXPECT_EQ(informationList[0]->life, 352);

    updateInformation();
    EXPECT_EQ(informationList[0]->soundPlayed, 1);
    EXPECT_EQ(informationList[1]->soundPlayed, 0) << "only the first message updates";
    EXPECT_EQ(informationTopY, 600 - informationList[0]->yy + 2);

    // A waiting message does not age, because only the first one updates. Each therefore gets its
    // full 352 updates after it has moved to the front.
    for (const char* next : {"SECOND", "THIRD"}) {
        EXPECT_GT(framesUntilNext(), 352) << "it stays its life, then slides away";
        EXPECT_EQ(informationList.first()->txt, next);
    }
    framesUntilNext();
    EXPECT_TRUE(informationList.empty());
}

TEST_F(TimedTexts, ALongMessageHasMoreLinesAndExtensionRows) {
    postInformation(std::string(160, 'x'), 0, 0);  // 1600 pixels: twice the screen's width
    const auto message = informationList.first();
    // Two lines more than a short message, at 16 each: 22 + 2 * 16 = 54.
    EXPECT_EQ(message->h, 54);
    EXPECT_EQ(message->life, 864);
    updateInformation();
    const auto pieces = callsOf(DrawKind::Image);
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_EQ(pieces[0].image, hudPieceImage);
    EXPECT_EQ(pieces[0].state.rotation, 180);
    EXPECT_EQ(pieces[0].x, 800);
    EXPECT_EQ(std::count_if(pieces.begin(), pieces.end(), [](const auto& c) { return c.image == hudPieceExtImage; }), 5);
}

TEST_F(TimedTexts, ImportantMessagesClearTheQueueAndStickyOnesWaitForAClick) {
    postInformation("one", 0, 0);
    postInformation("two", 0, 0);
    postInformation("urgent", 1, 0);
    ASSERT_EQ(informationList.size(), 1u);
    EXPECT_EQ(informationList.first()->txt, "URGENT");

    // A sticky message clears the queue too: "URGENT" is gone although its life had not run out.
    postInformation("stay with me", 2, 0);
    ASSERT_EQ(informationList.size(), 1u);
    const auto sticky = informationList.first();
    for (int i = 0; i < 2000; ++i) updateInformation();
    // The life counts down but stops at 1, so the message can wait without limit; the click below
    // takes it to -1 and lets it slide away.
    EXPECT_EQ(sticky->life, 1);
    EXPECT_TRUE(informationList.contains(sticky));

    mouseAt(400, 590);
    mouseHit1 = 1;
    updateInformation();
    // The hit is taken back by hand, so that the updates that follow do not see another click.
    mouseHit1 = 0;
    EXPECT_EQ(sticky->life, -1);
    for (int i = 0; i < 200 && informationList.contains(sticky); ++i) updateInformation();
    EXPECT_FALSE(informationList.contains(sticky));
}

}  // namespace
}  // namespace game
