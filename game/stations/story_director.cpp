// The story director's start, its plot script, its per-frame work (the plot, the mission triggers, called
// police, the midnight events, the calendar), its story people and items, the mission answer and the current
// news article.
#include "game/stations/story_director.h"

#include <algorithm>
#include <cmath>

#include "game/ui_kit/notifications.h"
#include "game/ui_kit/timed_texts.h"
#include "game/base/diagnostics.h"
#include "game/base/session.h"
#include "game/base/resources.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/upgrades.h"
#include "game/base/goods_table.h"
#include "game/stations/interior_figures.h"
#include "game/stations/mission_engine.h"
#include "game/stations/mission_triggers.h"
#include "game/stations/missions.h"
#include "game/universe/news.h"
#include "game/ships/person.h"
#include "game/stations/special_prices.h"
#include "game/ships/station.h"
#include "game/ships/station_lookup.h"
#include "game/universe/asteroid_belt.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// Runs the story from frame to frame. initalise sets the calendar and prices and starts the plot
// script in its own mission engine; update then calls into that script, checks the mission
// triggers, sends called police, handles the end-of-day events and finally moves the galactic
// clock. Plot state also lies outside the engine, in storyVars, so a restart has to clear that as
// well as rebuild the engine.
constexpr int32_t kPoliceArriveAfterMs = 4000;  // police called to the player's system are sent this much later
constexpr int32_t kPlotStateVars = 101;          // story variables 0 to 100 hold the plot's state
const char* const kPlotScript = "data/missions/plot/overlord/overlord.ovl";
const char* const kPlotNews = "data/text/news/plot";
const char* const kGenericNews = "data/text/news/generic";

}  // namespace

void overlord1::initalise() {
    galacticTime->setDate(6, 5, 2960);
    galacticTime->setTime(12, 45, 5);
    readNews.clear();
    specialPrice::setupSpecialPrices();
    // Comes last, so that the script's first run finds the clock, news and prices already set.
    startPlotMission();
}

void overlord1::startPlotMission() {
    debugLog("&&&&&&&&&&&&&&&&&&&&&& starting plot mission script file...");
    plotMission = std::make_shared<LUAMission>();
    plotMission->se = createMissionEngine();
    plotMission->filename = kPlotScript;
    runScriptFileIn(*plotMission->se, kPlotScript, "Plot Mission Error: ");
}

void overlord1::updatePlotMissionScript() {
    // The plot stands still while a load is pending, and before startPlotMission has made an
    // engine.
    if (!pendingLoadFile.empty() || !plotMission || !plotMission->se) return;
    plotMission->se->BeginLUAFunctionCall();
    plotMission->se->CallFunction("update", 0);
}

void overlord1::resetPlotMission() {
    debugLog("&&&&&&&&&&&&&&&&&&&&&& resetting plot mission...");
    // Clears 101 entries, 0 to 100; any story variables from 101 up keep their values.
    std::fill_n(storyVars.begin(), kPlotStateVars, 0);
    missionAnswer = "none";
    if (yourShip) yourShip->lastPersonYouSpokeTosName.clear();
    missionAddPeople.clear();
}

void overlord1::restartPlotMissionScript() {
    // The state is cleared before the new script runs: cleared afterwards, whatever the script
    // stored there while starting would be lost.
    plotMission.reset();
    resetPlotMission();
    startPlotMission();
}

void overlord1::update() {
    updatePlotMissionScript();
    updateMissionTriggers();
    // 0 means no call is waiting. A call is kept while the player is docked, so one older than
    // 4000 ms is answered on the first update after undocking. wrapSub keeps the difference right
    // when the millisecond clock wraps.
    if (policeCalledAt != 0 && yourShip && yourShip->docked == 0 &&
        platform::wrapSub(platform::millisecs(), policeCalledAt) > kPoliceArriveAfterMs) {
        sendPoliceAfterPlayer(-1);
        policeCalledAt = 0;
    }
    if (galacticTime->getTime(0) == "23:59") {
        // The clock can read 23:59 over many updates; dayRollOver lets the events run on the first
        // one only and is rearmed once that minute has passed.
        if (dayRollOver == 0) {
            if (galacticTime->GetDate().find("2 MAR") != std::string::npos && you) ++you->age;
            debugLog("IT'S 12:00 MIDNIGHT!");
            if (releaseDatedNews(kPlotNews) == 0) releaseRandomNews(kGenericNews);
            releaseNewUpgradeBaby();
            dayRollOver = 1;
        }
    } else {
        dayRollOver = 0;
    }
    galacticTime->updateGalacticTime();
}

void overlord1::releaseNewUpgradeBaby() {
    if (!yourShip) return;
    const int32_t experience = yourShip->getExperience();
    const auto docked = yourShip->docked != 0 ? yourShip->getNearestStation() : nullptr;
    std::vector<std::shared_ptr<upgrade>> released;
    for (const auto& definition : upgradeList) {
        // Integer division: an upgrade costing 5000 needs experience above 100, so 101 is the
        // first value to release it. Setting avail below keeps it from being released again.
        if (definition->avail != 0 || definition->everAvailable == 0 || experience <= definition->cost / 50) continue;
        definition->avail = 1;
        definition->newValue = 2;
        if (docked) docked->upgradesAvailableToBuy.add(definition);
        released.push_back(definition);
    }
    if (released.size() == 1)
        postInformation("A new upgrade has become available. Please visit a station to see more information about " +
                            platform::upper(released.front()->name) + ".",
                        0, 0);
    else if (released.size() > 1)
        postInformation(
            "Some new upgrade have become available. Please visit a station to see more information about them.", 0,
            0);
}

void overlord1::addRoidProtocol(int32_t x, int32_t y, const std::string& item, int32_t amount) {
    missionAddRoids.push_back({x, y, item, amount});
}

void overlord1::removeAddRoidProtocol(int32_t x, int32_t y) {
    // Matches on position alone and removes the first entry found; addRoidProtocol does not check
    // for duplicates, so a second entry at the same place would remain.
    const auto found = std::find_if(missionAddRoids.begin(), missionAddRoids.end(),
                                    [&](const addRoidProtocol1& r) { return r.x == x && r.y == y; });
    if (found != missionAddRoids.end()) missionAddRoids.erase(found);
}

}  // namespace game
