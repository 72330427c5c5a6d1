// Message posts and line input: posts drawn newest first with their author's own in green, the red line of
// typed text, and the line editor's typing, deleting, masking, Enter on an empty line and control codes.
#include <gtest/gtest.h>

#include <tuple>

#include "game/stations/message_posts.h"
#include "platform/input.h"
#include "tests/game/drawing_fixture.h"

namespace game {
namespace {

class MessagePostsTest : public testing::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        clearMessagePosts();
        TInput::line.clear();
        platform::setInputSource(input_);
    }
    void TearDown() override {
        clearMessagePosts();
        TInput::line.clear();
        platform::setInputSource(nullptr);
        DrawingTest::TearDown();
    }
    // The texts drawn in front (not the shadows), with their place and colour.
    using Drawn = std::tuple<std::string, float, float, int, int, int>;
    static std::vector<Drawn> frontTexts() {
        std::vector<Drawn> found;
        for (const auto& call : callsOf(platform::DrawKind::Text)) {
            const auto& s = call.state;
            if (s.red == 0 && s.green == 0 && s.blue == 0) continue;  // a shadow
            found.emplace_back(call.text, call.x, call.y, s.red, s.green, s.blue);
        }
        return found;
    }
    // Types the characters into the queue, one sample.
    void type(const std::string& characters) {
        platform::ScriptedFrame f;
        f.typed = characters;
        input_->addFrame(f);
        platform::sampleInput();
    }
    // Steps the line editor once per queued character, then once more; the results of the steps.
    static std::vector<std::string> stepAll(std::size_t steps, int32_t mask = 0) {
        std::vector<std::string> results;
        for (std::size_t i = 0; i < steps; ++i) results.push_back(TInput::Text("> ", 10, 20, mask));
        return results;
    }

    std::shared_ptr<platform::ScriptedInputSource> input_ = std::make_shared<platform::ScriptedInputSource>();
};

TEST_F(MessagePostsTest, PostsAreDrawnNewestFirstWithTheNamedAuthorsInGreen) {
    addMessagePost("Ada", "6 MAY 2960", "first");
    addMessagePost("  jOHN tAMBER ", "7 MAY 2960", "second");
    addMessagePost("Bram", "8 MAY 2960", "third");
    drawMessagePosts("John Tamber", 100, 50);
    const std::vector<Drawn> expected = {
        {"Bram", 100, 50, 200, 200, 210},          {"8 MAY 2960", 100, 58, 200, 200, 210},
        {"third", 100, 68, 255, 255, 255},         {"  jOHN tAMBER ", 100, 83, 200, 200, 210},
        {"7 MAY 2960", 100, 91, 200, 200, 210},    {"second", 100, 101, 0, 255, 0},
        {"Ada", 100, 116, 200, 200, 210},          {"6 MAY 2960", 100, 124, 200, 200, 210},
        {"first", 100, 134, 255, 255, 255},
    };
    EXPECT_EQ(frontTexts(), expected);
    EXPECT_EQ(platform::currentDrawState().red, 255);
    EXPECT_EQ(platform::currentDrawState().green, 255);
    EXPECT_EQ(platform::currentDrawState().blue, 255);
    clearMessagePosts();
    EXPECT_TRUE(messagePosts.empty());
}

// What a reply fills the board with is bounded: the newest posts (a post added to a full board pushes the oldest
// out), each field cut. Every post kept is drawn, those below the screen too.
TEST_F(MessagePostsTest, AReplyKeepsItsNewestPostsCutToLengthAndAllOfThemAreDrawn) {
    const int32_t posts = 1000;
    std::vector<int32_t> asked;
    const int32_t lines = 3 * posts - 1;  // the last post's text missing
    replaceMessagePosts(lines, [&asked](int32_t line) {
        asked.push_back(line);
        if (line > lines) return std::string();
        if (line == lines - 1) return std::string(5000, 'x');
        return "line " + std::to_string(line);
    });
    ASSERT_EQ(messagePosts.size(), kMaxMessagePosts);
    EXPECT_EQ(messagePosts.front().author, std::string(kMaxPostLength, 'x')) << "the last post, newest, cut";
    EXPECT_EQ(messagePosts.front().date, "line " + std::to_string(lines));
    EXPECT_EQ(messagePosts.front().msg, "");
    EXPECT_EQ(messagePosts.back().author, "line " + std::to_string(3 * (posts - kMaxMessagePosts) + 1));
    EXPECT_EQ(asked.size(), 3 * kMaxMessagePosts) << "only the kept posts' lines are read";
    addMessagePost("newest", "", "");
    ASSERT_EQ(messagePosts.size(), kMaxMessagePosts) << "a post added to a full board pushes the oldest out";
    EXPECT_EQ(messagePosts.front().author, "newest");
    EXPECT_EQ(messagePosts.back().author, "line " + std::to_string(3 * (posts - kMaxMessagePosts) + 4));

    drawMessagePosts("", 10, 80);
    const auto drawn = frontTexts();
    ASSERT_EQ(drawn.size(), 3u * kMaxMessagePosts);
    EXPECT_EQ(std::get<2>(drawn.back()), 80 + 33 * static_cast<float>(kMaxMessagePosts - 1) + 18);
}

