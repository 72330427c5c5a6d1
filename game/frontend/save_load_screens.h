// The save page (`activeScreen` 12) and the load page (13): the save files of "save/" listed with what their
// headers say, sortable, deletable; the save page writes over a save or asks for a new name, the load page
// requests a load for the next frame. Each page is a step object driven frame by frame plus a thin loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/ui_kit/scroll_bar.h"
#include "platform/object_list.h"

namespace game {

// One save file as the pages show it, filled from the file's header.
class saveGameFile {
public:
    // Reads the header of fileName; false when the file is no save game of this version or its header is
    // damaged (otherVersion tells a save of another version from a damaged file). The captain's name comes from
    // the player section; the file is read no further.
    bool init();
    // Stores the lower-cased mode: "xp", "filename", "money" or "real_date".
    void setSortMode(const std::string& mode);
    // +1 when other's value of the sort mode is larger, -1 when smaller, 0 when equal or the mode is unknown.
    int32_t compare(const saveGameFile& other) const;

    std::string fileName;  // "save/" + name
    std::string date;      // "day,month,year"
    std::string time;
    std::string cap;
    int32_t money = 0;
    std::string real_time, real_date;  // real_date with "/" for ","
    int32_t gridx = 0, gridy = 0, up_count = 0;
    int32_t fuel = 0, shield = 0, hull = 0;
    std::string name, shipName, dockedAt, shipName2, sys_docked;
    int32_t xp = 0;
    std::string sortMode = "real_date";
    float alpha = 0;
    std::string plotPoint = "UNSTARTED";
    int64_t julian = 0;  // modification time in seconds
    bool otherVersion = false;  // an invalid entry that is a save of another version
};

// The entries shown, and the files whose version tag is wrong; both exist only while a page is open.
inline platform::ObjectList<saveGameFile> saveGameList, invalidSaveList;
inline std::shared_ptr<TScrollBar> saveListScrollBar, loadListScrollBar;
// Set by the options menu when the screen changes: the bars are made again.
inline int32_t scrollBarsNeedRebuild = 0;

// Fills the two lists from the save folder (files only).
void listSaveGameFiles();
// Every entry takes the sort mode; the list is sorted largest first, or smallest first with `reversed`.
void sortSaveGameList(const std::string& mode, bool reversed);

// Opens the save page and runs it.
void listSaveGamesForSave();
// Opens the load page; the page dispatcher then runs loadScreenMenu.
void listSaveGamesForLoad();
// The page dispatcher's entry for the save page (12) and the load page (13): nothing unless `activeScreen` holds
// `page`; a page opened by its number alone lists the save folder first, as the two openers above do.
void drawSaveListPage(int32_t page);
void setupSaveListScrollBars();

// The load page (`activeScreen` 13) with `name` preselected.
void loadScreenMenu(const std::string& name);
// The save page; with a path, writes that save at once. Nothing unless `activeScreen` is 12.
int32_t saveScreenMenu(const std::string& path);
// The load page; with a path, requests that load at once. Nothing unless `activeScreen` is 13.
void loadScreenMenu(const std::string& path);

// Asks for a save name and writes a new save.
int32_t saveGameDialog();
// The name without the characters a save name may not hold.
std::string cleanSaveName(const std::string& typed);
// "save_001.2961", "save_002.2961" ...: the first whose file does not exist in the save folder.
std::string firstFreeSaveName();

// Asks for the load of the file: the page closes, and the file is read whole and checked. A file the game can
// load is loaded at the next frame; any other is refused on the ticker and the game goes on as it was.
void requestLoad(const std::string& fileName);

// One page of the list, a frame at a time.
class SaveListPage {
public:
    enum class Mode { Save, Load };
    // The work before the loop: keys flushed, bars set up, list sorted newest first.
    explicit SaveListPage(Mode mode);
    // One frame; true once the page has ended.
    bool step();

private:
    void drawRows(int32_t headerY);
    void drawDetails(int32_t top) const;
    // The actions of a row's buttons; true when the page ends.
    bool deleteRow(const std::shared_ptr<saveGameFile>& entry);
    bool useRow(const std::shared_ptr<saveGameFile>& entry);
    void closeList();

    Mode mode_;
    float rowsShown_ = 0;
    std::shared_ptr<saveGameFile> selected_;
    bool ended_ = false;
};

}  // namespace game
