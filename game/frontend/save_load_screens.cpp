// The save and load pages, their list of save files and the save dialog.
#include "game/frontend/save_load_screens.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "game/ui_kit/dialogs.h"
#include "game/frontend/pages.h"
#include "game/ui_kit/timed_texts.h"
#include "game/ui_kit/widgets.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/graphics_mode.h"
#include "game/base/hud_sounds.h"
#include "game/base/input_sampling.h"
#include "game/base/session.h"
#include "game/base/music.h"
#include "game/base/resources.h"
#include "game/base/save_game_file.h"
#include "game/base/saved_game_values.h"
#include "game/stations/save_game_reading.h"
#include "game/stations/save_game_writing.h"
#include "game/base/screen_shake.h"
#include "game/base/screenshot.h"
#include "game/ships/ship_lists.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/ship_kinds.h"
#include "game/base/pick_random_file.h"
#include "game/ships/station.h"
#include "game/stations/station_interior.h"
#include "game/ships/station_lookup.h"
#include "game/universe/star_system.h"
#include "game/universe/universe.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {

namespace {

// The characters a typed save name loses: they would make paths, or clash with the game's text fields.
constexpr std::string_view kCharactersNotInSaveNames = "/\\!\xA3$%\"^&*()-=_+`\xAC{}[]'#@~;:<>,.?|";

// Pixels from one save to the next. The rows' positions, the height of their boxes and buttons,
// and the scroll range all depend on it.
constexpr int32_t kRowHeight = 17;

// The name of the system of the station called `stationName`; "" when there is none.
std::string systemOfStation(const std::string& stationName) {
    // The station refers to its system weakly, so lock() can give null even when the station is
    // found. Both cases end as an empty name.
    const auto st = findStationInShipLists(stationName);
    const auto s = st ? st->sys.lock() : nullptr;
    return s ? s->name : "";
}

// The file name without folder and extension, upper-cased.
std::string shownSaveName(const saveGameFile& entry) {
    // The folder goes first, then the extension: "save/save_001.2961" is shown as "SAVE_001".
    return platform::upper(platform::stripExtension(platform::stripFolder(entry.fileName)));
}

// A file of the invalid list that no version of the game can read; saves of other versions are kept.
bool isDamaged(const std::shared_ptr<saveGameFile>& entry) { return !entry->otherVersion; }

// Deletes the damaged files of the invalid list (a link itself, never what it points to) and forgets them. The
// page's own question ("DO YOU WANT TO DELETE THEM?") is what the DELETE button answers, so it asks nothing more.
void deleteDamagedFiles() {
    // Walks a copy of the list, because entries are removed from the list itself on the way. Saves
    // of other versions stay in it, and the load page's question disappears once no damaged entry
    // is left.
    for (const auto& entry : invalidSaveList.snapshot()) {
        if (!isDamaged(entry)) continue;
        platform::deleteFile(entry->fileName);
        invalidSaveList.remove(entry);
    }
}

// Replaces the page's last picture with an empty frame, so that the list is not left on screen
// while a save is written or a name is asked for.
void presentClearedFrame() {
    platform::cls();
    platform::flip(-1);
}

}  // namespace

// Fills the entry from fileName, which must be set first. On failure the shown fields keep their
// defaults and only otherVersion is set, which decides whether deleteDamagedFiles spares the file.
bool saveGameFile::init() {
    const auto stream = platform::Stream::open(fileName, platform::OpenMode::Read);
    SaveGameHeader h;
    if (!stream || !readSaveGameHeader(*stream, h)) {
        // The failed header read has moved the stream, so it goes back to the start before the
        // version is tested.
        otherVersion = stream && stream->seek(0) && isOtherVersionSave(*stream);
        return false;
    }
    money = h.money;
    // One header text holds both values, kind first: "Freighter,1200" gives shipName2 "Freighter"
    // and xp 1200.
    shipName2 = getStringField(h.kindAndExperience, ",", 0);
    xp = platform::textToInt(getStringField(h.kindAndExperience, ",", 1));
    date = h.date;
    time = h.time;
    real_date = platform::replace(h.realDate, ",", "/");
    real_time = h.realTime;
    // Sorting by date uses this number, since the date and time texts above would not sort in
    // order of time.
    julian = platform::fileTime(fileName);
    plotPoint = h.plotPoint;
    dockedAt = h.dockedAt;
    // `name` takes the ship's own name and `shipName` its kind. The details box shows `name`
    // together with shipName2.
    name = h.shipName;
    shipName = h.shipKind;
    fuel = h.fuel;
    shield = h.shield;
    hull = h.hull;
    // Looked up among the stations in the ship lists now, not read from the save, so it stays
    // empty when no station there has this name.
    sys_docked = systemOfStation(dockedAt);

    // The header holds no captain's name; the player section a little further on does. Only the way there is
    // read, never the rest of the file.
    if (universe && stream->seek(0) && !readSaveGameCaptain(*stream, universe->systems.size(), cap)) cap.clear();
    return true;
}

