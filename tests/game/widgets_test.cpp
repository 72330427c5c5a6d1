// The widget toolkit on the recording screen: captions cut to fit with their tooltip, fill bars, alignment and
// contrast, the conversation rule, hot keys, image buttons, flashing and retained buttons, and the HUD sounds.
#include "game/ui_kit/widgets.h"
#include "game/base/input_sampling.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/base/hud_sounds.h"
#include "game/base/player_readout.h"
#include "game/frontend/pages.h"
#include "game/ui_kit/notifications.h"
#include "game/base/settings.h"
#include "game/stations/conversations.h"
#include "platform/random.h"
#include "tests/game/frontend_fixture.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

using platform::DrawCall;
using platform::DrawKind;

// Draws widgets onto a recording screen and checks the recorded calls, the values the widgets
// return and the globals they change. A test sets the draw colour, the mouse and globals such as
// helpLabelsOn, calls a widget, then reads the recording through texts(), calls(), callsOf() or
// rectsColoured(). The recording grows until clearCalls(), so a count is only meaningful when the
// recording was cleared before the step being measured. The globals outlive a test, which is why
// TearDown resets them. A second fixture, apart from the widgets, loads HUD sounds from files
// written for the test.
class Widgets : public testing::FrontEndTest {
protected:
    // Without this reset one test would change the next: a conversationActive left at 1 makes
    // ordinary widgets return 0 and draw nothing, and an activeScreen left at 21 stops hot keys.
    void TearDown() override {
        conversationActive = 0;
        helpLabelsOn = 0;
        activeScreen = 0;
        pendingTooltip.clear();
        notification::clearAllNotifications();
        clearButtonFlashers();
        buttonList.clear();
        playerReadout = {};
        FrontEndTest::TearDown();
    }
    // Matches the colour in force when each rectangle was drawn, exactly and without tolerance, so
    // a fill that is off by one in a channel gives an empty result rather than a near match.
    static std::vector<DrawCall> rectsColoured(int r, int g, int b) {
        std::vector<DrawCall> found;
        for (const auto& call : callsOf(DrawKind::Rect))
            if (call.state.red == r && call.state.green == g && call.state.blue == b) found.push_back(call);
        return found;
    }
};

TEST_F(Widgets, ACaptionTooWideIsCutAndOfferedWholeAsTheTooltip) {
    platform::setFont(testing::monospacedFont(8));
    mouseAt(30, 110);
    platform::setColor(120, 120, 120);
    EXPECT_EQ(qButton(10, 100, 64, 16, "Jeffscredium", 1, 0, 0, 1), 1);
    // With glyphs 8 wide the 64-pixel box has room for 8; the expected text keeps 8 - 2 = 6
    // letters and then the dots. The tooltip keeps the caption as it was passed, and capitals
    // appear only when it is drawn.
    EXPECT_EQ(texts(), std::vector<std::string>{"JEFFSC..."});
    EXPECT_EQ(pendingTooltip, "Jeffscredium");
    // The tooltip hangs from the button's lower left corner: 10 + 1 across and 100 + 16 down.
    EXPECT_EQ(pendingTooltipX, 11);
    EXPECT_EQ(pendingTooltipY, 116);
    EXPECT_EQ(pendingTooltipHeight, 16);

    platform::recordingBackend()->clearCalls();
    drawPendingTooltip();
    EXPECT_EQ(texts(), std::vector<std::string>{"JEFFSCREDIUM"});
    EXPECT_TRUE(pendingTooltip.empty());
    platform::recordingBackend()->clearCalls();
    drawPendingTooltip();
    EXPECT_TRUE(calls().empty()) << "a tooltip is drawn once";

    // Away from the button nothing is offered; too narrow for one character, no caption at all.
    mouseAt(300, 300);
    platform::recordingBackend()->clearCalls();
    EXPECT_EQ(qButton(10, 100, 64, 16, "Jeffscredium", 1, 0, 0, 1), 0);
    EXPECT_TRUE(pendingTooltip.empty());
    EXPECT_EQ(qButton(10, 100, 16, 16, "Jeffscredium", 1, 0, 0, 1), 0);
    // Two buttons were drawn since the recording was cleared, yet one text is expected: it belongs
    // to the 64-pixel button, and the 16-pixel one adds nothing.
    EXPECT_EQ(texts(), std::vector<std::string>{"JEFFSC..."});
}

