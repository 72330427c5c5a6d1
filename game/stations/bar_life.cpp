// The interior's bar life: droids, consoles, blast door, news screen, ticker and announcements.
#include "game/stations/bar_life.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/settings.h"
#include "game/ships/player_ship.h"
#include "game/ships/space_battles.h"
#include "game/stations/conversations.h"
#include "game/base/goods_table.h"
#include "game/stations/interior_population.h"
#include "game/universe/news.h"
#include "game/base/pick_random_file.h"
#include "game/ships/station.h"
#include "game/stations/story_director.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

// The bar droid's calls at ordinary stations.
const std::array<const char*, 35> kBarDroidLines = {
    "Hey, anybody want a drink?",
    "Anybody want something to drink?",
    "Can you guys keep it down?",
    "I'm a super bardroid.",
    "Don't piss me off. I got me a blaster behind here.",
    "Remember to check your fuel levels before leaving.",
    "Come on guys, someone buy something.",
    "Come on guys, We have Zonk cola, we have Froog.",
    "Is any one listening to me?",
    "You people make me sick.",
    "No vomiting on the bar.",
    "Feel free to use the terminals.",
    "Anyone want a peanut?",
    "Anyone want a beer?",
    "Anyone want an orange juice?",
    "I am here to serve.",
    "Welcome to the bar.",
    "Hope you are having a pleasant time.",
    "Hey!, I heard that.",
    "Anybody want anything to drink?",
    "Anybody want anything?",
    "I don't know why I bother.",
    "Are you ignoring me?",
    "Ship repairs can be ordered from the terminals.",
    "We have Zonk cola.",
    "We have beer.",
    "We have vodka.",
    "We have peanuts.",
    "We have Froog.",
    "Don't make me get my blaster out again.",
    "You can't just come here and hang out.",
    "Zonk, Beer, Froog, Vodka... anyone?",
    "(sigh)",
    "(hmmm)",
    "Hey, guys! We just got a fresh shipment of peanuts just in",
};

// The bar droid's calls at the walker base (the eighth line is listed twice).
const std::array<const char*, 39> kWalkerBaseLines = {
    "A volunteer just scanned zone G, no luck.",
    "Guild ships in north east sector.",
    "Our front-left base repairs are going well.",
    "Receiving message from the Badlands.",
    "A volunteer just scanned possible piece, no worth.",
    "West sector clear.",
    "We just lost a volunteer ship to the Guild.",
    "Guild ships sweeping the north east sector.",
    "Guild ships sweeping the north east sector.",
    "Guild ships moving into the east sector.",
    "No report from our G zone helper.",
    "A Guild ship scanning for us in J sector.",
    "A Guild ship scanning for us in P sector.",
    "Guild ships sweeping the southern sector.",
    "Base Technical report; base life support stable.",
    "Base Technical report; oxygen suppies low F deck .",
    "Base Technical report; organic foodstuff stores ok",
    "Base Technical report; shielding at 87%",
    "Base Technical report; EM shielding, normal.",
    "Base Technical report; Welding droids needed on B deck.",
    "Base Technical report; Hull condition, 95%.",
    "Incoming Message; 'Hi guys, I'm bringing towing in a fighter for us.'",
    "Incoming Message; 'Was just in north sector, Guild ships in asteroid field.'",
    "Incoming Message; 'Helping needed fight off pirates.'",
    "Incoming Message; 'Just got scanned by Guild, had to split.",
    "Incoming Message; 'I have got an new EM shielding unit for the base.'",
    "Incoming Message; 'Bringing you guys some oxy tanks.",
    "Incoming Message; 'Bringing in hydrogen fuel.'",
    "Incoming Message; 'Look out for Guild in NE sector.'",
    "Technical report; bouy network power, 60%.",
    "Technical report; bouy scanner jammers, 78%.",
    "Incoming Message; 'Hi guys, I bought a new fighter for us.'",
    "Incoming Message; 'Was just in west sector, Guild ships sweeping area.'",
    "Incoming Message; 'Yo guys, bringing you some food supplies.'",
    "Incoming Message; 'Guild in P sector, had to split.",
    "Incoming Message; 'West sector, just lost a ship.'",
    "Incoming Message; 'Yo, bringing you some weapons.'",
    "Incoming Message; 'Guild destroyed my ship in NW, had to escape pod.",
    "Incoming Message; 'Guild found my ship zone G.",
};


// An advert's overlay frame: fewer adverts while the player is wanted.
int32_t drawAdvertFrame() {
    const int32_t stage = storyVars[kStoryStage];
    return stage >= 21 && stage <= 29 ? platform::Rand(7, 11) : platform::Rand(7, 15);
}

}  // namespace

