// News: the sources' newspaper headers, articles composed in code and read from files (missing and damaged ones
// too), the story director keeping only the current article, the generic and dated releases from the news
// folders, and scripts releasing an article.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "game/ui_kit/notifications.h"
#include "game/ui_kit/timed_texts.h"
#include "game/base/galactic_time.h"
#include "game/base/resources.h"
#include "game/base/save_game_file.h"
#include "game/universe/news.h"
#include "game/stations/story_director.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/text.h"
#include "tests/game/mission_fixture.h"
#include "tests/game/trace_capture.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

TEST(News, SourcesGiveTheirNewspaperHeaderWhateverTheCase) {
    // Frame 0 belongs to colonial and is also the fallback for an unknown or empty source, so a 0
    // alone does not tell that the source was recognised.
    const std::map<std::string, int32_t> frames = {
        {"colonial", 0}, {"Jia Kun", 1}, {"sHoU dE", 2}, {"TAOIST", 3}, {"the daily orbit", 0}, {"", 0}};
    for (const auto& [source, frame] : frames) EXPECT_EQ(newsHeaderFrameOf(source), frame) << source;
}

TEST(News, AComposedArticleIsDatedTodayByOneOfThreeSources) {
    // setDate takes day, month and year in that order: 6, 5, 2960 reads back as 6 MAY 2960.
    galacticTime->setDate(6, 5, 2960);
    // The fixed seed makes the 300 draws repeatable. An even split gives about 100 articles to
    // each source, and the bound of 70 below leaves room for chance.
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
    // The size is checked before the lookups below, because operator[] on the map would insert a
    // missing source with count 0 and so change the size.
    EXPECT_EQ(sources.size(), 3u);
    for (const char* source : {"shou de", "jia kun", "colonial"}) EXPECT_GT(sources[source], 70) << source;
}

TEST(News, TheDirectorKeepsOnlyTheLatestArticleAndFlashesTheInformationButton) {
    // This test has no fixture, so it puts the shared image aside and restores it at the end. The
    // small image gives the notification something to be raised on and recognised by.
    const auto saved = youInfoImage;
    youInfoImage = std::make_shared<platform::Image>(8, 8, 1, 0);
    currentNews.clear();
    clearInformation();
    notification::clearAllNotifications();
    const auto first = composeNewsArticle("First", "");
    const auto second = composeNewsArticle("Second", "");
    // The second argument decides whether the ticker announces the article: 0 leaves
    // informationList empty, 1 adds the line checked below. The button notification comes even
    // with 0.
    addSomeNews(first, 0);
    EXPECT_TRUE(informationList.empty()) << "not announced";
    ASSERT_EQ(notificationList.size(), 1u);
    EXPECT_EQ(notificationList.first()->image, youInfoImage);
    EXPECT_EQ(notificationList.first()->length, 2500);
    addSomeNews(second, 1);
    ASSERT_EQ(currentNews.size(), 1u);
    EXPECT_EQ(currentNews.front(), second);
    ASSERT_EQ(informationList.size(), 1u);
    EXPECT_EQ(informationList.first()->txt, "A NEW NEWS ARTICLE HAS BEEN RELEASED: SECOND");
    currentNews.clear();
    clearInformation();
    notification::clearAllNotifications();
    youInfoImage = saved;
}

// A scratch folder for article files; the news state and the ticker are emptied before and after.
class NewsFileTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        savedInfoImage_ = youInfoImage;
        youInfoImage = std::make_shared<platform::Image>(8, 8, 1, 0);
        galacticTime->setDate(6, 5, 2960);
        reset();
    }
    // The mirror of SetUp: the news state is emptied and the image put back before the base class
    // ends its own part.
    void TearDown() override {
        reset();
        youInfoImage = savedInfoImage_;
        TempFolderTest::TearDown();
    }
    // readNews has to be emptied as well, since releaseRandomNews uses it to remember which files
    // are already out. A name left from another test would shorten the cycle.
    static void reset() {
        currentNews.clear();
        readNews.clear();
        clearInformation();
        notification::clearAllNotifications();
    }
    // With no current article this gives an empty string, so a test may ask for the headline
    // without checking first.
    static std::string currentHeadline() { return currentNews.empty() ? "" : currentNews.front()->subject; }

    platform::ImagePtr savedInfoImage_;
};

