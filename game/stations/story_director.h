// The story director (`overlord`) and the story variables. It runs the plot script, sets and advances the
// galactic calendar, releases a news article and the upgrades the player's experience has earned at each
// in-game midnight, keeps the current news article, places story people at stations and story items in
// asteroid belts, carries a conversation's answer to a mission, sends the police that were called and owns the
// economy's operations (economy.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/base/galactic_time.h"
#include "game/base/story_state.h"

namespace game {

class bestBuy;
class LUAMission;
class station;
class system;

class overlord1 {
public:
    // Once at start-up: the calendar reads 6 MAY 2960, 12:45:05, readNews is emptied, the special prices are
    // set up and the plot script starts.
    void initalise();
    // The per-frame work of the director: the plot script's update, the mission triggers, police called more
    // than 4000 ms ago sent after the undocked player, the midnight events once in the minute 23:59, then the
    // calendar advances.
    void update();

    // The plot script ("data/missions/plot/overlord/overlord.ovl"); a script that fails to run is reported on
    // standard output and the game goes on.
    void startPlotMission();
    // The plot script's "update", unless a save game waits to be loaded.
    void updatePlotMissionScript();
    // The story state back to its start: story variables 0 to 100, the mission answer, the last person spoken
    // to and the story people.
    void resetPlotMission();
    // Drops the plot script, resets the story and starts the script again (a loaded game).
    void restartPlotMissionScript();
    // Makes available every upgrade the player's experience now exceeds (cost / 50) and tells the ticker.
    void releaseNewUpgradeBaby();

    // The story's people (story_people.cpp; a station's crowd takes the records due there). A record for a new
    // name (any case) at the station (none: placed nowhere) talking with the script; the picture is kept only
    // when a file exists at its path.
    void addPersonProtocol(const std::string& name, const std::shared_ptr<game::station>& at,
                           const std::string& script, const std::string& image);
    // Removes the first record of that name and station name (any case).
    void removeAddPersonProtocol(const std::string& name, const std::string& stationName);
    // Moves the first record of that name to the station named (trimmed, without "[" and "]").
    void setPersonProtocolLocation(const std::string& name, const std::string& stationName);
    // The first record of that name talks with the script (lower-cased) from now on, and so does the figure of
    // that name in the interior while the player is docked; the _run form leaves the figures alone.
    void setPersonProtocolScript(const std::string& name, const std::string& script);
    void setPersonProtocolScript_run(const std::string& name, const std::string& script);

    // The answer a conversation gives to a mission: "none", "yes" or "no". Every new conversation clears it.
    void clearMissionAnswer() { missionAnswer = "none"; }
    // The answer lower-cased; cleared by the reading when `clear` is not 0.
    std::string getMissionAnswer(int32_t clear);
    void setMissionAnswer(int32_t yes) { missionAnswer = yes != 0 ? "yes" : "no"; }

    // Story items in asteroids: added and removed by exact position (a belt of the player's system places them
    // when it is generated near them).
    void addRoidProtocol(int32_t x, int32_t y, const std::string& item, int32_t amount);
    void removeAddRoidProtocol(int32_t x, int32_t y);

    // The developer panel (left Shift in debug mode): the story state and test buttons
    // (story_director_panel.cpp).
    void drawPeopleAvailable();
    // The economy (economy.cpp). generateEconomy gives every system with stations a stock and a price per good,
    // makes each good cheap in one system and dear in another (one trade route per good, replacing all routes)
    // and marks the imports and exports.
    void generateEconomy();
    // Marks every system's import (highest price against the base price) and export (lowest) good; the stock
    // stays as it is (a loaded game keeps its saved markets).
    void markImportsAndExports();
    // Marks the imports and exports, restocks the export good and empties the import good's stock.
    void buildImportExportList();
    // "goods" writes debugfiles/goods.csv, "routes" debugfiles/routes.csv; any other kind does nothing.
    void outputEconomy(const std::string& kind);
    // Every other system with stations whose distance to `from`, truncated, is below `range`, in galaxy order.
    std::vector<std::shared_ptr<system>> compileListOfNearbySystems(const std::shared_ptr<system>& from,
                                                                    int32_t range) const;
    // Each good's stock summed over every system.
    std::array<int32_t, 32> compileTotalGalacticStockList() const;
    // Fills bestBuys with each good's best buy, largest profit first.
    void compileBestBuyList();
    // The best buy at the fraction `x` of bestBuys: 0.0 the best, 1.0 the worst; null while the list is empty.
    std::shared_ptr<bestBuy> getBestBuy(float x) const;

    // 1 during the minute 23:59 once the midnight events ran.
    int32_t dayRollOver = 0;
    std::shared_ptr<LUAMission> plotMission;
    std::string missionAnswer = "none";
    float debugScrollValue = 0;  // the developer panel's scroll
    // The best buy of each good, best profit first (compileBestBuyList).
    std::vector<std::shared_ptr<bestBuy>> bestBuys;
};

inline std::shared_ptr<overlord1> overlord = std::make_shared<overlord1>();

// A story person's files as outside input (a save) gives them, held to what the scripts may set: the talk is a
// conversation keyword or a file inside the data folder, the picture "" or an existing file there (both then
// spelled as on disk). A value that is neither is dropped (""), with a line in the error log.
void checkStoryPersonFiles(addPersonProtocol1& person);

}  // namespace game