// Lower case, because compare() matches the mode letter for letter.
void saveGameFile::setSortMode(const std::string& mode) { sortMode = platform::lower(mode); }

int32_t saveGameFile::compare(const saveGameFile& other) const {
    // The sign is turned round so that sorting on "below zero" puts the larger value first: money
    // 900 against 500 gives -1, so 900 comes before 500.
    const auto order = [](const auto& mine, const auto& theirs) { return theirs > mine ? 1 : theirs < mine ? -1 : 0; };
    if (sortMode == "xp") return order(xp, other.xp);
    if (sortMode == "filename") return order(fileName, other.fileName);
    if (sortMode == "money") return order(money, other.money);
    if (sortMode == "real_date") return order(julian, other.julian);
    return 0;
}

// Builds both lists anew, in the order the folder gives; SaveListPage sorts the valid ones when it
// opens. Folders are passed over before init() tries to open them.
void listSaveGameFiles() {
    saveGameList.clear();
    invalidSaveList.clear();
    for (const std::string& fileName : platform::listFolder(kSaveGameFolder)) {
        if (platform::isAtomicWriteLeftover(fileName)) continue;  // a save being written, or one never finished
        auto entry = std::make_shared<saveGameFile>();
        entry->fileName = kSaveGameFolder + fileName;
        if (platform::fileType(entry->fileName) != platform::FileType::File) continue;
        (entry->init() ? saveGameList : invalidSaveList).add(entry);
    }
}

void sortSaveGameList(const std::string& mode, bool reversed) {
    // Sorts a copy and refills the list with the same shared entries, so a selected entry stays
    // the same object. Each entry needs the mode because compare() uses the mode of the entry it
    // is called on.
    auto entries = saveGameList.snapshot();
    for (const auto& entry : entries) entry->setSortMode(mode);
    // Stable, so equal values keep their earlier order: sorting by money after the opening sort by
    // date leaves saves with the same money newest first. An unknown mode makes all entries equal
    // and changes nothing.
    std::stable_sort(entries.begin(), entries.end(), [reversed](const auto& a, const auto& b) {
        return reversed ? a->compare(*b) > 0 : a->compare(*b) < 0;
    });
    saveGameList.clear();
    for (const auto& entry : entries) saveGameList.add(entry);
}

// Keeps existing bars, and with them their positions, unless a rebuild is asked for. At a screen
// height of 600, middle is 300 and a bar reaches from y 170 to 492.
void setupSaveListScrollBars() {
    const int32_t middle = platform::graphicsHeight() / 2;
    for (auto* bar : {&saveListScrollBar, &loadListScrollBar}) {
        if (*bar && scrollBarsNeedRebuild == 0) continue;
        *bar = std::make_shared<TScrollBar>();
        (*bar)->SetShape(614, middle - 130, 17, 322);
        (*bar)->setDownColour(120, 255, 120);
        (*bar)->setViewP(0, middle - 131, 612, 325);
    }
    // Cleared only after the loop, so that one request rebuilds both bars.
    scrollBarsNeedRebuild = 0;
}

namespace {

// The page whose list was built for its opening; 0 once that page has ended. A page opened by its number alone
// (a station's buttons only set `activeScreen`) has none yet and builds it when it first runs.
int32_t listedForPage = kNoPage;

// Lists the folder for the page and opens it with its scroll bar at the top.
void openSaveListPage(int32_t page) {
    listSaveGameFiles();
    activeScreen = page;
    // Must come before the position is reset below, since neither bar exists until the first call.
    setupSaveListScrollBars();
    (page == kSavePage ? saveListScrollBar : loadListScrollBar)->Pos = 0;
    listedForPage = page;
}

}  // namespace

// Opening comes first because saveScreenMenu returns at once unless the save page is active. The
// call then runs the whole page and comes back when it has ended.
void listSaveGamesForSave() {
    openSaveListPage(kSavePage);
    saveScreenMenu("");
}

