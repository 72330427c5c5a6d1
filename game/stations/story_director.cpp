// The story director's start, its per-frame work (the calendar, called police, the mission triggers) and its
// news: the current article.
#include "game/stations/story_director.h"

#include "game/frontend/notifications.h"
#include "game/frontend/timed_texts.h"
#include "game/shell/resources.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/stations/mission_triggers.h"
#include "game/stations/news.h"
#include "game/stations/special_prices.h"
#include "platform/clock.h"
#include "platform/maths.h"

namespace game {

namespace {

constexpr int32_t kNewsFlashMs = 2500;
constexpr int32_t kPoliceArriveAfterMs = 4000;  // police called to the player's system are sent this much later

}  // namespace

void overlord1::initalise() {
    galacticTime->setDate(6, 5, 2960);
    galacticTime->setTime(12, 45, 5);
    specialPrice::setupSpecialPrices();
}

void overlord1::update() {
    galacticTime->updateGalacticTime();
    if (policeCalledAt != 0 && yourShip && yourShip->docked == 0 &&
        platform::wrapSub(platform::millisecs(), policeCalledAt) > kPoliceArriveAfterMs) {
        sendPoliceAfterPlayer(-1);
        policeCalledAt = 0;
    }
    updateMissionTriggers();
}

void overlord1::addSomeNews(const std::shared_ptr<newsArticle>& story, int32_t announce) {
    news.clear();
    news.push_back(story);
    if (announce != 0) postInformation("A new news article has been released: " + story->subject, 0, 0);
    notifyImage(youInfoImage, kNewsFlashMs);
}

}  // namespace game
