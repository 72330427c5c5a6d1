// The music player on SDL's dummy audio device: a track fades up and plays, near its end fades out and the
// player moves on to another track of the background folder; the MUSIC setting, missing files and a folder
// with one track; the fades of a player without a stream; volumes above 100.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "game/base/music.h"
#include "game/base/settings.h"
#include "platform/music.h"
#include "platform/random.h"
#include "tests/platform/audio_files.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

const std::string kFolder = "data/sounds/music/background/";

class BackgroundMusic : public TempFolderTest {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    void SetUp() override {
        TempFolderTest::SetUp();
        settingsInts.fill(0);
        settingsInts[kSettingMusic] = 1;
        musicPlayer.reset();
        currentMusicName.clear();
        platform::seedRandom(3);
        initFmod();
    }
    void TearDown() override {
        musicPlayer.reset();
        currentMusicName.clear();
        closeFmod();
        settingsInts.fill(0);
        TempFolderTest::TearDown();
    }
    // A track of 0.1 s.
    static void putTrack(const std::string& name) { put(kFolder + name, testaudio::oggBytes(44100, 4410)); }
    // Frames of the music until `done` holds (true) or `frames` have passed (false), 2 ms apart so that the
    // stream plays on.
    static bool framesUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            updateMusic();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
};

TEST_F(BackgroundMusic, ATrackFadesUpPlaysAndMovesOnToAnotherTrackNearItsEnd) {
    putTrack("first.ogg");
    putTrack("second.ogg");
    gameMusic::startMusicFromFile(kFolder + "first.ogg", 2.0f, kMusicFadeUpAndRandom, 100);
    ASSERT_TRUE(musicPlayer);
    const int first = getCurrentMusicStream();
    EXPECT_NE(first, 0);
    EXPECT_EQ(currentMusicName, "first");
    EXPECT_EQ(musicPlayer->vol, 0) << "a new player starts silent";

    for (int frame = 1; frame <= 50; ++frame) updateMusic();
    EXPECT_FLOAT_EQ(musicPlayer->vol, 100);
    EXPECT_EQ(musicPlayer->fadeMode, kMusicFadeUpAndRandom) << "the fade ends only above the maximum";
    updateMusic();
    EXPECT_EQ(musicPlayer->fadeMode, "normal");
    EXPECT_FLOAT_EQ(musicPlayer->vol, 100) << "clamped to 100";

    // The end is noticed on a frame whose 1-in-400 draw succeeds, once the track is within 7000 bytes of it.
    ASSERT_TRUE(framesUntil([] { return musicPlayer->fadeMode == "fade out and random"; }, 20000));
    EXPECT_GT(platform::musicStreamPosition(first), platform::musicStreamLength(first) - 7000);
    ASSERT_TRUE(framesUntil([] { return currentMusicName != "first"; }, 200));
    EXPECT_EQ(currentMusicName, "second") << "never the track just played";
    ASSERT_TRUE(musicPlayer);
    EXPECT_NE(getCurrentMusicStream(), 0);
    EXPECT_NE(getCurrentMusicStream(), first);
    EXPECT_EQ(platform::musicStreamLength(first), 0) << "the old stream is closed";
    EXPECT_EQ(musicPlayer->fadeMode, kMusicFadeUpAndRandom);
    EXPECT_EQ(musicPlayer->vol, 0) << "the next track fades up from silence";
}

TEST_F(BackgroundMusic, WithOneTrackTheMusicEndsAfterIt) {
    putTrack("only.ogg");
    gameMusic::startMusicFromFile(kFolder + "only.ogg", 2.0f, kMusicFadeUpAndRandom, 100);
    ASSERT_NE(getCurrentMusicStream(), 0);
    musicPlayer->setFadeMode("fade out and random", 50, -1);
    ASSERT_TRUE(framesUntil([] { return !musicPlayer; }, 10));
    EXPECT_EQ(getCurrentMusicStream(), 0);
    updateMusic();  // nothing to update
}

TEST_F(BackgroundMusic, MusicOffAndMissingFilesStartNothing) {
    putTrack("first.ogg");
    settingsInts[kSettingMusic] = 0;
    gameMusic::startMusicFromFile(kFolder + "first.ogg", 2.0f, kMusicFadeUpAndRandom, 100);
    ASSERT_TRUE(musicPlayer) << "the player exists without a stream";
    EXPECT_EQ(getCurrentMusicStream(), 0);
    // Its fades still run: the fade-up climbs its speed a frame, and past the top the player plays on.
    musicPlayer->setFadeMode(kMusicFadeUpAndRandom, 2.0f, 100);
    for (int frame = 0; frame < 10; ++frame) updateMusic();
    EXPECT_FLOAT_EQ(musicPlayer->vol, 20);
    ASSERT_TRUE(framesUntil([] { return musicPlayer->fadeMode == "normal"; }, 60));

    // A track that ends while MUSIC is off is closed; the player stays, without a stream.
    settingsInts[kSettingMusic] = 1;
    gameMusic::startMusicFromFile(kFolder + "first.ogg", 2.0f, kMusicFadeUpAndRandom, 100);
    ASSERT_NE(getCurrentMusicStream(), 0);
    settingsInts[kSettingMusic] = 0;
    musicPlayer->setFadeMode("fade out and random", 50, -1);
    ASSERT_TRUE(framesUntil([] { return getCurrentMusicStream() == 0; }, 10));
    ASSERT_TRUE(musicPlayer);
    for (int frame = 0; frame < 10; ++frame) updateMusic();
    EXPECT_EQ(getCurrentMusicStream(), 0);

    // A start that fails drops the player and closes the stream it was playing.
    settingsInts[kSettingMusic] = 1;
    put(kFolder + "empty.ogg", "");
    for (const std::string& missing : {kFolder + "none.ogg", kFolder + "empty.ogg", std::string()}) {
        gameMusic::startMusicFromFile(kFolder + "first.ogg", 2.0f, kMusicFadeUpAndRandom, 100);
        const int playing = getCurrentMusicStream();
        ASSERT_NE(playing, 0);
        gameMusic::startMusicFromFile(missing, 2.0f, kMusicFadeUpAndRandom, 100);
        EXPECT_FALSE(musicPlayer) << "'" << missing << "' drops the player";
        EXPECT_EQ(getCurrentMusicStream(), 0);
        EXPECT_EQ(platform::musicStreamLength(playing), 0) << "'" << missing << "' closes the track that played";
    }
}

TEST_F(BackgroundMusic, VolumesAboveAHundredAreClampedAndFadeDownAndStopEndsTheStream) {
    putTrack("first.ogg");
    gameMusic::startMusicFromFile(kFolder + "first.ogg", 1.3f, kMusicFadeUpAndRandom, 100);
    musicPlayer->setVolume(130);
    EXPECT_EQ(musicPlayer->maxVol, 130);
    EXPECT_EQ(musicPlayer->getVolume(), 130);
    updateMusic();
    EXPECT_FLOAT_EQ(musicPlayer->vol, 100) << "the stream never gets more than 100";
    EXPECT_EQ(musicPlayer->fadeMode, "normal");

    musicPlayer->setFadeMode("fade down and stop", 40, -1);
    EXPECT_FLOAT_EQ(musicPlayer->fadeSpeed, 40);
    EXPECT_EQ(musicPlayer->maxVol, 130) << "-1 keeps the maximum";
    for (int frame = 0; frame < 3; ++frame) updateMusic();
    EXPECT_EQ(getCurrentMusicStream(), 0);
    EXPECT_TRUE(musicPlayer) << "the player stays, silent";
}

}  // namespace
}  // namespace game