TEST_F(NewsFileTest, AnArticleFileGivesHeadlineSourceAndBodyLines) {
    // One file's raw bytes and what must come out of them; header is the expected newspaper frame
    // and body the joined text.
    struct Case {
        const char* bytes;
        const char* subject;
        const char* writtenBy;
        int32_t header;
        const char* body;
    };
    // The first line is the headline, the second the source, and each later line goes to the body
    // followed by " [BR] ". The cases cover both kinds of line ending, a last line without one,
    // and files that stop after the source or the headline. The source keeps its spelling while
    // its frame ignores case, so "sHoU dE" gives 2.
    const Case cases[] = {
        {"Raid at dawn\r\nsHoU dE\r\nFirst line.\r\nSecond line.\r\n", "Raid at dawn", "sHoU dE", 2,
         "First line. [BR] Second line. [BR] "},
        {"Two lines\r\nThe Orbit Times\r\n", "Two lines", "The Orbit Times", 0, ""},
        {"Three lines\ntaoist\nOnly line", "Three lines", "taoist", 3, "Only line [BR] "},
        {"Headline only", "Headline only", "", 0, ""},
    };
    for (const Case& c : cases) {
        put("article.txt", c.bytes);
        const auto story = newsArticle::Create("article.txt");
        ASSERT_TRUE(story) << c.subject;
        EXPECT_EQ(story->subject, c.subject);
        EXPECT_EQ(story->writtenBy, c.writtenBy);
        EXPECT_EQ(story->newsHeaderFrame, c.header) << c.subject;
        EXPECT_EQ(story->data, c.body) << c.subject;
        EXPECT_EQ(story->date, "6 MAY 2960");
    }
}

// An article file is read only as large as a save holds of an article's line; at that size even the longest body
// (a file of empty lines, each a " [BR] " of its own) fits what a save holds of a body.
TEST_F(NewsFileTest, AnArticleFileIsReadOnlyAsLargeAsASaveHoldsItsArticle) {
    // One byte over the limit is refused, and the file of exactly the limit below is accepted,
    // which pins the boundary from both sides.
    put("article.txt", std::string(kLongestSavedArticleLine + 1, 'x'));
    EXPECT_FALSE(newsArticle::Create("article.txt"));
    // The first two empty lines serve as headline and source, and each remaining one adds the six
    // characters of " [BR] ". A limit of 100 would thus give 98 times 6, or 588 characters. An
    // empty headline still makes an article.
    put("article.txt", std::string(kLongestSavedArticleLine, '\n'));
    const auto story = newsArticle::Create("article.txt");
    ASSERT_TRUE(story);
    EXPECT_LE(story->data.size(), kLongestSavedArticleBody);
}

TEST_F(NewsFileTest, AMissingOrEmptyArticleFileGivesNoArticleAndReleasesNothing) {
    // The empty file is the folder's sole entry, so the random release below has nothing else to
    // pick and must end without an article.
    put("data/text/news/generic/empty.txt", "");
    TraceCapture trace;
    EXPECT_FALSE(newsArticle::Create("data/text/news/missing.txt"));
    EXPECT_TRUE(trace.has("news article data/text/news/missing.txt could not be read."));
    EXPECT_FALSE(newsArticle::Create("data/text/news/generic/empty.txt"));
    releaseRandomNews("data/text/news/generic");
    EXPECT_TRUE(currentNews.empty());
    EXPECT_TRUE(informationList.empty());
}

