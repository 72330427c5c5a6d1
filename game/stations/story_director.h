// The story director (`overlord`) and the story variables. It sets and advances the galactic calendar, keeps the
// current news article and sends the police that were called; its plot, the daily news releases, the economy and
// special prices are not built yet.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/galactic_time.h"

namespace game {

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
    // Once at start-up: the calendar reads 6 MAY 2960, 12:45:05.
    void initalise() {
        galacticTime->setDate(6, 5, 2960);
        galacticTime->setTime(12, 45, 5);
    }
    // The per-frame work of the director: the calendar advances, and police called to the player's system more
    // than 4000 ms ago are sent after the undocked player.
    void update();
    // Puts the story's people due at the station into its crowd. Not built yet: no story person is placed.
    void checkAndCreateAddPersons(const std::shared_ptr<game::station>& /*at*/) {}
    // The developer panel (left Shift in debug mode).
    void drawPeopleAvailable() {}
    // Prices and stock of every system; not generated yet.
    void generateEconomy() {}
    // Makes the article the current news, the only one the list keeps. Announced, the ticker tells of its
    // headline; the player-information button flashes either way.
    void addSomeNews(const std::shared_ptr<newsArticle>& story, int32_t announce);
    // The goods whose stock ran low at the system's stations; the economy is not built yet, so there is no list.
    std::optional<std::vector<std::string>> compileDepletedStockAtStation(const std::shared_ptr<system>& /*at*/,
                                                                          int32_t /*low*/, int32_t /*high*/) {
        return std::nullopt;
    }

    // Story people to place at stations; no protocol fills it yet.
    std::vector<addPersonProtocol1> missionAddPeople;
    // The file names of the generic articles released so far, and the current article (at most one).
    std::vector<std::string> readNews;
    std::vector<std::shared_ptr<newsArticle>> news;
};

inline std::shared_ptr<overlord1> overlord = std::make_shared<overlord1>();

inline std::array<int32_t, 200> storyVars{};
// The story variable that holds the plot stage.
inline constexpr int32_t kStoryStage = 100;

// Releases an article of the news folder that fits the date; no news is released yet.
inline void releaseRandomNews(const std::string& /*folder*/) {}

}  // namespace game
