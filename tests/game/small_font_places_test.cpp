// Texts of the small font (the game's own fonts and pictures from the built data set) against what their layouts
// draw beside them, read from the recording screen: the line under a patron's name in the station interior and
// the underline of a job card's title stand below the letters, the card's destination line ends within the box of
// the card's picture, and the ticker's first line stands right of the screen frame's bottom-left corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/base/draw_helpers.h"
#include "game/base/graphics_mode.h"
#include "game/frontend/job_console.h"
#include "game/frontend/station_visit.h"
#include "game/ships/person.h"
#include "game/stations/interior_figures.h"
#include "game/stations/missions.h"
#include "game/ui_kit/timed_texts.h"
#include "platform/draw_backend.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/interior_fixture.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

// Screen pixels, inclusive; empty while right < left.
struct InkBox {
    int left = 1, top = 1, right = 0, bottom = 0;
    bool empty() const { return right < left; }
    void add(int x, int y) {
        if (empty()) {
            *this = {x, y, x, y};
            return;
        }
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    }
};

using Pixels = std::vector<std::pair<int, int>>;

// Where a call puts the pixel (x, y) of what it draws (glyph or image pixels, from its drawing position).
std::pair<int, int> onScreen(const platform::DrawCall& call, float x, float y) {
    const platform::DrawTransform t(call.state, call.x, call.y);
    return {static_cast<int>(std::floor(t.screenX(x + 0.5f, y + 0.5f))),
            static_cast<int>(std::floor(t.screenY(x + 0.5f, y + 0.5f)))};
}

// The ink of a recorded text: the screen pixels its glyphs cover at least half.
Pixels inkOfText(const platform::DrawCall& call) {
    Pixels ink;
    int pen = 0;
    for (const char c : call.text) {
        const platform::Glyph& glyph = call.font->glyph(static_cast<unsigned char>(c));
        if (glyph.image) {
            const platform::Pixmap& pixels = glyph.image->framePixels(0);
            for (int y = 0; y < pixels.height(); ++y)
                for (int x = 0; x < pixels.width(); ++x)
                    if (platform::pixelAlpha(pixels.readPixel(x, y)) >= 128)
                        ink.push_back(onScreen(call, static_cast<float>(pen + glyph.left + x),
                                               static_cast<float>(glyph.top + y)));
        }
        pen += glyph.advance;
    }
    return ink;
}

// The ink of a recorded picture drawn whole: the screen pixels where it is at least half opaque.
Pixels inkOfImage(const platform::DrawCall& call) {
    Pixels ink;
    const platform::Pixmap& pixels = call.image->framePixels(call.frame);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (platform::pixelAlpha(pixels.readPixel(x, y)) >= 128)
                ink.push_back(
                    onScreen(call, static_cast<float>(x) - call.handleX, static_cast<float>(y) - call.handleY));
    return ink;
}

// The box of the pixels whose rows lie within [top, bottom].
InkBox boxOf(const Pixels& pixels, int top = -1000000, int bottom = 1000000) {
    InkBox box;
    for (const auto& [x, y] : pixels)
        if (y >= top && y <= bottom) box.add(x, y);
    return box;
}

// The last text call drawing `text` in white (the letters over their black shadow).
platform::DrawCall whiteText(const std::string& text) {
    const auto calls = testing::recordedCallsOf(platform::DrawKind::Text);
    const auto found = std::find_if(calls.rbegin(), calls.rend(), [&](const platform::DrawCall& call) {
        return call.text == text && call.state.red == 255 && call.state.green == 255 && call.state.blue == 255;
    });
    EXPECT_NE(found, calls.rend()) << text;
    return found == calls.rend() ? platform::DrawCall{} : *found;
}

// A one-pixel high white rectangle `width` wide.
InkBox whiteLine(float width) {
    for (const auto& call : testing::recordedCallsOf(platform::DrawKind::Rect))
        if (call.height == 1 && call.width == width && call.state.red == 255 && call.state.green == 255)
            return {static_cast<int>(call.x), static_cast<int>(call.y), static_cast<int>(call.x + width) - 1,
                    static_cast<int>(call.y)};
    ADD_FAILURE() << "no white line " << width << " wide";
    return {};
}

// How the text must stand against what is drawn beside it.
enum class Rule {
    LineBelowTheBaseline,  // the line lies below the row the letters stand on, where their shadow falls
    LineBelowTheLetters,   // the line lies below the letters
    EndsWithinTheBox,      // the text's last column lies within the box
    RightOfIt,             // on the text's rows, what is beside it ends left of the text
};

struct Placed {
    InkBox text, beside;
};

enum class Place { PatronLabel, JobCardTitle, JobCardDestination, TickerFirstLine };

struct PlaceCase {
    const char* name;
    Place place;
    Rule rule;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class SmallFontPlaceTest : public testing::ShipTest, public ::testing::WithParamInterface<PlaceCase> {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        testing::useGameFonts();
        testing::copyInteriorData();
        namespace fs = std::filesystem;
        fs::copy(fs::path(std::getenv("GAME_DIR")) / "data/images/upgrades", "data/images/upgrades",
                 fs::copy_options::recursive);
        platform::setInputSource(input_);
        you = std::make_shared<man>();
        you->name = "JOHN TAMBER";
        player_ = makePlayer();
    }
    void TearDown() override {
        clearStationScene();
        hintTexties.clear();
        missionBoard.clear();
        screenFrameImage = nullptr;
        platform::setInputSource(nullptr);
        you = nullptr;
        testing::dropFonts();
        ShipTest::TearDown();
    }