void listSaveGamesForLoad() { openSaveListPage(kLoadPage); }

void drawSaveListPage(int32_t page) {
    if (activeScreen != page) return;
    // A page opened through openSaveListPage is already noted here and is not listed twice. One
    // opened by its number alone is not, so its folder is read now.
    if (listedForPage != page) openSaveListPage(page);
    if (page == kSavePage) saveScreenMenu("");
    else loadScreenMenu("");
}

// Spaces, letters and digits stay: "my-save/1" becomes "mysave1". A name made only of barred
// characters comes out empty, which saveGameDialog answers with a numbered name.
std::string cleanSaveName(const std::string& typed) {
    std::string name;
    for (const char c : typed)
        if (kCharactersNotInSaveNames.find(c) == std::string_view::npos) name.push_back(c);
    return name;
}

// Counts from 1 on each call, so a gap is filled first: with 001 and 003 present the result is
// 002. Numbers have at least three digits: 7 becomes "007", while 1000 stays as it is.
std::string firstFreeSaveName() {
    for (int32_t n = 1;; ++n) {
        std::string number = platform::intToText(n);
        if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
        const std::string name = "save_" + number + kSaveGameExtension;
        if (!platform::fileExists(kSaveGameFolder + name)) return name;
    }
}

int32_t saveGameDialog() {
    platform::createFolder(kSaveGameFolder);
    const std::string answer = askForText("Specify a save file name", {"ok", "cancel"}, "", 20, 1);
    if (answer == "cancel") return 0;
    std::string name = cleanSaveName(answer);
    // Compares the cleaned name, the one that will be written, with the files present. An empty
    // name skips the question, because firstFreeSaveName picks a file that does not exist.
    if (!name.empty() && platform::fileExists(kSaveGameFolder + name + kSaveGameExtension) &&
        askQuestion("This file already exists. Do you want to overwrite it?", {"yes", "no"}, 1, 0) != "yes")
        return 0;
    name = name.empty() ? firstFreeSaveName() : name + kSaveGameExtension;
    std::string why;
    if (writeSaveGame(kSaveGameFolder + name, &why))
        postInformation("Game saved as '" + name + "'", 1, 0);
    else
        postInformation("The game could not be saved as '" + name + "': " + why, 1, 0);
    return 0;
}

// Closes the page whether or not the file can be loaded. In useRow, fileName belongs to an entry
// that the snapshot walked by drawRows keeps alive, so it outlasts the clearing of the list.
void requestLoad(const std::string& fileName) {
    activeScreen = kNoPage;
    saveGameList.clear();
    // The file is read whole and checked now, so that one the game cannot load is refused while the game that
    // opened the page (a station visit, the title menu) goes on as it was.
    std::string error;
    auto save = readCheckedSaveGame(fileName, error);
    if (!save) {
        reportRefusedLoad(fileName, error);
        return;
    }
    // Nothing of the pending load is set until the check has passed, so a refused file leaves no
    // half-made request. The checked content is handed over together with its file name.
    checkedPendingLoad = std::move(save);
    // Uses up the permission that useRow looks at, so the next load asks again unless it is set
    // anew.
    loadWithoutAsking = 0;
    pendingLoadFile = fileName;
    loadQueued = 1;
    autosaved = 0;  // a station visit ends for the load
    screenFadeAlpha = 1;
    gameMusic::startMusicFromFile(pickRandomFile("data/sounds/music/background"), 2.0f,
                                 "fade up and play then fade out and random", 100);
}

// Expects saveGameList to be filled already. Flushing the keys keeps an Escape pressed earlier
// from closing the page in its first frame.
SaveListPage::SaveListPage(Mode mode) : mode_(mode) {
    platform::flushKeys();
    setupSaveListScrollBars();
    sortSaveGameList("real_date", false);
    const int32_t count = static_cast<int32_t>(saveGameList.size());
    auto& bar = mode_ == Mode::Save ? *saveListScrollBar : *loadListScrollBar;
    // One row less than the list holds: 30 saves give 29 * 17 = 493.
    bar.autoRange((count - 1) * kRowHeight, mode_ == Mode::Save ? 17 : 15, kRowHeight);
}

// Ends the page without leaving step(): the frame runs to its end, and the tests of ended_ there
// keep the remaining buttons and the list from acting.
void SaveListPage::closeList() {
    saveGameList.clear();
    activeScreen = kNoPage;
    ended_ = true;
}

