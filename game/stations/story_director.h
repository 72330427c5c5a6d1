// The story director (`overlord`) and the story variables. It sets and advances the galactic calendar, keeps the
// current news article, sends the police that were called and owns the economy's operations (economy.cpp); its
// plot and the daily news releases are not built yet.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/galactic_time.h"

namespace game {

class bestBuy;
class newsArticle;
class station;
class system;

// A story person to place at a station.
class addPersonProtocol1 {
public:
    std::string name;
    std::shared_ptr<game::station> station;  // when known
    std::string statName;  // the station's name
    std::string script;    // the dialogue script the person talks with
    std::string preImage;  // a character image file, or ""
};

class overlord1 {
public:
    // Once at start-up: the calendar reads 6 MAY 2960, 12:45:05, and the special prices are set up.
    void initalise();
    // The per-frame work of the director: the calendar advances, and police called to the player's system more
    // than 4000 ms ago are sent after the undocked player.
    void update();
    // The story's people (story_people.cpp). Puts the names of the records due at the station (by name, any
    // case) at the front of its population, so its interior shows them with their scripts and pictures.
    void checkAndCreateAddPersons(const std::shared_ptr<game::station>& at);
    // A record for a new name (any case) at the station (none: placed nowhere) talking with the script; the
    // picture is kept only when a file exists at its path.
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
    std::string missionAnswer = "none";
    // The developer panel (left Shift in debug mode).
    void drawPeopleAvailable() {}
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
    // The names of the goods whose stock in the system lies strictly between low and high, in good order;
    // nothing for a null system. Cargo carriers pick a cargo the system is short of from it.
    std::optional<std::vector<std::string>> compileDepletedStockAtStation(const std::shared_ptr<system>& at,
                                                                          int32_t low, int32_t high);
    // Every other system with stations among the current ships whose distance to `from`, truncated, is below
    // `range`.
    std::vector<std::shared_ptr<system>> compileListOfNearbySystems(const std::shared_ptr<system>& from,
                                                                    int32_t range);
    // Each good's stock summed over every system.
    std::array<int32_t, 32> compileTotalGalacticStockList() const;
    // Fills bestBuys with each good's best buy, largest profit first.
    void compileBestBuyList();
    // The best buy at the fraction `x` of bestBuys: 0.0 the best, 1.0 the worst; null while the list is empty.
    std::shared_ptr<bestBuy> getBestBuy(float x) const;
    // Makes the article the current news, the only one the list keeps. Announced, the ticker tells of its
    // headline; the player-information button flashes either way.
    void addSomeNews(const std::shared_ptr<newsArticle>& story, int32_t announce);

    // Story people to place at stations.
    std::vector<addPersonProtocol1> missionAddPeople;
    // The file names of the generic articles released so far, and the current article (at most one).
    std::vector<std::string> readNews;
    std::vector<std::shared_ptr<newsArticle>> news;
    // The best buy of each good, best profit first (compileBestBuyList).
    std::vector<std::shared_ptr<bestBuy>> bestBuys;
};

inline std::shared_ptr<overlord1> overlord = std::make_shared<overlord1>();

inline std::array<int32_t, 200> storyVars{};
// The story variable that holds the plot stage.
inline constexpr int32_t kStoryStage = 100;

// Releases an article of the news folder that fits the date; no news is released yet.
inline void releaseRandomNews(const std::string& /*folder*/) {}

}  // namespace game