    // The patron ADA KEEL stands just right of the player, who faces her: her name and the line under it.
    Placed patronLabel() {
        StationVisit visit(testing::dockAtKorva(player_, {"ADA KEEL"}));
        EXPECT_TRUE(testing::faceFigureOnTheRight(visit, *input_, clock_, "ADA KEEL"));
        platform::recordingBackend()->clearCalls();
        EXPECT_TRUE(testing::visitFrame(visit, *input_, clock_));
        const auto lineWidth = static_cast<float>(smallFont->textWidth("ADA KEEL"));
        const Placed placed{boxOf(inkOfText(whiteText("ADA KEEL"))), whiteLine(lineWidth)};
        visit.leave();
        return placed;
    }

    // A job card at (118, 110), 548 x 110, offering a delivery to the ship CT-1SYOR with an upgrade's picture.
    static std::shared_ptr<LUAMission> drawCard() {
        auto offer = std::make_shared<LUAMission>();
        offer->small = "Deliver cargo to a ship";
        offer->destination = "CT-1SYOR";
        offer->imageFile = "data/images/upgrades/cargo expander.png";
        platform::recordingBackend()->clearCalls();
        drawMissionOffer(offer, 118, 110, 548, 110, 0);
        return offer;
    }
    static Placed cardTitle() {
        drawCard();
        const auto underline = static_cast<float>(smallFont->textWidth("DELIVER CARGO TO A SHIP") + 1);
        return {boxOf(inkOfText(whiteText("DELIVER CARGO TO A SHIP"))), whiteLine(underline)};
    }
    static Placed cardDestination() {
        const auto offer = drawCard();
        const auto pictures = testing::recordedDrawsOf(offer->image);
        EXPECT_EQ(pictures.size(), 1u);
        return {boxOf(inkOfText(whiteText("DESTINATION: CT-1SYOR"))),
                pictures.empty() ? InkBox{} : boxOf(inkOfImage(pictures.front()))};
    }

    // A one-line message at rest on the ticker, and the screen frame drawn over it as the interior and the
    // terminals draw it.
    static Placed tickerFirstLine() {
        screenFrameImage = platform::loadImage("data/images/hud/corner.png");
        EXPECT_TRUE(screenFrameImage);
        if (!screenFrameImage) return {};
        screenFrameImage->setHandle(0, 0);
        postInformation("A new contact has become available.", 0, 0);
        for (int i = 0; i < 60; ++i) updateInformation();
        platform::recordingBackend()->clearCalls();
        updateInformation();
        drawScreenFrame();
        const auto texts = testing::recordedCallsOf(platform::DrawKind::Text);
        EXPECT_FALSE(texts.empty());
        if (texts.empty()) return {};
        const InkBox line = boxOf(inkOfText(texts.front()));
        // The bottom-left corner: the piece drawn at (0, screen height).
        for (const auto& draw : testing::recordedDrawsOf(screenFrameImage))
            if (draw.x == 0 && draw.y == static_cast<float>(platform::graphicsHeight()))
                return {line, boxOf(inkOfImage(draw), line.top, line.bottom)};
        ADD_FAILURE() << "no frame corner at the bottom left";
        return {};
    }

    Placed draw(Place place) {
        switch (place) {
            case Place::PatronLabel: return patronLabel();
            case Place::JobCardTitle: return cardTitle();
            case Place::JobCardDestination: return cardDestination();
            case Place::TickerFirstLine: return tickerFirstLine();
        }
        return {};
    }

    std::shared_ptr<platform::ScriptedInputSource> input_ = std::make_shared<platform::ScriptedInputSource>();
    std::shared_ptr<playerControlled> player_;
};

TEST_P(SmallFontPlaceTest, TheTextStandsClearOfWhatItsLayoutDrawsBesideIt) {
    const Placed placed = draw(GetParam().place);
    const InkBox& text = placed.text;
    const InkBox& beside = placed.beside;
    ASSERT_FALSE(text.empty());
    const std::string where = "text x " + std::to_string(text.left) + ".." + std::to_string(text.right) + " y " +
                              std::to_string(text.top) + ".." + std::to_string(text.bottom) + ", beside it x " +
                              std::to_string(beside.left) + ".." + std::to_string(beside.right) + " y " +
                              std::to_string(beside.top) + ".." + std::to_string(beside.bottom);
    switch (GetParam().rule) {
        case Rule::LineBelowTheBaseline:
            ASSERT_FALSE(beside.empty());
            EXPECT_GT(beside.top, text.bottom + 1) << where;
            break;
        case Rule::LineBelowTheLetters:
            ASSERT_FALSE(beside.empty());
            EXPECT_GT(beside.top, text.bottom) << where;
            break;
        case Rule::EndsWithinTheBox:
            ASSERT_FALSE(beside.empty());
            EXPECT_LE(text.right, beside.right) << where;
            break;
        case Rule::RightOfIt:
            EXPECT_TRUE(beside.empty() || beside.right < text.left) << where;
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, SmallFontPlaceTest,
    ::testing::Values(PlaceCase{"PatronLabel", Place::PatronLabel, Rule::LineBelowTheBaseline},
                      PlaceCase{"JobCardTitle", Place::JobCardTitle, Rule::LineBelowTheLetters},
                      PlaceCase{"JobCardDestination", Place::JobCardDestination, Rule::EndsWithinTheBox},
                      PlaceCase{"TickerFirstLine", Place::TickerFirstLine, Rule::RightOfIt}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
