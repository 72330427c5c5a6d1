// The data disc pages: the list of the discs the ship owns, each with a button to expunge it and one to read
// it, and the reader, which shows the chosen disc's text in a scrolling column. A disc is a text file looked for
// first in "data/text/datadiscs/" and then in "data/text/", read through the data-file resolver so that coded
// files work too.
#include <cstddef>
#include <string>
#include <vector>

#include "game/ui_kit/dialogs.h"
#include "game/base/data_paths.h"
#include "game/base/hud_sounds.h"
#include "game/frontend/info_pages.h"
#include "game/frontend/pages.h"
#include "game/ui_kit/timed_texts.h"
#include "game/ui_kit/widgets.h"
#include "game/base/draw_text.h"
#include "game/base/encoded_data.h"
#include "game/ships/player_ship.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {

namespace {

constexpr const char* kDiscFolder = "data/text/datadiscs/";
constexpr const char* kTextFolder = "data/text/";
constexpr int32_t kDiscRowStep = 17;

// Where the disc's file is: the disc folder first, then the text folder; "" when it is in neither. A disc's name
// comes from a script or a save, so it is resolved inside the data folder: no name reaches a file outside it.
std::string discPath(const std::string& disc) {
    for (const char* folder : {kDiscFolder, kTextFolder})
        if (const auto file = dataFilePath(folder + disc)) return *file;
    return "";
}

// The disc's name as listed: its file name without folder and extension, upper-cased.
std::string discName(const std::string& disc) {
    return platform::upper(platform::stripExtension(platform::stripFolder(disc)));
}

// The discs as last listed and whether each one's file was found: the folders are searched again only when the
// list changes, not every frame.
struct ListedDiscs {
    platform::TextList discs;
    std::vector<bool> found;
};

const ListedDiscs& listedDiscs(const platform::TextList& discs) {
    static ListedDiscs listed;
    if (listed.discs != discs) {
        listed.discs = discs;
        listed.found.clear();
        for (const std::string& disc : discs) listed.found.push_back(!discPath(disc).empty());
    }
    return listed;
}

TScrollBar makeDiscBar(int32_t y, int32_t h) { return pageScrollBar(266, y, 17, h, 6, y, 257, h); }

// Asks whether to expunge disc i; on yes it leaves the ship's storage.
void expungeDisc(platform::TextList& discs, size_t i) {
    if (askQuestion("Do you want to expunge this data disc?", {"yes", "no"}, 1, 0) != "yes") return;
    const std::string name = discName(discs[i]);
    discs.erase(discs.begin() + static_cast<std::ptrdiff_t>(i));
    discListScrollBar->Pos = 0;
    postInformation(name + " HAS BEEN REMOVED FROM YOUR STORAGE DEVICE ::/", 1, 0);
}

// Reads the disc into discText and opens the reader; false when it cannot be found, which the player is told.
bool readDisc(const std::string& disc) {
    const std::string path = discPath(disc);
    if (path.empty()) {
        askQuestion("There was an error trying to find the datadisc: " + path + ". It may be corrupted or damaged.",
                    {"OK"}, 1, 0);
        return false;
    }
    playHudSound(-1);
    currentDiscPath = path;
    discText.clear();
    for (const std::string& line : platform::readAllLines(resolveDataFile(path)).value_or(platform::TextList{}))
        discText += line + " [br] ";
    activeScreen = kDiscReaderPage;
    return true;
}

// One drawing of the list page. True when it stopped to ask the player something (whether to expunge a disc, or
// that a disc cannot be found): the question leaves the screen cleared, and the page is to be drawn again.
bool drawDiscList() {
    const int32_t top = drawMediumPanel();
    if (subPageCloseClicked(top)) activeScreen = kPersonalPage;

    platform::setColor(100, 100, 100);
    drawTextBox(10, top + 30, 200, 12, "DATA DISC FILENAME", 0, 0, 0, 1);
    drawTextBox(212, top + 30, 44, 12, "READ", 0, 0, 0, 1);

    auto& discs = yourShip->record.ownedDataDiscs;
    setupDiscScrollBars();
    TScrollBar& bar = *discListScrollBar;
    bar.autoRange(static_cast<int32_t>(discs.size()) * kDiscRowStep, kDiscRowStep, 17);
    bar.beginViewP();
    const ListedDiscs& listed = listedDiscs(discs);
    int32_t y = top + 46;
    bool asked = false;
    for (size_t i = 0; i < discs.size() && !asked; ++i) {
        const std::string disc = discs[i];
        const int32_t r = y - bar.Pos;
        const int32_t shade = listed.found[i] ? 120 : 100;
        platform::setColor(shade, shade, shade);
        drawTextBox(10, r, 200, 16, "::/" + discName(disc), 0, 0, -1, 1);

        platform::setColor(255, 0, 0);
        if (pageButton(212, r, 16, 16, "X")) {
            expungeDisc(discs, i);
            asked = true;
        } else {
            platform::setColor(120, 120, 120);
            if (pageButton(229, r, 34, 16, "READ")) asked = !readDisc(disc);
        }
        y += kDiscRowStep;
    }
    bar.endViewP();
    if (!asked) bar.Render();
    return asked;
}

}  // namespace

void setupDiscScrollBars() {
    const int32_t half = platform::graphicsHeight() / 2;
    if (!discReaderScrollBar) discReaderScrollBar = makeDiscBar(half - 147, 311);
    if (!discListScrollBar) discListScrollBar = makeDiscBar(half - 131, 298);
}

void drawDiscListScreen() {
    if (activeScreen != kDiscListPage || !yourShip) return;
    // The question took its click, so the page drawn again asks none: the frame shows the list whole.
    while (drawDiscList()) {
    }
}

void drawDiscReaderScreen() {
    if (activeScreen != kDiscReaderPage) return;
    const int32_t top = drawMediumPanel();
    if (subPageCloseClicked(top)) activeScreen = kPersonalPage;

    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    setupDiscScrollBars();
    TScrollBar& bar = *discReaderScrollBar;
    bar.beginViewP();
    const int32_t scroll = bar.Pos;
    platform::setColor(255, 255, 255);
    const int32_t height = drawWrappedText(discText, 10, top + 52 - scroll, 250, 1);
    drawShadowText(platform::upper("datadisc::/" + discName(currentDiscPath) + "//"), 10,
                   static_cast<float>(top + 36 - scroll));
    bar.autoRange((height + 12) * 8, 8, 17);
    bar.endViewP();
    bar.Render();
}

}  // namespace game