// A post's author, date and text are all drawn in the small font, the current one (the game's own fonts here).
TEST_F(MessagePostsTest, AuthorDateAndTextAreDrawnInTheSmallFont) {
    testing::useGameFonts();
    addMessagePost("Ada", "6 MAY 2960", "hello");
    drawMessagePosts("", 100, 50);
    const auto texts = callsOf(platform::DrawKind::Text);
    EXPECT_EQ(texts.size(), 6u) << "three rows, each with its shadow";
    for (const auto& call : texts) EXPECT_EQ(call.font, smallFont) << call.text;
}

TEST_F(MessagePostsTest, TheTypedTextIsDrawnInRedBelowThePostsOnlyWhenThereIsAny) {
    addMessagePost("Ada", "6 MAY 2960", "hello");
    drawMessagePostsWithInput("", 100, 50);
    EXPECT_EQ(frontTexts().size(), 3u) << "no red line";
    platform::recordingBackend()->clearCalls();
    drawMessagePostsWithInput("ada", 100, 50);
    const auto drawn = frontTexts();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(std::get<3>(drawn[2]), 0) << "the post of the one typing is green";
    EXPECT_EQ(drawn.back(), (Drawn{"ada", 100, 480, 255, 0, 0}));
    EXPECT_EQ(platform::currentDrawState().green, 255) << "white again";
}

TEST_F(MessagePostsTest, TheLineEditorTypesDeletesAndGivesTheLineOnEnter) {
    type("hellp\b\x04o wor\tld\x1b");
    const auto results = stepAll(16);
    for (const auto& r : results) EXPECT_EQ(r, "");
    EXPECT_EQ(TInput::line, "helo wor\tld\x1b") << "Backspace and code 4 delete, other control codes are typed";
    EXPECT_EQ(texts().back(), "> helo wor\tld\x1b");

    type("\r");
    platform::recordingBackend()->clearCalls();
    EXPECT_EQ(TInput::Text("> ", 10, 20, 0), "helo wor\tld\x1b");
    EXPECT_TRUE(texts().empty()) << "nothing drawn on Enter";
    EXPECT_EQ(TInput::line, "");

    type("\r");
    EXPECT_EQ(readLine("> ", 10, 20, 0), " ") << "Enter on an empty line";
    type("\b\b");
    stepAll(2);
    EXPECT_EQ(TInput::line, "") << "deleting from an empty line keeps it empty";
}

TEST_F(MessagePostsTest, AMaskedLineShowsStarsAndALongLineIsKeptWhole) {
    type("secret");
    stepAll(6, 1);
    EXPECT_EQ(texts().back(), "> ******");
    type("\r");
    EXPECT_EQ(TInput::Text("> ", 10, 20, 1), "secret");

    const std::string chunk(200, 'x');
    for (int i = 0; i < 3; ++i) {
        type(chunk);
        stepAll(chunk.size());
    }
    type("\xe9\r");
    const auto results = stepAll(2);
    EXPECT_EQ(results.back(), chunk + chunk + chunk + "\xe9") << "no length limit; Latin-1 letters are typed";
}

TEST_F(MessagePostsTest, ReadingANonEmptyLineWaitsForEnterAndTrimsIt) {
    platform::ScriptedFrame typing;
    typing.typed = "  hi there ";
    input_->addFrame(typing);
    for (int i = 0; i < 11; ++i) input_->addFrame({});
    platform::ScriptedFrame enter;
    enter.typed = "\r";
    input_->addFrame(enter);
    EXPECT_EQ(readNonEmptyLine("> ", 10, 20, 0), "hi there");

    input_->addFrame(enter);
    EXPECT_EQ(readNonEmptyLine("> ", 10, 20, 0), "") << "Enter on an empty line gives the empty text";
}

}  // namespace
}  // namespace game