// After a deletion the save page ends, while the load page stays open with the shorter list. A
// refused question leaves both open.
bool SaveListPage::deleteRow(const std::shared_ptr<saveGameFile>& entry) {
    const std::string quoted = mode_ == Mode::Save ? "'" + entry->fileName + "'" : entry->fileName;
    const std::string question = "Are you sure you want to delete this save game? [br] [br] " + quoted +
                                 " will be deleted. [br] [br] You won't be able to get it back.";
    if (askQuestion(question, {"yes", "no"}, 1, 0) != "yes") return false;
    platform::deleteFile(entry->fileName);
    saveGameList.remove(entry);
    // The selection holds its entry by itself, so without this the details of the deleted file
    // would stay on screen.
    if (selected_ == entry) selected_.reset();
    return mode_ == Mode::Save;
}

bool SaveListPage::useRow(const std::shared_ptr<saveGameFile>& entry) {
    if (mode_ == Mode::Save) {
        if (askQuestion("Are you sure you'd like to overwrite this game?", {"yes", "no"}, 1, 0) != "yes") return false;
        // A copy of the name, taken before the page and its list are closed, for the writing and
        // the message below.
        const std::string fileName = entry->fileName;
        closeList();
        presentClearedFrame();
        std::string why;
        const bool written = writeSaveGame(fileName, &why);
        playHudSound(-1);
        // An important message empties the ticker before it shows.
        postInformation(written ? "Game saved over '" + fileName + "'"
                                : "The game could not be saved over '" + fileName + "': " + why,
                        1, 0);
        return true;
    }
    // Asks only when there is a current game to lose, that is when a ship exists, and
    // loadWithoutAsking is not set.
    if (yourShip && loadWithoutAsking == 0 &&
        askQuestion("Are you sure you'd like to load this game? [br] [br] You'll lose your current game.",
                    {"yes", "no"}, 1, 0) != "yes")
        return false;
    // The page ends even when the file is refused, since requestLoad has already closed the screen
    // and emptied the list.
    requestLoad(entry->fileName);
    ended_ = true;
    return true;
}

void SaveListPage::drawRows(int32_t headerY) {
    const bool saving = mode_ == Mode::Save;
    TScrollBar& bar = saving ? *saveListScrollBar : *loadListScrollBar;
    // Rows appear about one a frame: the value goes 0.98, 1.96, 2.94, which lets through 1, 2 and
    // 3 rows, up to the length of the list.
    rowsShown_ = std::min(rowsShown_ + 0.98f, static_cast<float>(saveGameList.size()));
    bar.beginViewP();
    int32_t index = 0;
    for (const auto& entry : saveGameList.snapshot()) {
        if (static_cast<float>(index) >= rowsShown_) break;
        const int32_t y = headerY + 20 + index * kRowHeight - bar.Pos;
        // Counted before a row can be skipped, so that rows out of sight still take up their
        // place.
        ++index;
        if (!saving) {
            // Each row of the load page fades in over 34 frames of 0.03. This comes before the
            // test for visibility, so rows out of sight fade in as well.
            entry->alpha = std::min(entry->alpha + 0.03f, 1.0f);
            if (y < 153 || y > platform::graphicsHeight() / 2 + 191) continue;
        }
        platform::setBlend(platform::kAlphaBlend);
        platform::setAlpha(saving ? 1.0f : entry->alpha);
        platform::setColor(60, 60, 60);
        drawTextBox(15, y, 278, kRowHeight, shownSaveName(*entry), 0, 0, -1, 0);
        drawTextBox(295, y, 84, kRowHeight, formatMoney(entry->money), 0, 0, saving ? 0 : -1, 0);
        const bool showJulian = debugMode != 0 && platform::keyDown(platform::key::kLeftShift);
        drawTextBox(381, y, 140, kRowHeight,
                    showJulian ? platform::intToText(entry->julian)
                               : platform::upper(entry->real_date + " / " + entry->real_time),
                    0, 0, -1, 0);

        platform::setColor(200, 40, 40);
        // The button's result serves here as "the mouse is over it"; the click is asked for
        // separately below.
        const bool overDelete = qButton(523, y, 17, kRowHeight, "x", 1, 0, 0, 0) != 0;
        platform::setColor(120, 120, 120);
        const bool overUse = qButton(542, y, 68, kRowHeight, saving ? "SAVE AS" : "LOAD", 1, 0, 0, 0) != 0;
        // Hovering is enough to select. The selection stays when the mouse moves away, until
        // another row's "?" is touched or the entry is deleted.
        if (qButton(3, y, 10, kRowHeight, "?", 1, 0, 0, 0) != 0) selected_ = entry;
        if (overDelete || overUse) {
            platform::setColor(255, 255, 255);
            platform::setAlpha(0.3f);
            // Covers the three text columns, from x 15 to 521, where the date column (381 + 140)
            // ends.
            platform::drawRect(15, static_cast<float>(y), 506, kRowHeight);
            platform::setAlpha(1);
        }
        // takeClick comes last, so a click is asked for only while the mouse is over one of these
        // two buttons.
        if ((overDelete || overUse) && takeClick()) {
            // The view is closed before the action, because its questions put up their own
            // screens. The return then leaves the loop, since the action may have changed the
            // list.
            bar.endViewP();
            if (overDelete ? deleteRow(entry) : useRow(entry)) ended_ = true;
            return;
        }
    }
    bar.endViewP();
}

