// News articles composed in code and the newspaper headers of their sources.
#include "game/stations/news.h"

#include <array>

#include "game/shell/galactic_time.h"
#include "game/universe/random_pick.h"
#include "platform/text.h"

namespace game {

namespace {

struct NewsSource {
    std::string_view name;
    int32_t headerFrame;
};
constexpr std::array<NewsSource, 4> kNewsSources = {{{"colonial", 0}, {"jia kun", 1}, {"shou de", 2}, {"taoist", 3}}};

// The sources of the articles the combat code composes.
constexpr std::array<std::string_view, 3> kCombatNewsSources = {"shou de", "jia kun", "colonial"};

}  // namespace

int32_t newsHeaderFrameOf(std::string_view source) {
    const std::string lowered = platform::lower(source);
    for (const NewsSource& row : kNewsSources)
        if (row.name == lowered) return row.headerFrame;
    return 0;
}

std::shared_ptr<newsArticle> composeNewsArticle(std::string_view headline, std::string_view body) {
    auto story = std::make_shared<newsArticle>();
    story->subject = headline;
    story->date = galacticTime->GetDate();
    const std::string_view source = pickRandomEntry(kCombatNewsSources);
    story->writtenBy = source;
    story->newsHeaderFrame = newsHeaderFrameOf(source);
    story->data = body;
    return story;
}

}  // namespace game