void updateBarDroid(const std::shared_ptr<station_person>& figure, bool atWalkerBase) {
    station_person& droid = *figure;
    droid.frame += 0.07f;
    if (droid.frame > 7) droid.frame = 0;
    if (droid.idle == 0) {
        if (droid.x < 1030) droid.direction = 1;
        if (droid.x > 1275) droid.direction = -1;
        if (droid.talking == 0) droid.x += droid.direction;
        if (platform::Rand(1, 40) == 1) droid.idle = 1;
    } else if (platform::Rand(1, 40) == 1) {
        droid.idle = 0;
    }
    droid.talking = 0;
    if (platform::Rand(1, 1250) != 1 || conversationActive != 0) return;
    const char* line = nullptr;
    if (!atWalkerBase) line = kBarDroidLines[static_cast<std::size_t>(platform::Rand(1, 35) - 1)];
    else if (storyVars[kStoryStage] < 33) line = kWalkerBaseLines[static_cast<std::size_t>(platform::Rand(1, 39) - 1)];
    if (!line) return;
    speecher::Create(nullptr, line, figure, 1)->toYourself = 1;
}

void updateBattleTeller(const InteriorCast& cast, const station& at) {
    if (!cast.battleTeller || cast.battleTeller->fadeOut != 0 || conversationActive != 0) return;
    // Once no battle is near, the teller starts to fade (once: starting again every frame would keep it there).
    const auto here = at.sys.lock();
    if (!here || !spaceBattle::localSpaceBattleExists(*here)) {
        station_person::findAndRemoveSpaceBattleTeller();
        return;
    }
    if (!cast.battle || platform::Rand(1, 300) != 1) return;
    const auto where = cast.battle->sys.lock();
    const std::string s = where ? where->name : "";
    std::string line;
    switch (platform::Rand(1, 6)) {
        case 1: line = "There's a battle going on at " + s + ". Go there now for bounty."; break;
        case 2: line = "Calling all available trader pilots. Space battle in progress at " + s + "!"; break;
        case 3: line = "Head over to " + s + " now for some action."; break;
        case 4: line = "There's a heated fight near " + s + ". Head there now."; break;
        case 5: line = "I'm authorised to request assistance from able captains. space battle at " + s + "!"; break;
        default: line = "If you hurry you can catch the space battle at " + s + "!"; break;
    }
    speecher::Create(nullptr, line, cast.battleTeller, 4)->toYourself = 1;
}

void updateDrinkDroids(InteriorCast& cast) {
    for (const auto& droid : cast.drinkDroids) {
        if (platform::Rand(1, 7) == 1) droid->frame = static_cast<float>(platform::Rand(0, 1));
        if (droid->x < platform::Rand(70, 200)) droid->direction = 1;
        else if (droid->x > platform::Rand(1500, 2100)) droid->direction = -1;
        if (platform::Rand(1, 220) == 1) droid->direction = platform::Rand(0, 1) == 0 ? -1 : 1;
        droid->x = static_cast<int32_t>(static_cast<float>(droid->x) + 1.6f * static_cast<float>(droid->direction));
    }
}

void drawBlastDoor(InteriorCast& cast, bool inExitZone) {
    if (!inExitZone) {
        cast.doorFrame = std::max(0.0f, cast.doorFrame - 0.08f);
    } else {
        if (cast.doorFrame < 4) cast.doorFrame += 0.08f;
        if (static_cast<int32_t>(cast.doorFrame) >= 4) cast.doorFrame = 4;
    }
    int32_t r = 255, g = 255, b = 255;
    if (const auto here = playerSystem()) {
        r = static_cast<int32_t>(180 + 75.0f / 255 * static_cast<float>(here->r));
        g = static_cast<int32_t>(180 + 75.0f / 255 * static_cast<float>(here->g));
        b = static_cast<int32_t>(180 + 75.0f / 255 * static_cast<float>(here->b));
    }
    platform::setColor(r, g, b);
    platform::drawImage(cast.blastDoor, static_cast<float>(204 - playerX()), 0, static_cast<int32_t>(cast.doorFrame));
    platform::setColor(255, 255, 255);
}

void updateConsoleScreens(InteriorCast& cast) {
    for (const auto& console : {cast.tradeConsole, cast.jobConsole}) {
        if (!console) continue;
        if (platform::Rand(1, 400) == 1) {
            console->idle = 1 - console->idle;
            if (console->idle == 0) console->frame = 0;
        }
        if (console->idle == 1) {
            console->frame += cast.consoleFrameStep;
            if (console->frame > 18) console->frame = 0;
        } else {
            console->frame = 0;
        }
    }
}