void SaveListPage::drawDetails(int32_t top) const {
    if (!selected_) return;
    const saveGameFile& e = *selected_;
    platform::setFont(smallFont);
    // 50 high, or as high as the five lines need in a font taller than 8 pixels, so the last stays inside.
    const auto height = static_cast<float>(std::max(50, 6 + 4 * 9 + platform::textHeight("A") + 4));
    platform::setColor(0, 0, 0);
    platform::drawRect(15, static_cast<float>(top), 574, height);
    platform::setColor(255, 255, 255);
    drawRectOutline(15, static_cast<float>(top), 574, height, 1);
    // The game date still has its commas and is converted here; init() has already done so for the
    // real date.
    const std::string lines[] = {
        "PLAYER: " + e.cap + " FLYING " + e.name + ", A " + e.shipName2,
        "GAME SAVED: " + platform::replace(e.date, ",", "/") + " / " + e.time,
        "DOCKED AT: " + e.dockedAt + " IN THE " + e.sys_docked + " SYSTEM",
        "SHIELDS: " + platform::intToText(e.shield) + "% / HULL: " + platform::intToText(e.hull) + "%",
        "PLOT: " + e.plotPoint,
    };
    for (size_t i = 0; i < std::size(lines); ++i)
        drawShadowText(platform::upper(lines[i]), 21, static_cast<float>(top + 6 + 9 * static_cast<int32_t>(i)));
    // A kind that is not found, or has no image, leaves only the text. The scale goes back to 1
    // for what is drawn next.
    if (const auto kind = findShipKindByName(e.shipName2); kind && kind->image) {
        platform::setScale(0.5f, 0.5f);
        platform::drawImage(kind->image, mode_ == Mode::Save ? 525.0f : 515.0f, 140.0f, 2);
        platform::setScale(1, 1);
    }
}

