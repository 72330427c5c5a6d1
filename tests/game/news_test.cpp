// News composed in code: the sources' newspaper headers, the date and source of a composed article, and the
// story director keeping only the current article, announced or not.
#include <gtest/gtest.h>

#include <map>

#include "game/frontend/notifications.h"
#include "game/frontend/timed_texts.h"
#include "game/shell/galactic_time.h"
#include "game/shell/resources.h"
#include "game/stations/news.h"
#include "game/stations/story_director.h"
#include "platform/image.h"
#include "platform/random.h"

namespace game {
namespace {

TEST(News, SourcesGiveTheirNewspaperHeaderWhateverTheCase) {
    const std::map<std::string, int32_t> frames = {
        {"colonial", 0}, {"Jia Kun", 1}, {"sHoU dE", 2}, {"TAOIST", 3}, {"the daily orbit", 0}, {"", 0}};
    for (const auto& [source, frame] : frames) EXPECT_EQ(newsHeaderFrameOf(source), frame) << source;
}

TEST(News, AComposedArticleIsDatedTodayByOneOfThreeSources) {
    galacticTime->setDate(6, 5, 2960);
    platform::seedRandom(5);
    std::map<std::string, int> sources;
    for (int i = 0; i < 300; ++i) {
        const auto story = composeNewsArticle("Headline", "Body. [BR] More.");
        EXPECT_EQ(story->subject, "Headline");
        EXPECT_EQ(story->data, "Body. [BR] More.");
        EXPECT_EQ(story->date, "6 MAY 2960");
        EXPECT_EQ(story->newsHeaderFrame, newsHeaderFrameOf(story->writtenBy));
        ++sources[story->writtenBy];
    }
    EXPECT_EQ(sources.size(), 3u);
    for (const char* source : {"shou de", "jia kun", "colonial"}) EXPECT_GT(sources[source], 70) << source;
}

TEST(News, TheDirectorKeepsOnlyTheLatestArticleAndFlashesTheInformationButton) {
    const auto saved = youInfoImage;
    youInfoImage = std::make_shared<platform::Image>(8, 8, 1, 0);
    overlord->news.clear();
    clearInformation();
    notification::clearAllNotifications();
    const auto first = composeNewsArticle("First", "");
    const auto second = composeNewsArticle("Second", "");
    overlord->addSomeNews(first, 0);
    EXPECT_TRUE(informationList.empty()) << "not announced";
    ASSERT_EQ(notificationList.size(), 1u);
    EXPECT_EQ(notificationList.first()->image, youInfoImage);
    EXPECT_EQ(notificationList.first()->length, 2500);
    overlord->addSomeNews(second, 1);
    ASSERT_EQ(overlord->news.size(), 1u);
    EXPECT_EQ(overlord->news.front(), second);
    ASSERT_EQ(informationList.size(), 1u);
    EXPECT_EQ(informationList.first()->txt, "A NEW NEWS ARTICLE HAS BEEN RELEASED: SECOND");
    overlord->news.clear();
    clearInformation();
    notification::clearAllNotifications();
    youInfoImage = saved;
}

}  // namespace
}  // namespace game
