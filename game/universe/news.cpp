// News articles read from files or composed in code, the newspaper headers of their sources, the current news
// and the releases from the news folders.
#include "game/universe/news.h"

#include <algorithm>
#include <array>
#include <vector>

#include "game/base/diagnostics.h"
#include "game/base/galactic_time.h"
#include "game/base/resources.h"
#include "game/base/save_game_file.h"
#include "game/ui_kit/notifications.h"
#include "game/ui_kit/timed_texts.h"
#include "game/universe/random_pick.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {

namespace {

// Builds news articles from text files or from given strings, and puts released files up as the
// single current article. A release chooses a file by random draw or by the date in its name,
// reads it through newsArticle::Create and passes the result to addSomeNews, which replaces the
// previous entry. Random releases share readNews to avoid repeats; dated ones neither read nor
// change it. galacticTime has to be set up before an article is made, because its date is stamped
// on each one.
struct NewsSource {
    std::string_view name;
    int32_t headerFrame;
};
constexpr std::array<NewsSource, 4> kNewsSources = {{{"colonial", 0}, {"jia kun", 1}, {"shou de", 2}, {"taoist", 3}}};

// The sources of the articles the combat code composes.
constexpr std::array<std::string_view, 3> kCombatNewsSources = {"shou de", "jia kun", "colonial"};

constexpr int32_t kRandomNewsTries = 7;

// How long the player-information button flashes for a new article.
constexpr int32_t kNewsFlashMs = 2500;

// Makes the file's article the current news, announced.
bool releaseArticleFile(const std::string& path) {
    const auto story = newsArticle::Create(path);
    // False tells the callers that nothing was shown: the random release then leaves the name
    // unrecorded, and the dated one goes on searching.
    if (!story) return false;
    debugLog("found a news article that fits this date: " + path);
    addSomeNews(story, 1);
    return true;
}

// The article files of a folder, in listing order.
std::vector<std::string> articleFilesOf(const std::string& folder) {
    std::vector<std::string> files;
    for (const std::string& name : platform::listFolder(folder))
        if (platform::fileType(folder + "/" + name) == platform::FileType::File) files.push_back(name);
    return files;
}

}  // namespace

void addSomeNews(const std::shared_ptr<newsArticle>& story, int32_t announce) {
    // Checked before the list is cleared, so a null story leaves the current news in place.
    if (!story) return;
    currentNews.clear();
    currentNews.push_back(story);
    if (announce != 0) postInformation("A new news article has been released: " + story->subject, 0, 0);
    notifyImage(youInfoImage, kNewsFlashMs);
}

std::shared_ptr<newsArticle> newsArticle::Create(const std::string& file) {
    // So held, the article's lines and its body (at most six characters for each byte of the file) fit a save.
    const auto lines = platform::readAllLines(file, kLongestSavedArticleLine);
    if (!lines || lines->empty()) {
        debugLog("news article " + file + " could not be read.");
        return nullptr;
    }
    auto story = std::make_shared<newsArticle>();
    story->subject = (*lines)[0];
    story->date = galacticTime->GetDate();
    // A file holding only a headline is accepted; it has no source and gets header frame 0.
    if (lines->size() > 1) story->writtenBy = (*lines)[1];
    story->newsHeaderFrame = newsHeaderFrameOf(story->writtenBy);
    // Body lines "a" and "b" become "a [BR] b [BR] ", with a break after the last line too.
    for (std::size_t i = 2; i < lines->size(); ++i) story->data += (*lines)[i] + " [BR] ";
    return story;
}

int32_t newsHeaderFrameOf(std::string_view source) {
    // Only the argument is lowered, so names in the table must be written in lower case to match.
    const std::string lowered = platform::lower(source);
    for (const NewsSource& row : kNewsSources)
        if (row.name == lowered) return row.headerFrame;
    return 0;
}

std::shared_ptr<newsArticle> composeNewsArticle(std::string_view headline, std::string_view body) {
    auto story = std::make_shared<newsArticle>();
    story->subject = headline;
    story->date = galacticTime->GetDate();
    // Picked once and used for both fields, so the name and the newspaper header agree.
    const std::string_view source = pickRandomEntry(kCombatNewsSources);
    story->writtenBy = source;
    story->newsHeaderFrame = newsHeaderFrameOf(source);
    story->data = body;
    return story;
}

int32_t releaseRandomNews(const std::string& folder) {
    const std::vector<std::string> files = articleFilesOf(folder);
    debugLog("found " + platform::intToText(static_cast<int32_t>(files.size())) + " generic news stories.");
    if (files.empty()) return 0;
    // Compares counts, not names: with 5 files and 5 recorded names the record is emptied, and the
    // article shown last may come up again at once.
    if (files.size() == readNews.size()) readNews.clear();
    // The cap means an unread file can be missed: with 9 of 10 files read, seven draws find the
    // last one about 52 percent of the time.
    for (int32_t attempt = 0; attempt < kRandomNewsTries; ++attempt) {
        const auto pick = platform::Rand(0, static_cast<int32_t>(files.size()) - 1);
        const std::string& name = files[static_cast<std::size_t>(pick)];
        if (std::find(readNews.begin(), readNews.end(), name) != readNews.end()) continue;
        // The name is recorded only after a successful release. An unreadable file uses up this
        // call but can be drawn again later.
        if (releaseArticleFile(folder + "/" + name)) readNews.push_back(name);
        break;
    }
    return 0;
}

int32_t releaseDatedNews(const std::string& folder) {
    const std::string today = galacticTime->GetDate();
    for (const std::string& name : platform::listFolder(folder)) {
        const std::string path = folder + "/" + name;
        if (platform::fileType(path) == platform::FileType::Folder) {
            // A hit in a subfolder is passed straight up through the recursion, so one call
            // releases at most one article.
            if (releaseDatedNews(path) != 0) return 1;
            continue;
        }
        std::string converted = name;
        std::replace(converted.begin(), converted.end(), '.', ':');
        // A name like "12.05.3000_plot.txt" becomes "12:05:3000_plot:txt" and yields "12:05:3000".
        // Without an underscore the whole converted name, extension included, is compared.
        const std::string date = converted.substr(0, converted.find('_'));
        debugLog("found file: " + path + " which translates to " + converted + ".");
        debugLog("Date: " + today + ". Last bit: " + date);
        if (date == today && releaseArticleFile(path)) return 1;
    }
    return 0;
}

}  // namespace game