// Runs one whole frame: input, panel, buttons, list, details, cursor, flip. A button that ends the
// page does not return early, so the frame is still shown and the result comes at the end.
bool SaveListPage::step() {
    const bool saving = mode_ == Mode::Save;
    platform::endProgramIfAsked();
    platform::sampleInput();
    platform::cls();
    updateScreenShake(1);
    sampleClicks();

    const int32_t top = pageTop(bigPanelImage ? bigPanelImage->height() : 0);
    platform::setBlend(platform::kAlphaBlend);
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    platform::drawImage(bigPanelImage, 0, static_cast<float>(top));

    platform::setColor(120, 120, 120);
    if (pageButton(626, top + 7, 17, 17, "X")) closeList();

    platform::setColor(255, 255, 255);
    platform::setFont(bigFont);
    drawShadowText(saving ? "SAVE A GAME" : "LOAD A GAME", 15, static_cast<float>(top + 20));
    platform::setFont(smallFont);
    const int32_t line = top + 43;
    int32_t headerY = line + 34;
    if (saving) {
        drawShadowText("CHOOSE A PREVIOUS SAVE GAME OR SAVE A NEW GAME", 15, static_cast<float>(line));
        platform::setColor(120, 120, 120);
        // The page is closed and its picture cleared before the name is asked for. The dialog runs
        // to its end inside this frame, and the page then ends whether a save was written or not.
        if (!ended_ && pageButton(501, line - 21, 110, 17, "SAVE AS...")) {
            closeList();
            presentClearedFrame();
            saveGameDialog();
        }
    } else {
        drawShadowText("CHOOSE A FILE TO LOAD FROM. MOVE YOUR MOUSE OVER THE '?' TO SEE SOME INFORMATION", 15,
                       static_cast<float>(line));
        drawShadowText("ABOUT THE SAVED POSITION.", 15, static_cast<float>(line + 8));
        headerY = line + 35;
    }
    platform::setColor(120, 120, 120);
    if (!ended_ && pageButton(561, platform::graphicsHeight() / 2 + 196, 80, 17, "CANCEL")) {
        closeList();
        if (saving) presentClearedFrame();
    }

    if (!ended_) {
        platform::setColor(255, 255, 255);
        if (saveGameList.empty()) {
            drawShadowText("THERE ARE CURRENTLY NO SAVE GAMES", 15, static_cast<float>(headerY));
        } else {
            struct Header { int32_t x, w; const char* caption; const char* mode; };
            constexpr Header headers[] = {{15, 278, "SAVE FILE:", "filename"},
                                          {295, 84, "MONEY", "money"},
                                          {381, 140, "TIME / DATE:", "real_date"}};
            platform::setColor(90, 90, 90);
            // Headers sort largest first, except the file name on the load page, which runs
            // upwards: save_001 before save_002. Sorting comes before drawRows, so the new order
            // shows in the same frame.
            for (const Header& h : headers)
                if (pageButton(h.x, headerY, h.w, 17, h.caption))
                    sortSaveGameList(h.mode, !saving && std::string_view(h.mode) == "filename");
            drawRows(headerY);
        }
        (saving ? *saveListScrollBar : *loadListScrollBar).Render();
    }

    // Tested after the rows, since a click there may have ended the page. Saves of other versions
    // alone do not bring up the question.
    if (!ended_ && !saving && std::any_of(invalidSaveList.begin(), invalidSaveList.end(), isDamaged)) {
        platform::setColor(255, 120, 120);
        drawShadowText("THERE ARE INVALID SAVE FILES IN THE SAVE DIRECTORY", 15, 496);
        drawShadowText("DO YOU WANT TO DELETE THEM?", 15, 505);
        platform::setColor(200, 40, 40);
        if (pageButton(442, 496, 117, 17, "DELETE")) deleteDamagedFiles();
    }
    // Drawn after the rows, so it shows an entry selected in this same frame, and its box lies
    // over the instructions at the top.
    if (!ended_) drawDetails(line);

    if (platform::keyHit(platform::key::kF12) > 0) takeScreenshot(saving ? "screenshots/save" : "screenshots/load");
    // The cursor is drawn last, to lie above everything else on the page.
    drawCursor();
    platform::flip(-1);
    platform::sleepMillisecs(1);
    // Escape leaves activeScreen alone; the function that runs the page resets it after the loop.
    if (platform::keyHit(platform::key::kEscape) > 0) {
        saveGameList.clear();
        ended_ = true;
    }
    return ended_;
}

// With a path it writes at once, without list or question, and reports only a failure. Without one
// it holds the caller until the page has ended.
int32_t saveScreenMenu(const std::string& path) {
    if (activeScreen != kSavePage) return 0;
    if (!path.empty()) {
        if (std::string why; !writeSaveGame(path, &why))
            postInformation("The game could not be saved as '" + path + "': " + why, 1, 0);
        return 0;
    }
    SaveListPage page(SaveListPage::Mode::Save);
    while (!page.step()) {
    }
    activeScreen = kNoPage;
    // Forgets the listing, so that a page opened later by its number alone reads the folder again.
    listedForPage = kNoPage;
    return 0;
}

void loadScreenMenu(const std::string& path) {
    if (activeScreen != kLoadPage) return;
    SaveListPage page(SaveListPage::Mode::Load);
    // Cleared before the page runs, so both ways out of this function leave the next opening to
    // list the folder afresh.
    listedForPage = kNoPage;
    if (!path.empty()) {
        requestLoad(path);
        // A single frame, whose result does not matter: the request has already been queued or
        // refused.
        page.step();
        return;
    }
    while (!page.step()) {
    }
    // Still the load page only after Escape, since CANCEL, "X" and a load request have already
    // reset it. The test keeps a screen opened in the meantime from being closed.
    if (activeScreen == kLoadPage) activeScreen = kNoPage;
}

}  // namespace game
