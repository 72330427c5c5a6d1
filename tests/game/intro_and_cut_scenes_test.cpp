// The intro and the cut scenes frame by frame on the recording screen with a fake clock: the intro's lines and
// phases, skipping it, and a scene file's sections, figures, spoken lines and its end, the game's sounds a scene
// pauses, and the screen it gives back to the one that asked for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/frontend/cut_scenes.h"
#include "game/frontend/intro.h"
#include "game/ui_kit/notifications.h"
#include "game/base/input_sampling.h"
#include "game/base/encoded_data.h"
#include "game/base/graphics_mode.h"
#include "game/base/session.h"
#include "game/base/settings.h"
#include "game/base/resources.h"
#include "game/ships/player_ship.h"
#include "game/stations/station_interior.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "platform/text.h"
#include "platform/sound.h"
#include "tests/game/audible_mixer.h"
#include "tests/game/drawing_fixture.h"
#include "tests/game/scripted_input.h"
#include "tests/game/ship_fixture.h"

namespace game::testing {
namespace {

// The sequences run on three things a test controls: the clock, the queued input frames and the
// step calls. What they show is read from the recording backend. Their lines and figures live in
// global lists, so TearDown empties those and the running flag, or the next test would begin in
// the middle of a scene.
class SequenceTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        useMonospacedFonts();
        input_ = std::make_shared<platform::ScriptedInputSource>();
        platform::setInputSource(input_);
        // Draw calls recorded during setup are dropped, so that a test finds its own alone.
        platform::recordingBackend()->clearCalls();
    }
    void TearDown() override {
        // The scripted source is global too and is taken out before the rest is undone.
        platform::setInputSource(nullptr);
        slowIntroTextList.clear();
        cutSceneTalkList.clear();
        cutSceneCharacterList.clear();
        cutSceneRunning = 0;
        mouseHit1 = 0;
        // The fonts are dropped before the base class undoes its own setup.
        dropFonts();
        ShipTest::TearDown();
    }
    static void writePicture(const std::string& path, int w, int h) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        platform::Pixmap pixels(w, h);
        pixels.fill(platform::makePixel(200, 200, 200));
        ASSERT_TRUE(platform::savePixmapPNG(pixels, path));
    }

    // The platform shares this source; a test queues frames here before the step that is to see
    // them. Steps with nothing queued run without any input.
    std::shared_ptr<platform::ScriptedInputSource> input_;
};

// ---- Intro ----

TEST_F(SequenceTest, AnIntroLineFadesInHoldsFromFullAlphaFadesOutAndOnlyTheFirstLineShows) {
    // Create enters the line in slowIntroTextList itself, and the order of creation is the order
    // of showing. The last argument is the hold in milliseconds.
    const auto first = slowIntroText::Create(50, 460, "2960 - Present  Day", 3000);
    slowIntroText::Create(50, 460, "Voidrend", 5000);
    EXPECT_EQ(first->txt, "2960 - PRESENT  DAY") << "upper-cased, the double blank kept";
    int frames = 0;
    while (first->state == "up" && frames < 1000) updateIntroTexts(), ++frames;
    EXPECT_EQ(first->state, "wait");
    EXPECT_GT(first->a, 0.99f);
    EXPECT_EQ(first->s, clock_.now()) << "the hold begins as the fade-in passes 0.99";
    // The hold ends strictly after its length: at s + 3000 the line still waits, and at s + 3001
    // it turns to "down".
    clock_.advance(3000);
    updateIntroTexts();
    EXPECT_EQ(first->state, "wait");
    clock_.advance(1);
    updateIntroTexts();
    EXPECT_EQ(first->state, "down");
    while (slowIntroTextList.contains(first) && frames < 2000) updateIntroTexts(), ++frames;
    EXPECT_FALSE(slowIntroTextList.contains(first));
    EXPECT_TRUE(drewRecordedText("2960 - PRESENT  DAY"));
    EXPECT_FALSE(drewRecordedText("VOIDREND")) << "the second line waits for the first";
    updateIntroTexts();
    // The text is recorded although its first frame is drawn at alpha 0; the check asks whether it
    // was drawn, not whether it can be seen.
    EXPECT_TRUE(drewRecordedText("VOIDREND"));
}

