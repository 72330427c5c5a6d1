// Music streams on SDL's dummy audio device: position and length in bytes, looping, channels and volumes, and
// stream 0 and unreadable files handled without effect.
#include "platform/music.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio_files.h"
#include "temp_folder.h"
#include "platform/sound.h"

namespace {

// Plays short generated tracks in real time and checks what the music calls report about them.
// SetUp writes the tracks and starts the output; each test then opens streams, which are int
// handles with 0 for none, and plays them on numbered channels. Positions follow the clock, so the
// tests wait longer than a track lasts and check order and bounds rather than exact values on the
// way. The mixer's channel count shows how many streams hold a channel.
class MusicTest : public TempFolderTest {
protected:
    // The last argument 0 keeps a driver already set in the environment.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    void SetUp() override {
        TempFolderTest::SetUp();
        put("music/track.ogg", testaudio::oggBytes(44100, 33075));  // 0.75 s
        put("music/short.ogg", testaudio::oggBytes(44100, 4410));   // 0.1 s
        platform::setMusicOutput(1);
        // If this fails, the test body is skipped but TearDown still runs, so stopMusic must cope
        // with music that did not start.
        ASSERT_TRUE(platform::startMusic(44100, 32, 0));
        platform::setMusicStreamBufferMs(1000);
        platform::setMusicDriver(0);
    }
    void TearDown() override {
        platform::stopMusic();
        TempFolderTest::TearDown();
    }

