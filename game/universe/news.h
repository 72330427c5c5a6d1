// News articles (`newsArticle`): read from article files (headline, source, body lines) or composed in code, as
// the combat code does when the player becomes a wanted killer, and released from the news folders: a generic
// article not out before, or a plot article dated for today. The galaxy's current article and the generic
// articles released so far live here, where the ships that make the news, the story and the screens reach them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class article {
public:
    virtual ~article() = default;

    std::string subject;  // the headline
    std::string data;     // the body; " [BR] " breaks its lines
    std::string date;     // the galactic date at release
    std::string time;     // not set
};

class newsArticle : public article {
public:
    // The article of a file, dated today: line 1 the headline, line 2 the source, every further line a body
    // line followed by " [BR] ". Null (traced) when the file cannot be read, is empty, or is larger than a save
    // holds of an article's line (kLongestSavedArticleLine bytes: the game's own are a few hundred).
    static std::shared_ptr<newsArticle> Create(const std::string& file);

    int32_t newsHeaderFrame = 0;  // the newspaper header shown for the source
    std::string writtenBy;        // the source
};

// The current news article (at most one), and the file names of the generic articles released so far.
inline std::vector<std::shared_ptr<newsArticle>> currentNews;
inline std::vector<std::string> readNews;

// Makes the article the current news, the only one the list keeps. Announced, the ticker tells of its headline;
// the player-information button flashes either way.
void addSomeNews(const std::shared_ptr<newsArticle>& story, int32_t announce);

// The newspaper header frame of a source (any case): "colonial" and any other name 0, "jia kun" 1, "shou de"
// 2, "taoist" 3.
int32_t newsHeaderFrameOf(std::string_view source);

// A new article with that headline and body, dated today, written by one of "shou de", "jia kun" and
// "colonial" (equal chance, one draw).
std::shared_ptr<newsArticle> composeNewsArticle(std::string_view headline, std::string_view body);

// Releases, announced, a random article file of the folder not released before (its name joins the story
// readNews); once every file has been out, readNews starts again. After 7 draws that all hit
// released files nothing is released. Subfolders are not articles. 0.
int32_t releaseRandomNews(const std::string& folder);
// Releases, announced, the first article file of the folder (subfolders searched first, depth first, in
// listing order) whose name up to its first "_", with "." read as ":", is today's galactic date. 1 when one
// was released, else 0.
int32_t releaseDatedNews(const std::string& folder);

}  // namespace game
