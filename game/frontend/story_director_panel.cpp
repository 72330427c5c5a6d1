// The story director's developer panel (left Shift in debug mode): the story state as a text overlay and a
// column of test buttons.
#include <functional>
#include <string>
#include <vector>

#include "game/ui_kit/widgets.h"
#include "game/base/draw_text.h"
#include "game/base/input_sampling.h"
#include "game/base/session.h"
#include "game/ships/player_ship.h"
#include "game/stations/mission_triggers.h"
#include "game/stations/missions.h"
#include "game/universe/news.h"
#include "game/ships/person.h"
#include "game/stations/story_director.h"
#include "game/stations/trade_routes.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/text.h"

namespace game {

namespace {

// The line step also scales the mouse wheel, so changing it keeps scrolling at three lines per
// wheel step.
constexpr int32_t kLineStep = 12, kButtonX = 560, kButtonWidth = 180, kButtonHeight = 16;

std::string number(int64_t value) { return platform::intToText(value); }

// The story state, a line each.
std::vector<std::string> storyStateLines(const overlord1& director) {
    std::vector<std::string> lines = {
        "MISSION ANSWER: " + director.missionAnswer,
        "STORYVAR[100]= " + number(storyVars[100]) + " - Main plot flag",
        "STORYVAR[60]= " + number(storyVars[60]) + " - Walker base password guy",
        "STORYVAR[20]= " + number(storyVars[20]) + " - the named asteroid field is activated at 1",
        "LAST PERSON SPOKEN TO: " + (yourShip ? yourShip->lastPersonYouSpokeTosName : std::string()),
        "PEOPLE AVAILABLE ON STATIONS:"};
    // Both loops below append one indented line per entry, so an empty list shows just its
    // heading.
    for (const auto& person : missionAddPeople)
        lines.push_back("   " + person.name + " at " + person.statName + " - " + person.script);
    lines.push_back("ACTIVE MISSIONS:");
    for (const auto& mission : playerMissions) lines.push_back("   " + mission->filename + " - " + mission->small);
    // The completed and failed missions belong to the player object and are left out while there
    // is none.
    if (you) {
        lines.push_back("SUCCESSFUL MISSIONS:");
        for (const auto& done : you->successfullyCompletedMissions) lines.push_back("   " + done);
        lines.push_back("FAILED MISSIONS:");
        for (const auto& failed : you->failedMissions) lines.push_back("   " + failed);
    }
    lines.push_back("SHIP TRIGGERS:");
    for (const auto& trigger : triggerList)
        lines.push_back("   " + trigger->system + " / " + trigger->captain + " / " + trigger->ShipID + " / skill " +
                        number(trigger->skill) + " / $" + number(trigger->bounty));
    // Only the heading is added here. The routes draw themselves, so drawPeopleAvailable places
    // them below the last line.
    lines.push_back("TRADE ROUTES:");
    return lines;
}

// The caption is a plain pointer and is not owned; string literals suit it.
struct TestButton {
    const char* caption;
    std::function<void()> press;
};

}  // namespace

void overlord1::drawPeopleAvailable() {
    // One wheel step moves the text by 3 * 12 = 36 pixels.
    debugScrollValue += static_cast<float>(platform::mouseWheelSpeed()) * 3 * kLineStep;
    // The offset is never positive, so the first line cannot be pulled below y 40.
    if (debugScrollValue > 0) debugScrollValue = 0;
    platform::setColor(255, 255, 255);
    auto y = static_cast<float>(40) + debugScrollValue;
    // The lines are gathered anew on each call and so follow the story state, including changes
    // made by the buttons.
    for (const std::string& line : storyStateLines(*this)) {
        drawShadowText(line, 10, y);
        y += kLineStep;
    }
    // The same y runs on from the text, so the routes scroll with it and stay beneath their
    // heading.
    for (const auto& route : tradeRoutes) {
        route->debug(20, y);
        y += kLineStep;
    }

    // The table is rebuilt on every call, so the captured director only needs to live as long as
    // this call. Entries that touch the ship or the player check for null themselves.
    const TestButton buttons[] = {
        {"MONEY +10000", [] { if (yourShip) yourShip->changeMoney(10000, "DEBUG"); }},
        {"KILLS +10", [] { if (you) you->kills += 10; }},
        {"CRIMINAL RECORD", [] { if (you) you->crim_record.push_back(drawCrime()); }},
        {"NEW NEWS STORY", [] { releaseRandomNews("data/text/news/generic"); }},
        {"RELEASE UPGRADES", [this] { releaseNewUpgradeBaby(); }},
        {"GENERATE ECONOMY", [this] { generateEconomy(); }},
        {"Destroy cap", [] { cleanerCapitalShipDestroyed = 1; }},
        {"Show Frames", [] { showDebugInfo = showDebugInfo == 0 ? 1 : 0; }},
        {"Show Ships", [] { showShipList = showShipList == 0 ? 1 : 0; }},
    };
    // The buttons ignore the scroll offset and stay in place.
    int32_t buttonY = 40;
    platform::setColor(120, 120, 120);
    for (const TestButton& button : buttons) {
        if (takeClickOn(qButton(kButtonX, buttonY, kButtonWidth, kButtonHeight, button.caption, 1, 0, 0, 1))) {
            // The action runs at once, in the middle of drawing, so its effect on the text shows
            // on the next call.
            button.press();
        }
        // Each button takes 18 pixels, so the nine stand at y 40, 58 and so on down to 184.
        buttonY += kButtonHeight + 2;
    }
    platform::setColor(255, 255, 255);
}

}  // namespace game