TEST_F(Widgets, TheFillBarRunsFromRedToGreen) {
    // The width is the fill's share of 64 pixels, and the colours are cut down to whole numbers,
    // not rounded: at 25 red is 255 * 0.75 = 191.25, giving 191, and green is 63.75, giving 63. A
    // full bar is expected at green 254, not 255, so a change to rounding would fail here.
    const struct {
        int fill, width, red, green;
    } cases[] = {{50, 32, 127, 127}, {100, 64, 0, 254}, {25, 16, 191, 63}};
    for (const auto& c : cases) {
        platform::recordingBackend()->clearCalls();
        platform::setColor(120, 120, 120);
        qButton(10, 100, 64, 16, "", 0, c.fill, 0, 0);
        const auto bar = rectsColoured(c.red, c.green, 0);
        ASSERT_EQ(bar.size(), 1u) << c.fill;
        EXPECT_EQ(bar[0].width, c.width);
        EXPECT_FLOAT_EQ(bar[0].state.alpha, 0.4f);
        const auto box = rectsColoured(120, 120, 120);
        ASSERT_EQ(box.size(), 1u);
        EXPECT_FLOAT_EQ(box[0].state.alpha, 0.3f) << "a box with a bar is fainter";
    }
}

TEST_F(Widgets, CaptionsAreAlignedAndContrastWithTheFill) {
    // The caption "ok" is 20 pixels wide in a box from 100 to 180. Left gives 100 + 5 = 105,
    // centred gives 100 + 40 - 10 = 130, and right gives 180 - 20 - 5 = 155.
    const struct {
        int align;
        float x;
    } places[] = {{-1, 105}, {0, 130}, {1, 155}};
    for (const auto& p : places) {
        platform::recordingBackend()->clearCalls();
        platform::setColor(200, 200, 200);
        platform::setAlpha(0.5f);
        qButton(100, 50, 80, 20, "ok", 0, 0, p.align, 0);
        const auto text = callsOf(DrawKind::Text);
        ASSERT_EQ(text.size(), 1u);
        EXPECT_EQ(text[0].x, p.x) << p.align;
        EXPECT_EQ(text[0].y, 52);
        EXPECT_EQ(text[0].state.red, 0) << "black on a light fill";
        EXPECT_FLOAT_EQ(text[0].state.alpha, 0.5f) << "the caption keeps the caller's alpha";
        EXPECT_EQ(platform::currentDrawState().red, 200) << "the caller's colour stays";
        // Unlike the colour, the caller's alpha of 0.5 is not put back. It is 1 after the call, so
        // a caller wanting several translucent buttons must set it before each one, as this loop
        // does.
        EXPECT_EQ(platform::currentDrawState().alpha, 1.0f);
    }
    platform::recordingBackend()->clearCalls();
    platform::setColor(120, 120, 120);
    qButton(100, 50, 80, 20, "ok", 0, 0, 2, 0);
    EXPECT_TRUE(texts().empty()) << "align 2 draws no caption";
    // The box itself is still drawn when the caption is left out.
    EXPECT_EQ(callsOf(DrawKind::Rect).size(), 1u);
    qButton(100, 50, 80, 20, "ok", 0, 0, 0, 0);
    EXPECT_EQ(callsOf(DrawKind::Text).back().state.red, 255) << "white on a dark fill";

    // The caption box keeps a glyph's width of room: 50 pixels of caption fit in 60, not in 59.
    platform::recordingBackend()->clearCalls();
    drawTextBox(0, 0, 60, 20, "12345", 0, 0, -1, 0);
    drawTextBox(0, 0, 59, 20, "12345", 0, 0, -1, 0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"12345", "123..."}));
}

TEST_F(Widgets, DuringAConversationOnlyWidgetsMeantForItWork) {
    conversationActive = 1;
    // With help labels on, an image button returns 1 even without the mouse over it, so the 0
    // expected below comes from the conversation rule.
    helpLabelsOn = 1;
    const auto icon = std::make_shared<platform::Image>(16, 16, 1, 0);
    EXPECT_EQ(qButton(0, 0, 50, 20, "a", 0, 0, 0, 0), 0);
    EXPECT_EQ(drawTextBox(0, 0, 50, 20, "a", 0, 0, 0, 0), 0);
    EXPECT_EQ(drawImageButton(icon, 0, 0, 0, "a"), 0);
    EXPECT_TRUE(calls().empty());
    // The 1 before the caption marks this button as meant for the conversation; for qButton and
    // drawTextBox the last argument does the same.
    EXPECT_EQ(drawImageButton(icon, 0, 0, 1, ""), 1);
    mouseAt(10, 10);
    EXPECT_EQ(qButton(0, 0, 50, 20, "a", 0, 0, 0, 1), 1);
    EXPECT_EQ(drawTextBox(0, 0, 50, 20, "a", 0, 0, 0, 1), 1);
}