    // Calls the per-frame update for `ms` milliseconds, collecting the stream's position after each frame.
    static std::vector<int> framesOfPositions(int stream, int ms) {
        std::vector<int> positions;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // The time is checked only before a frame, so the last sleep can run past the end by about
        // 16 ms.
        while (std::chrono::steady_clock::now() < end) {
            platform::updateMusicStreams();
            positions.push_back(platform::musicStreamPosition(stream));
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        return positions;
    }
};

TEST_F(MusicTest, PositionGrowsMonotonicallyUpToTheLength) {
    ASSERT_TRUE(platform::soundMixer().outputAvailable());
    platform::setMusicStreamBufferMs(200);  // shorter than the track, so the buffer is refilled while it plays
    // The file was written as music/track.ogg: opening has to accept the backslash and the
    // different letter case.
    int stream = platform::openMusicStream("music\\Track.ogg", platform::kMusicLoopOff);
    ASSERT_NE(stream, 0);
    const int length = platform::musicStreamLength(stream);
    // A sample frame counts as 4 bytes, so the length is 132300.
    EXPECT_EQ(length, 33075 * 4);
    EXPECT_EQ(platform::musicStreamPosition(stream), 0);
    EXPECT_EQ(platform::playMusicStream(0, stream), 0);
    std::vector<int> positions = framesOfPositions(stream, 1500);
    ASSERT_FALSE(positions.empty());
    for (size_t i = 1; i < positions.size(); ++i) {
        EXPECT_GE(positions[i], positions[i - 1]) << i;
        EXPECT_LE(positions[i], length) << i;
    }
    // A quarter of the way through 1.5 s is about 0.375 s, the middle of the track, so playback
    // must have begun by then.
    EXPECT_GT(positions[positions.size() / 4], 0);
    EXPECT_EQ(positions.back(), length);  // played to its end
    EXPECT_TRUE(platform::closeMusicStream(stream));
    // Closing ends the handle: a second close fails and the length becomes 0.
    EXPECT_FALSE(platform::closeMusicStream(stream));
    EXPECT_EQ(platform::musicStreamLength(stream), 0);
}

TEST_F(MusicTest, StreamPlaysOnWhileNoFrameUpdatesIt) {
    platform::setMusicStreamBufferMs(200);
    int stream = platform::openMusicStream("music/track.ogg", platform::kMusicLoopOff);
    ASSERT_EQ(platform::playMusicStream(0, stream), 0);
    // A long frame (loading): 1.5 s without updates, more than twice the track and seven times the buffer.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // Only 200 ms fit in the buffer, so reaching the end shows that refilling does not depend on
    // updateMusicStreams.
    EXPECT_EQ(platform::musicStreamPosition(stream), platform::musicStreamLength(stream));
}

TEST_F(MusicTest, LoopingStreamStartsOverAndStaysWithinItsLength) {
    int stream = platform::openMusicStream("music/short.ogg", platform::kMusicLoopNormal);
    ASSERT_NE(stream, 0);
    ASSERT_EQ(platform::playMusicStream(platform::kMusicAnyChannel, stream), 0);
    std::vector<int> positions = framesOfPositions(stream, 600);
    int wraps = 0;
    for (size_t i = 1; i < positions.size(); ++i) {
        // A position below the one before means the track started over. In 600 ms a 0.1 s track
        // could do so about five times; asking for two leaves room for a slow machine.
        wraps += positions[i] < positions[i - 1] ? 1 : 0;
        EXPECT_LE(positions[i], platform::musicStreamLength(stream));
    }
    EXPECT_GE(wraps, 2);
}

TEST_F(MusicTest, StreamZeroAndUnreadableFilesDoNothing) {
    EXPECT_EQ(platform::musicStreamLength(0), 0);
    EXPECT_EQ(platform::musicStreamPosition(0), 0);
    // Failure is -1 because 0 is a valid channel.
    EXPECT_EQ(platform::playMusicStream(0, 0), -1);
    EXPECT_FALSE(platform::closeMusicStream(0));
    EXPECT_EQ(platform::openMusicStream("music/missing.ogg", platform::kMusicLoopOff), 0);
    // The file starts with the Ogg page mark, so looking at the first four bytes is not enough to
    // refuse it.
    put("music/noise.ogg", "OggS and then nothing that decodes");
    EXPECT_EQ(platform::openMusicStream("music/noise.ogg", platform::kMusicLoopOff), 0);
    platform::updateMusicStreams();
    EXPECT_EQ(platform::soundMixer().channelCount(), 0u);
}

TEST_F(MusicTest, ChannelsVolumesAndReplacingAStream) {
    int first = platform::openMusicStream("music/track.ogg", platform::kMusicLoopOff);
    int second = platform::openMusicStream("music/track.ogg", platform::kMusicLoopOff);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, first);
    // Channels run from 0 to 31. A volume out of range still succeeds, a channel out of range does
    // not.
    EXPECT_TRUE(platform::setMusicChannelVolume(0, 0));
    EXPECT_TRUE(platform::setMusicChannelVolume(31, 300));  // clamped
    EXPECT_FALSE(platform::setMusicChannelVolume(32, 100));
    EXPECT_FALSE(platform::setMusicChannelVolume(-1, 100));
    EXPECT_EQ(platform::playMusicStream(32, first), -1);
    EXPECT_EQ(platform::playMusicStream(0, first), 0);
    // Channel 0 is busy, so the free choice falls on 1.
    EXPECT_EQ(platform::playMusicStream(platform::kMusicAnyChannel, second), 1);
    EXPECT_EQ(platform::soundMixer().channelCount(), 2u);
    // A stream played on a busy channel takes it over; the one there stops.
    EXPECT_EQ(platform::playMusicStream(0, second), 1);  // already playing: stays where it is
    int third = platform::openMusicStream("music/short.ogg", platform::kMusicLoopOff);
    EXPECT_EQ(platform::playMusicStream(0, third), 0);
    // The third stream replaced the first on channel 0 and the second kept channel 1, so the count
    // stays at 2.
    EXPECT_EQ(platform::soundMixer().channelCount(), 2u);
    platform::stopMusic();
    EXPECT_EQ(platform::soundMixer().channelCount(), 0u);
    // Stopping the music also invalidates the handles opened before it.
    EXPECT_EQ(platform::musicStreamLength(second), 0);
}

}  // namespace