TEST_F(NewsFileTest, GenericReleasesGoThroughEveryFileBeforeStartingAgain) {
    // The loop variable is a std::string so that + joins text. Each headline contains its file's
    // name, which lets the released set tell the files apart.
    for (const std::string name : {"a.txt", "b.txt", "c.txt"})
        put("data/text/news/generic/" + name, "Story " + name + "\r\ncolonial\r\nBody\r\n");
    // A subfolder must not count as an article file: the cycle below has to be complete after
    // three releases.
    std::filesystem::create_directories("data/text/news/generic/not an article");
    platform::seedRandom(3);
    std::set<std::string> released;
    // Attempts stop as soon as readNews grows, so one article comes out a day. On the last day one
    // file of three is left, and if all are equally likely, 7 draws miss it with a chance of
    // (2/3)^7, about 6 percent; hence the retries.
    for (int day = 0; day < 3; ++day) {
        // 7 draws among 3 files may all hit released ones; a later day then tries again.
        for (int attempt = 0; attempt < 20 && readNews.size() == static_cast<size_t>(day); ++attempt)
            releaseRandomNews("data/text/news/generic");
        ASSERT_EQ(readNews.size(), static_cast<size_t>(day + 1));
        released.insert(currentHeadline());
    }
    EXPECT_EQ(released, (std::set<std::string>{"Story a.txt", "Story b.txt", "Story c.txt"}));
    ASSERT_EQ(informationList.size(), 3u);
    EXPECT_EQ(informationList.last()->txt,
              "A NEW NEWS ARTICLE HAS BEEN RELEASED: " + platform::upper(currentHeadline()));

    releaseRandomNews("data/text/news/generic");
    ASSERT_EQ(readNews.size(), 1u) << "all three were out: the cycle starts again";
    // readNews records the bare file name, without folder or headline: "a.txt" there goes with the
    // headline "Story a.txt".
    EXPECT_EQ("Story " + readNews.front(), currentHeadline());
    EXPECT_EQ(currentNews.size(), 1u);
}

TEST_F(NewsFileTest, AnEmptyOrMissingGenericFolderReleasesNothing) {
    // The first folder exists but is empty, the second does not exist. Both must return 0 without
    // raising an error.
    std::filesystem::create_directories("data/text/news/generic");
    for (const char* folder : {"data/text/news/generic", "data/text/news/none"}) {
        EXPECT_EQ(releaseRandomNews(folder), 0);
        EXPECT_TRUE(currentNews.empty()) << folder;
    }
}

TEST_F(NewsFileTest, ADatedArticleIsReleasedOnItsDayFromAnySubfolder) {
    put("data/text/news/plot/2960/may/6 MAY 2960_first.txt", "First night\r\njia kun\r\nQuiet.\r\n");
    // This name contains "6 MAY 2960" after its first digit. The single release expected on 6 May
    // shows that the date must match from the start of the name, not anywhere in it.
    put("data/text/news/plot/16 MAY 2960_later.txt", "Later\r\ncolonial\r\n");
    // Dots in a file name are turned into colons before it is compared, the one before the
    // extension included, as the trace line below shows. The result matches no date, so the file
    // stays unreleased.
    put("data/text/news/plot/12.30_notes.txt", "Not a date\r\ncolonial\r\n");
    galacticTime->setDate(5, 5, 2960);
    EXPECT_EQ(releaseDatedNews("data/text/news/plot"), 0);
    EXPECT_TRUE(currentNews.empty());
    galacticTime->setDate(6, 5, 2960);
    TraceCapture trace;
    EXPECT_EQ(releaseDatedNews("data/text/news/plot"), 1);
    EXPECT_EQ(currentHeadline(), "First night");
    EXPECT_EQ(currentNews.front()->newsHeaderFrame, 1);
    EXPECT_TRUE(trace.has("found file: data/text/news/plot/12.30_notes.txt which translates to 12:30_notes:txt."));
    // Day and month are the same as before and only the year differs. The earlier article is still
    // current, so the return value is what tells that nothing new came out.
    galacticTime->setDate(6, 5, 2961);
    EXPECT_EQ(releaseDatedNews("data/text/news/plot"), 0) << "the year is part of the date";
}

TEST_F(NewsFileTest, AScriptReleasesAnArticleFileAndFailsForAMissingOne) {
    put("data/text/news/story/told.txt", "Told by a script\r\ntaoist\r\nText\r\n");
    const testing::LuaOutcome told = testing::runLua("releaseNewsStory('data/text/news/story/told.txt')");
    EXPECT_TRUE(told.ok) << told.text;
    EXPECT_EQ(currentHeadline(), "Told by a script");
    ASSERT_EQ(informationList.size(), 1u) << "announced";

    const testing::LuaOutcome gone = testing::runLua("releaseNewsStory('data/text/news/story/gone.txt')");
    EXPECT_FALSE(gone.ok);
    // The message is searched for within the error text, so whatever the script engine puts around
    // it does not matter.
    EXPECT_NE(gone.text.find("Cannot find file data/text/news/story/gone.txt."), std::string::npos) << gone.text;
    EXPECT_EQ(currentHeadline(), "Told by a script");
}

}  // namespace
}  // namespace game