void drawAnimatedSign(int32_t x, int32_t y, const platform::ImagePtr& screen, const platform::ImagePtr& overlay) {
    NewsScreenState& s = newsScreenState;
    const int32_t now = platform::millisecs();
    const auto sx = static_cast<float>(x - playerX()), sy = static_cast<float>(y);
    int32_t screenFrame = 6, overlayFrame = s.frame;
    if (s.mode == 1) {
        if (platform::wrapSub(now, s.modeStart) < 1700) {
            overlayFrame = 6;
        } else {
            if (platform::wrapSub(now, s.flickerTime) > platform::Rand(100, 150)) {
                s.flickerTime = now;
                s.flickerFrame = platform::Rand(1, 4);
            }
            screenFrame = s.flickerFrame;
            overlayFrame = s.frame;
            if (platform::wrapSub(now, s.frameTime) > s.frameDelay) {
                s.frameTime = now;
                s.frame = platform::Rand(0, 5);
                s.frameDelay = platform::Rand(8000, 22000);
            }
            if (platform::Rand(1, 3700) == 1) {
                s.mode = 0;
                s.frame = drawAdvertFrame();
            }
        }
    } else {
        if (platform::wrapSub(now, s.frameTime) > 6000) {
            s.frame = drawAdvertFrame();
            s.frameTime = now;
        }
        if (platform::Rand(1, 1600) == 1) {
            s.mode = 1;
            s.frame = platform::Rand(0, 4);
            s.modeStart = now;
            s.frameDelay = platform::Rand(8000, 22000);
        }
    }
    for (const auto& [strip, frame] : {std::pair{screen, screenFrame}, std::pair{overlay, overlayFrame}})
        if (strip) platform::drawImage(strip, sx, sy, std::clamp(frame, 0, strip->frameCount() - 1));
}

platform::ImagePtr makeStationTicker(const station& at) {
    platform::setOrigin(0, 0);
    platform::ImagePtr picture;
    if (platform::Rand(1, 2) == 1) {
        const int32_t width = platform::Rand(120, 500);
        platform::cls();
        for (int32_t i = 0; i <= width / 11; ++i) {
            platform::setColor(0, platform::Rand(200, 255), 0);
            if (platform::Rand(1, 18) != 1)
                platform::drawImage(alienGlyphImage, static_cast<float>(10 * i), 0, platform::Rand(0, 9));
        }
        picture = platform::createImage(width, 10, 1, 0);
    } else {
        const auto here = at.sys.lock();
        const auto nearest = yourShip ? yourShip->nearestStation.lock() : nullptr;
        std::string text = "welcome to " + (nearest ? nearest->name : at.name) + ". Latest: ";
        if (!currentNews.empty()) text += currentNews.front()->subject;
        text += ". ";
        if (here) {
            const auto good = static_cast<std::size_t>(here->majorExportIndex);
            text += " best price: " + platform::upper(goodName[good]) + " at $" +
                    platform::intToText(here->stock_BaseCost[good]);
        }
        text = platform::upper(text);
        platform::cls();
        platform::setColor(140, 140, 147);
        platform::drawText(text, 0, 0);
        picture = platform::createImage(platform::textWidth(text) + 40, platform::textHeight(text) + 4, 1, 0);
    }
    if (picture) platform::grabImage(picture, 0, 0);
    platform::cls();
    platform::flip(-1);
    platform::setColor(255, 255, 255);
    return picture;
}

void drawStationTicker(StationTicker& ticker) {
    if (!ticker.picture) return;
    const auto px = static_cast<float>(playerX());
    platform::drawImage(ticker.frame, -px, 0, 0);
    platform::setViewport(static_cast<int32_t>(417 - px), 177, 380, 10);
    platform::drawImage(ticker.picture, 417 - ticker.offset - px, 177, 0);
    platform::setViewport(0, 0, platform::graphicsWidth(), platform::graphicsHeight());
    ticker.offset += 0.4f;
}

void updateAnnouncements(Announcements& announcements) {
    if (settingsInts[kSettingStationChatter] == 0) return;
    const int32_t now = platform::millisecs();
    if (platform::wrapSub(now, announcements.lastTime) <= announcements.delay * 1000) return;
    announcements.delay = platform::Rand(23, 50);
    announcements.sound = platform::loadSound(pickRandomFile("data/sounds/station/announce"), false);
    if (announcements.sound) announcements.channel = platform::soundMixer().play(announcements.sound);
    announcements.lastTime = now;
}

}  // namespace game
