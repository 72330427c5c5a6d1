// The story director's news: the current article.
#include "game/stations/story_director.h"

#include "game/frontend/notifications.h"
#include "game/frontend/timed_texts.h"
#include "game/shell/resources.h"
#include "game/stations/news.h"

namespace game {

namespace {

constexpr int32_t kNewsFlashMs = 2500;

}  // namespace

void overlord1::addSomeNews(const std::shared_ptr<newsArticle>& story, int32_t announce) {
    news.clear();
    news.push_back(story);
    if (announce != 0) postInformation("A new news article has been released: " + story->subject, 0, 0);
    notifyImage(youInfoImage, kNewsFlashMs);
}

}  // namespace game