// A frame draws the line at the alpha it had when the frame began: the ease of that frame shows one frame later.
TEST_F(SequenceTest, AnIntroLineDrawsAtTheAlphaItHadBeforeTheFramesEase) {
    const auto line = slowIntroText::Create(50, 460, "2130 - Humanity", 1);
    // This takes the newest text call, so it needs at least one update before it.
    const auto lastTextAlpha = [] { return recordedCallsOf(platform::DrawKind::Text).back().state.alpha; };
    updateIntroTexts();
    EXPECT_FLOAT_EQ(lastTextAlpha(), 0.0f) << "the first frame of the fade-in is still invisible";
    EXPECT_GT(line->a, 0.0f);
    // The alpha is noted before the update, because the update first draws with it and then
    // changes it.
    float before = line->a;
    updateIntroTexts();
    EXPECT_FLOAT_EQ(lastTextAlpha(), before);
    // The clock moves 1 ms a frame, so a hold of 1 ms ends two frames after it began: 1 is not
    // above 1, but 2 is. The frame limit stops the loop if the state never changes.
    int frames = 0;
    while (line->state != "down" && frames < 1000) clock_.advance(1), updateIntroTexts(), ++frames;
    ASSERT_EQ(line->state, "down");
    before = line->a;
    updateIntroTexts();
    EXPECT_FLOAT_EQ(lastTextAlpha(), before) << "the first frame of the fade-out";
    EXPECT_LT(line->a, before);
}

TEST_F(SequenceTest, EscapeSkipsTheIntroAtOnceWithoutTheFadeToBlack) {
    // An intro that runs to its end leaves this at 1, so an unchanged 0.5 shows that the skip left
    // that work out.
    screenFadeAlpha2 = 0.5f;
    IntroSequence intro;
    input_->addFrame({});
    EXPECT_TRUE(intro.step());
    input_->addFrame(keyHitsFrame({platform::key::kEscape}));
    EXPECT_FALSE(intro.step());
    // The flag tells a skipped intro from one that played to its end, since step returns false for
    // both.
    EXPECT_TRUE(intro.skipped);
    EXPECT_TRUE(slowIntroTextList.empty());
    EXPECT_FLOAT_EQ(screenFadeAlpha2, 0.5f) << "no end work";
    EXPECT_FALSE(intro.step()) << "it stays ended";
}

TEST_F(SequenceTest, TheIntroPlaysItsFourPhasesAndEnds) {
    for (const char* name : {"1.png", "2.png", "2b.png", "3.png"})
        writePicture(std::string("data/images/introduction/") + name, 64, 32);
    // Starting from 0 makes the final value of 1 the intro's own work.
    screenFadeAlpha2 = 0;
    IntroSequence intro;
    std::vector<int> phaseFrames(6, 0);
    std::vector<std::string> shown;
    int frames = 0;
    bool running = true;
    while (running && frames < 20000) {
        // The phase is read before the step, so a frame counts for the phase in which it began.
        // The six slots take phases 0 to 5.
        ++phaseFrames[static_cast<size_t>(intro.phase)];
        platform::recordingBackend()->clearCalls();
        running = intro.step();
        // A line is drawn again in frame after frame, so a text equal to the last one noted is
        // skipped.
        for (const auto& text : recordedTexts())
            if (shown.empty() || shown.back() != text) shown.push_back(text);
        clock_.advance(16);
        ++frames;
    }
    ASSERT_FALSE(running) << "the intro ends";
    EXPECT_FALSE(intro.skipped);
    // At 16 ms a frame, 352 frames are about 5.6 seconds; the 6 frames of tolerance leave room for
    // small changes in the easing.
    EXPECT_NEAR(phaseFrames[1], 352, 6) << "the black first phase: about 350 frames";
    for (int phase = 2; phase <= 4; ++phase) EXPECT_GT(phaseFrames[static_cast<size_t>(phase)], 1000) << phase;
    EXPECT_FLOAT_EQ(screenFadeAlpha2, 1.0f);
    EXPECT_TRUE(slowIntroTextList.empty());
    for (const char* line : {"2960 - PRESENT  DAY", "VOIDREND"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), line), shown.end()) << line;
}

// ---- Cut scenes ----