TEST_F(Widgets, HotkeyButtonsUnderlineTheirLetterAndFireOnTheKey) {
    platform::setColor(120, 120, 120);
    EXPECT_EQ(hotkeyButton(100, 50, 80, 20, "MAP", "m", 'M'), 0);
    // The underline is recognised as the only kind of rectangle one pixel high, which tells it
    // from the button's box.
    const auto underline = std::find_if(calls().begin(), calls().end(), [](const DrawCall& c) {
        return c.kind == DrawKind::Rect && c.height == 1;
    });
    ASSERT_NE(underline, calls().end());
    // "MAP" is 30 pixels wide and centred in 80, so it starts at 100 + 40 - 15 = 125. The line
    // spans its first glyph, 10 pixels, and the lower-case "m" finds the capital.
    EXPECT_EQ(underline->x, 100 + 40 - 15);
    EXPECT_EQ(underline->y, 50 + 16 + 4);
    EXPECT_EQ(underline->width, 10);

    platform::recordingBackend()->clearCalls();
    // "BACK" has no M, so there is nothing to underline.
    hotkeyButton(100, 50, 80, 20, "BACK", "m", 'M');
    EXPECT_TRUE(std::none_of(calls().begin(), calls().end(), [](const DrawCall& c) { return c.height == 1; }));

    sample(testing::keyHitsFrame({'M'}));
    updateFrameInput();
    EXPECT_EQ(hotkeyButton(100, 50, 80, 20, "MAP", "m", 'M'), 1);
    mouseAt(120, 60);
    mouseHit1 = 1;
    EXPECT_EQ(hotkeyButton(100, 50, 80, 20, "MAP", "m", 'M'), 1) << "clicked";
    activeScreen = 21;
    EXPECT_EQ(hotkeyButton(100, 50, 80, 20, "MAP", "m", 'M'), 0) << "the chat page takes the keys";
}

TEST_F(Widgets, ImageButtonsShowCaptionsWithHelpAndPulseWithTheirNotification) {
    const auto icon = std::make_shared<platform::Image>(16, 16, 1, 0);
    platform::setColor(255, 0, 0);
    EXPECT_EQ(drawImageButton(icon, 100, 200, 0, "MONEY"), 0);
    EXPECT_TRUE(texts().empty());
    const auto images = callsOf(DrawKind::Image);
    ASSERT_EQ(images.size(), 3u) << "shadow, frame, icon";
    EXPECT_EQ(images[0].state.red, 0) << "the shadow is black";
    EXPECT_FLOAT_EQ(images[0].x, 101) << "away from the sun: with no player ship, one pixel right";
    EXPECT_FLOAT_EQ(images[1].state.alpha, 0.6f);
    EXPECT_EQ(images[1].state.red, 255) << "the frame in the caller's colour";
    EXPECT_EQ(images[2].image, icon);
    // The button is 48 pixels wide, so its centre lies at 100 + 24.
    EXPECT_EQ(images[2].x, 124);

    helpLabelsOn = 1;
    platform::recordingBackend()->clearCalls();
    EXPECT_EQ(drawImageButton(icon, 100, 200, 0, "MONEY"), 1);
    EXPECT_EQ(texts(), std::vector<std::string>{"MONEY"});
    EXPECT_EQ(callsOf(DrawKind::Text)[0].x, 100 + 48 + 2 + 3) << "beside the button on the left half";

    notifyImage(icon, 2500);
    notification::updateAllNotifications();
    notification::updateAllNotifications();
    platform::recordingBackend()->clearCalls();
    drawImageButton(icon, 100, 200, 0, "");
    // The glow is the first image recorded, so it lies beneath the shadow, frame and icon.
    const auto glow = callsOf(DrawKind::Image).front();
    EXPECT_EQ(glow.image, buttonBackOverlayImage);
    EXPECT_EQ(glow.state.blend, platform::kLightBlend);
    // The last colour this test set was pure red, so the green has to come from the glow itself.
    EXPECT_EQ(glow.state.green, 255);
    EXPECT_FLOAT_EQ(glow.state.scaleX, 1.1f * 0.1f);
    EXPECT_EQ(glow.x, 124);
    // The gloss image is shared. A handle left at its centre would shift whatever draws it next.
    EXPECT_EQ(buttonBackOverlayImage->handleX(), 0) << "the gloss's handle goes back to its corner";
}

TEST_F(Widgets, AnImageButtonsShadowFallsAwayFromThePlayersSunFainterNearerIt) {
    const auto icon = std::make_shared<platform::Image>(16, 16, 1, 0);
    playerReadout.sunKnown = true;
    playerReadout.sunDistance = 8000;
    playerReadout.sunAngle = 270;  // the shadow's angle is the opposite, 90: one pixel down
    drawImageButton(icon, 100, 200, 0, "");
    const auto shadow = callsOf(DrawKind::Image).front();
    EXPECT_EQ(shadow.state.red, 0);
    // The comparison has a tolerance because the cosine of 90 degrees does not come out as exactly
    // zero in floating point.
    EXPECT_NEAR(shadow.x, 100, 1e-4);
    EXPECT_NEAR(shadow.y, 201, 1e-4);
    EXPECT_FLOAT_EQ(shadow.state.alpha, 0.18f + 0.2f);
}

