// News articles (`newsArticle`) and the sources that write them. The story director keeps the current article
// (addSomeNews); here articles are composed in code, as the combat code does when the player becomes a wanted
// killer. Reading article files, the daily releases and the news pages are not built yet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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
    int32_t newsHeaderFrame = 0;  // the newspaper header shown for the source
    std::string writtenBy;        // the source
};

// The newspaper header frame of a source (any case): "colonial" and any other name 0, "jia kun" 1, "shou de"
// 2, "taoist" 3.
int32_t newsHeaderFrameOf(std::string_view source);

// A new article with that headline and body, dated today, written by one of "shou de", "jia kun" and
// "colonial" (equal chance, one draw).
std::shared_ptr<newsArticle> composeNewsArticle(std::string_view headline, std::string_view body);

}  // namespace game