class CutSceneTest : public SequenceTest {
protected:
    static void write(const std::string& path, const std::string& text) {
        if (std::filesystem::path(path).has_parent_path())
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Binary mode keeps the \r\n endings as written. The stream is a temporary and closes at
        // the end of this statement, so the file is complete when the scene reads it.
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(CutSceneTest, SectionsAreFoundByNameInAnyCaseAndABrokenFileDoesNotRunAway) {
    // The file has one irregularity after another: a note before the first section, a second
    // "text" section, "scale" with a closing brace but no opening one, and "sounds" without its
    // closing brace.
    write("scene.txt",
          "a note outside any section\r\n"
          "Dialogue\r\n{\r\n  ann: Hello: there\r\n text\r\n}\r\n"
          "TEXT\r\n{\r\n The title \r\n}\r\n"
          "text\r\n{\r\nsecond section ignored\r\n}\r\n"
          "scale\r\n}\r\n"
          "sounds\r\n{\r\nbeep.ogg, repeat\r\n");
    // Blanks around a line are trimmed, the first of two sections with one name counts, and a
    // section without an opening brace gives no lines, just like one that is absent.
    const struct {
        const char* section;
        std::vector<std::string> lines;
    } cases[] = {
        {"dialogue", {"ann: Hello: there", "text"}},
        {"text", {"The title"}},
        {"scale", {}},
        {"people", {}},
        {"sounds", {"beep.ogg, repeat"}},  // unclosed: runs to the end of the file
    };
    const SceneSections scene = SceneSections::read("scene.txt");
    for (const auto& c : cases) EXPECT_EQ(scene[c.section], c.lines) << c.section;
    EXPECT_TRUE(SceneSections::read("missing.txt")["text"].empty());
    // A coded scene that is missing or will not decode gives no lines; the game goes on.
    write("damaged.ovl", "not a coded file");
    EXPECT_TRUE(SceneSections::read("damaged.ovl")["text"].empty());
    EXPECT_TRUE(SceneSections::read("missing.ovl")["text"].empty());
    // A file larger than a scene, plain or coded, is read as a missing one; one of the largest size is read.
    const std::string title = "text\r\n{\r\nThe title\r\n}\r\n";
    std::string largest = title;
    // The title stands first and letters fill the file up to exactly the largest size. The
    // unsigned arithmetic wraps around, so the letters are the same in every run; the first is
    // 1103527590 % 26 = 22, a 'w'.
    for (uint32_t n = 1; largest.size() < static_cast<size_t>(kLargestSceneFile);)  // text outside any section
        largest += static_cast<char>('a' + (n = n * 1103515245 + 12345) % 26);
    Bytes coded;
    std::string error;
    // One byte over the limit is enough for the file to be refused, plain or coded; the title in
    // it is then not found either.
    const std::string larger = largest + "x";
    ASSERT_TRUE(encodeData({reinterpret_cast<const uint8_t*>(larger.data()), larger.size()}, coded, error));
    write("larger.ovl", std::string(coded.begin(), coded.end()));
    write("larger.txt", larger);
    write("largest.txt", largest);
    EXPECT_TRUE(SceneSections::read("larger.txt")["text"].empty());
    EXPECT_TRUE(SceneSections::read("larger.ovl")["text"].empty());
    EXPECT_EQ(SceneSections::read("largest.txt")["text"], std::vector<std::string>{"The title"});
}

// A title far wider than the screen costs the card what the card shows: each frame draws the characters that begin
// on the screen, however long the title (here a megabyte).
TEST_F(CutSceneTest, ATitleFarWiderThanTheScreenIsDrawnAsFarAsTheCardShowsIt) {
    const std::string title(1'000'000, 'w');
    write("data/scene.txt", "text\r\n{\r\n" + title + "\r\n}\r\n");
    cutScene scene;
    // begin shows the title card itself and returns when its time is over, so the card's frames
    // are already recorded here, before the first step.
    scene.begin("data/scene.txt", "");
    const std::vector<std::string> cards = recordedTexts();
    // The set folds equal texts together: one element means that the card was cut at the same
    // place in each frame.
    const std::set<std::string> shown(cards.begin(), cards.end());
    // Escape is queued after begin, so it ends the scene at the next step and does not cut the
    // card short.
    input_->addFrame(keyHitsFrame({platform::key::kEscape}));
    EXPECT_FALSE(scene.step());
    scene.end();

    EXPECT_GT(cards.size(), 100u) << "the card shows for its time";
    ASSERT_EQ(shown.size(), 1u) << "each frame the same";
    const std::string& card = *shown.begin();
    const int32_t room = platform::graphicsWidth() - 100;
    platform::setFont(bigFont);
    EXPECT_LE(card.size(), static_cast<size_t>(room));
    EXPECT_EQ(card, platform::upper(title.substr(0, card.size())));
    // The two checks pin the length to one character. With characters 16 wide and a room of 700,
    // 44 of them make 704 and reach the edge, while 43 make 688 and do not.
    EXPECT_GE(platform::textWidth(card), room) << "as far as the screen's edge";
    EXPECT_LT(platform::textWidth(card.substr(1)), room) << "and no character beyond it";
}

// So is a spoken word far wider than the screen: each frame draws the characters that begin on the screen.
TEST_F(CutSceneTest, ASpokenWordFarWiderThanTheScreenIsDrawnAsFarAsTheScreenShowsIt) {
    writePicture("data/people/ann_10x20_2.png", 20, 20);
    const std::string word(200'000, 'w');
    write("data/scene.txt", "people\r\n{\r\nann, data/people/ann_10x20_2.png, 100, 300, facing right, visible\r\n}\r\n"
                            "dialogue\r\n{\r\nann: " + word + "\r\n}\r\n");
    cutScene scene;
    scene.begin("data/scene.txt", "");
    // The clock goes past the scene's opening wait, so the next step already draws the spoken
    // word.
    clock_.advance(2001);
    // The recorded calls are cleared so that one step's texts remain, which the check for a single
    // text relies on.
    platform::recordingBackend()->clearCalls();
    ASSERT_TRUE(scene.step());
    ASSERT_EQ(cutSceneTalkList.size(), 1u);
    // The room for a spoken line runs from the line's own x to the right edge of the screen.
    const int32_t room = platform::graphicsWidth() - cutSceneTalkList.first()->x;
    const std::vector<std::string> texts = recordedTexts();
    input_->addFrame(keyHitsFrame({platform::key::kEscape}));
    EXPECT_FALSE(scene.step());
    scene.end();

    ASSERT_EQ(texts.size(), 1u);
    const std::string& spoken = texts[0];
    EXPECT_EQ(spoken, platform::upper(word.substr(0, spoken.size())));
    EXPECT_GE(platform::textWidth(spoken), room) << "as far as the screen's edge";
    EXPECT_LT(platform::textWidth(spoken.substr(1)), room) << "and no character beyond it";
}

TEST_F(CutSceneTest, ASpokenLineLastsSevenOrTenFramesACharacter) {
    const auto speaker = std::make_shared<cutSceneCharacter>();
    // Nine characters at 10 frames each give 90, but ten at 7 frames each give 70: the rate
    // changes at ten characters, so the longer line is the shorter-lived one.
    EXPECT_EQ(cutSceneTalk::Create(speaker, "123456789")->life, 90);
    EXPECT_EQ(cutSceneTalk::Create(speaker, "1234567890")->life, 70);
}

TEST_F(CutSceneTest, ASceneShowsItsCardSpeaksItsLinesInTurnAndEnds) {
    writePicture("data/people/ann_10x20_2.png", 20, 20);
    writePicture("data/people/bo_10x20_2.png", 20, 20);
    // The names are spelt in different cases in the two sections, one speaker does not exist, one
    // line holds a second colon, and the ambient colour section is empty.
    write("data/scene.txt",
          "people\r\n{\r\nAnn, data/people/ann_10x20_2.png, 100, 300, facing right, visible\r\n"
          "Bo, data/people/bo_10x20_2.png, 200, 300, facing left, invisible\r\n}\r\n"
          "dialogue\r\n{\r\nann: Hello there: not said\r\nnobody: lost line\r\nBO: Bye\r\n}\r\n"
          "text\r\n{\r\nThe meeting\r\n}\r\nambientcolour\r\n{\r\n}\r\n");
    // begin writes the plot point into the record of yourShip, so there has to be a player first.
    makePlayer();
    const auto note = std::make_shared<notification>();
    notificationList.add(note);
    note->active = 1;

    cutScene scene;
    scene.begin("data/scene.txt", "met ann");
    EXPECT_EQ(yourShip->record.plotPoint, "MET ANN");
    EXPECT_EQ(cutSceneRunning, 1);
    EXPECT_EQ(note->active, 0) << "notifications wait";
    EXPECT_TRUE(drewRecordedText("THE MEETING")) << "the title card";
    ASSERT_EQ(cutSceneCharacterList.size(), 2u);
    const auto ann = scene.getCharFromName("ANN");
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->direction, 1);
    EXPECT_EQ(scene.getCharFromName("bo")->visible, 0);
    ASSERT_EQ(cutSceneTalkList.size(), 2u) << "the line of nobody is dropped";
    // Of "Hello there: not said" just the part up to the next colon is spoken; a line's text
    // therefore cannot hold a colon.
    EXPECT_EQ(cutSceneTalkList[0]->txt, "Hello there");

    std::vector<std::string> spoken;
    bool annTinted = false;
    int frames = 0;
    // The scene must end by itself here, as no input is queued. The limit of 5000 frames keeps a
    // scene that never ends from hanging the test.
    while (scene.step() && frames < 5000) {
        for (const auto& call : recordedCallsOf(platform::DrawKind::Image))
            if (call.image == ann->image && call.state.red == 254 && call.state.green == 254 && call.state.blue == 254)
                annTinted = true;
        for (const auto& text : recordedTexts())
            if (spoken.empty() || spoken.back() != text) spoken.push_back(text);
        // Clearing after the look at the calls leaves one step's draws for the next round. The
        // first round still sees the title card drawn by begin.
        platform::recordingBackend()->clearCalls();
        clock_.advance(15);
        ++frames;
    }
    EXPECT_LT(frames, 5000) << "the scene ends after its last line and the pause";
    EXPECT_TRUE(annTinted) << "an empty ambient colour draws with 254";
    const auto hello = std::find(spoken.begin(), spoken.end(), "HELLO THERE");
    ASSERT_NE(hello, spoken.end());
    // The search starts at the first line's place, so finding "BYE" proves that it came later.
    EXPECT_NE(std::find(hello, spoken.end(), "BYE"), spoken.end()) << "the lines in turn";
    // step returning false does not tidy up: end empties the figures, wakes the notifications and
    // sets the zoom, and has to be called by whoever drives the scene.
    scene.end();
    EXPECT_EQ(cutSceneRunning, 0);
    EXPECT_TRUE(cutSceneCharacterList.empty());
    EXPECT_EQ(note->active, 1);
    EXPECT_DOUBLE_EQ(zoom, 0.7);
    // This list is global and the fixture does not empty it.
    notificationList.clear();
}

TEST_F(CutSceneTest, EscapeEndsASceneAndAClickCutsALineShort) {
    writePicture("data/people/ann_10x20_2.png", 20, 20);
    write("data/scene.txt",
          "people\r\n{\r\nann, data/people/ann_10x20_2.png, 100, 300, facing right, visible\r\n}\r\n"
          "dialogue\r\n{\r\nann: A long line to be clicked away\r\n}\r\n");
    cutScene scene;
    scene.begin("data/scene.txt", "");
    clock_.advance(2001);
    ASSERT_TRUE(scene.step());
    const auto line = cutSceneTalkList.first();
    // 30 characters at 7 frames each give about 210, so the line cannot have run out by the next
    // step; if it is gone then, the click did it.
    EXPECT_GT(line->life, 100);
    platform::ScriptedFrame click;
    click.mouseHits = {1};
    input_->addFrame(click);
    ASSERT_TRUE(scene.step());
    EXPECT_TRUE(cutSceneTalkList.empty()) << "clicked away";
    input_->addFrame(keyHitsFrame({platform::key::kEscape}));
    EXPECT_FALSE(scene.step());
    scene.end();
}

// With sound effects on, a scene docked and in split drive pauses the station's sounds, the split drive's loops
// and the afterburner, and gives back the first two once it ends; with them off it leaves every channel alone.
TEST_F(CutSceneTest, ASceneSilencesTheGamesLoopsWhileItRunsAndResumesTheStationAndTheSplitDrive) {
    write("data/scene.txt", "text\r\n{\r\nThe end\r\n}\r\n");
    AudibleMixer audible;
    platform::Mixer& mixer = audible.mixer;
    makePlayer();
    // Docked and in split drive at once, so that a single scene has both groups of loops to pause
    // and resume.
    yourShip->docked = 1;
    yourShip->warp = 1;
    // The setting is global and is put back at the end for the tests that follow.
    const int32_t soundEffects = settingsInts[kSettingSoundEffects];
    for (const int32_t on : {1, 0}) {
        SCOPED_TRACE(on != 0 ? "sound effects on" : "sound effects off");
        settingsInts[kSettingSoundEffects] = on;
        for (auto& channel : stationChannels) channel = mixer.play(audible.sound);
        for (auto& channel : warpLoopChannels) channel = mixer.play(audible.sound);
        afterburnerChannel = mixer.play(audible.sound);
        const auto playing = [&](platform::ChannelId channel) { return mixer.isPlaying(channel); };
        cutScene scene;
        scene.begin("data/scene.txt", "");
        // With sound effects on, the channels must be silent during the scene; with them off, the
        // scene must not touch them and they go on playing.
        for (const auto channel : stationChannels) EXPECT_EQ(playing(channel), on == 0);
        for (const auto channel : warpLoopChannels) EXPECT_EQ(playing(channel), on == 0);
        EXPECT_EQ(playing(afterburnerChannel), on == 0);
        scene.end();
        for (const auto channel : stationChannels) EXPECT_TRUE(playing(channel));
        for (const auto channel : warpLoopChannels) EXPECT_TRUE(playing(channel));
        EXPECT_EQ(playing(afterburnerChannel), on == 0) << "the afterburner waits for its own key";
        // The channels are stopped before the second pass starts new ones in their place.
        mixer.stopAll();
    }
    // The stored channel ids belong to sounds that have been stopped, so they are reset and later
    // code does not act on them.
    stationChannels = {};
    warpLoopChannels = {};
    afterburnerChannel = 0;
    settingsInts[kSettingSoundEffects] = soundEffects;
}

// A script asks for a scene in the middle of a screen's frame: the scene draws on the whole screen, and the
// screen gets back its clipping, colours and font, and none of the scene's clicks and keys (the Escape that ended
// the scene would otherwise also close the screen).
TEST_F(CutSceneTest, APlayedSceneGivesTheScreenThatAskedBackAsItWas) {
    write("data/scene.txt", "text\r\n{\r\nThe end\r\n}\r\n");
    platform::setViewport(100, 110, 300, 200);  // a list's box
    platform::setClsColor(2, 2, 8);
    platform::setColor(10, 20, 30);
    platform::setFont(bigFont);
    // The copy is taken after the settings above and before the scene, which sets its own colours,
    // font and clipping while it draws.
    const platform::DrawState before = platform::currentDrawState();
    // One frame carries both the Escape and a click, so the checks at the end can show that
    // neither is left over for the caller.
    platform::ScriptedFrame last = keyHitsFrame({platform::key::kEscape});
    last.mouseHits = {1};
    input_->addFrame(last);

    // This one call runs the scene from its beginning to its end and returns when it is over, so
    // the caller's frame stands still meanwhile.
    cutScene::runCutScene("data/scene.txt", "x");
    const auto texts = recordedCallsOf(platform::DrawKind::Text);
    const auto card = std::find_if(texts.begin(), texts.end(), [](const auto& call) { return call.text == "THE END"; });
    ASSERT_NE(card, texts.end());
    // The viewport recorded with the card is compared, not the current one, which is the caller's
    // again by now.
    EXPECT_EQ(card->state.viewport, (platform::Viewport{0, 0, platform::graphicsWidth(), platform::graphicsHeight()}))
        << "the title card on the whole screen";
    const platform::DrawState after = platform::currentDrawState();
    EXPECT_EQ(after.viewport, before.viewport);
    EXPECT_EQ(std::tie(after.clsRed, after.clsGreen, after.clsBlue),
              std::tie(before.clsRed, before.clsGreen, before.clsBlue));
    EXPECT_EQ(std::tie(after.red, after.green, after.blue), std::tie(before.red, before.green, before.blue));
    EXPECT_TRUE(platform::currentFont() == bigFont) << "the caller's font";
    EXPECT_EQ(keyHitThisFrame(platform::key::kEscape), 0);
    EXPECT_EQ(mouseHit1, 0);
    EXPECT_EQ(cutSceneRunning, 0);
}

}  // namespace
}  // namespace game::testing