// The random state is compared with that of one plain draw from the same seed. A sound asked for
// by number must still use up a draw, or later random values would shift.
TEST_F(Widgets, AHudSoundAlwaysTakesOneRandomDraw) {
    settingsInts[kSettingSoundEffects] = 1;
    hudSoundCount = 4;
    platform::seedRandom(99);
    playHudSound(2);
    const int32_t after = platform::randomState();
    platform::seedRandom(99);
    // Four sounds give the range 0 to 3.
    platform::Rand(0, 3);
    EXPECT_EQ(after, platform::randomState());

    settingsInts[kSettingSoundEffects] = 0;
    playHudSound(-1);
    EXPECT_EQ(after, platform::randomState()) << "with sound effects off nothing is drawn";
    // TearDown does not touch the setting or the count, so the test puts them back itself.
    settingsInts[kSettingSoundEffects] = 1;
    hudSoundCount = 0;
}

TEST_F(Widgets, AFlasherFlashesFiveTimesAndLeaves) {
    playerReadout.docked = true;
    EXPECT_EQ(ButtonFlasher::flashButton(0, 0, 50, 20, "GO", 1, 0, 0), nullptr) << "none while docked";
    playerReadout.docked = false;
    ASSERT_NE(ButtonFlasher::flashButton(0, 0, 50, 20, "GO", 1, 0, 0), nullptr);
    int drawnFrames = 0, frames = 0;
    // The limit of 1000 frames ends the test with a failure, not a hang, if a flasher never
    // leaves.
    while (!buttonFlasherList.empty() && frames < 1000) {
        platform::recordingBackend()->clearCalls();
        updateButtonFlashers();
        if (!texts().empty()) ++drawnFrames;
        clock_.advance(50);
        ++frames;
    }
    EXPECT_TRUE(buttonFlasherList.empty());
    // A flash draws while at most 1000 ms have passed since its start (the first from its creation frame, each
    // later one from the frame after the switch), a frame switches to the next, and a last frame leaves.
    EXPECT_EQ(drawnFrames, 21 + 4 * 20);
    // Five switching frames and the leaving frame draw no text, so 101 drawn frames make 107 in
    // all.
    EXPECT_EQ(frames, drawnFrames + 5 + 1);
}

TEST_F(Widgets, RetainedButtonsFollowTheMouseWhileVisible) {
    const auto b = button::Create(10, 10, 40, 20, "Hi", 1);
    // Both buttons cover the same place under the mouse, so only the last argument, visibility,
    // tells them apart.
    const auto hidden = button::Create(10, 10, 40, 20, "No", 0);
    b->setColour(0, 0, 255);
    mouseAt(20, 20);
    updateButtons();
    EXPECT_EQ(b->over, 1);
    EXPECT_EQ(hidden->over, 0);
    // The retained caption is expected as written, not in capitals as with qButton above.
    EXPECT_EQ(texts(), std::vector<std::string>{"Hi"});
    EXPECT_EQ(rectsColoured(0, 0, 255).size(), 1u);
}

class HudSoundFiles : public TempFolderTest {};

TEST_F(HudSoundFiles, FilesNamedOggFillAtMostTenSlots) {
    // "a.ogg" and "d.oggish" count; "b.txt" lacks the letters and "c.OGG" has them in the wrong
    // case.
    for (const char* name : {"a.ogg", "b.txt", "c.OGG", "d.oggish"})
        put(std::string("data/sounds/hud/") + name, "not really a sound");
    loadHudSounds();
    EXPECT_EQ(hudSoundCount, 2) << "names containing \"ogg\", in that case";
    // The count follows matching names, not sounds that loaded, so a slot below hudSoundCount can
    // be null.
    EXPECT_EQ(hudSounds[0], nullptr) << "a file that does not load leaves its slot empty";
    EXPECT_EQ(negativeBeepSound, nullptr);

    for (const char* name : {"e.ogg", "f.ogg", "g.ogg", "h.ogg", "i.ogg", "j.ogg", "k.ogg", "l.ogg", "m.ogg"})
        put(std::string("data/sounds/hud/") + name, "not really a sound");
    loadHudSounds();
    // The two names from before and these nine make eleven.
    EXPECT_EQ(hudSoundCount, 10) << "eleven names; the table holds ten";
    hudSoundCount = 0;
}

}  // namespace
}  // namespace game
