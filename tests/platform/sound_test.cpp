// Sound effects: loading WAV and Ogg Vorbis (and refusing bad files), the mixer's channels rendered by hand,
// and the game's mixer on SDL's dummy audio device.
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "audio_files.h"
#include "temp_folder.h"

namespace {

using platform::Mixer;
using platform::SoundPtr;

// Exercises sound loading and mixing at three levels. Loader tests write files into a temporary
// folder and check the decoded frames or the error. Channel tests give a local Mixer
// constant-valued sounds and call render themselves, so results are exact and need no device or
// waiting. Device tests use the one mixer from soundMixer, which runs in real time, and therefore
// sleep or poll. Samples are interleaved left and right, so frame i sits at 2 * i and 2 * i + 1.
SoundPtr constantSound(int frames, float value, bool loop = false, int rate = 44100) {
    auto s = std::make_shared<platform::Sound>();
    s->sampleRate = rate;
    s->loop = loop;
    s->frames.assign(static_cast<size_t>(frames) * 2, value);
    return s;
}

// Renders until the channel ends (or the limit), returning the number of frames that carried sound.
int audibleFrames(Mixer& mixer, int limit) {
    // Rendering goes in blocks of 64 frames, so a limit that is not a multiple of 64 is rounded
    // up. Only the left sample is examined: a sound panned fully right would count as silent.
    std::vector<float> out(2 * 64);
    int audible = 0;
    for (int done = 0; done < limit; done += 64) {
        mixer.render(out.data(), 64);
        for (int i = 0; i < 64; ++i) audible += out[2 * i] != 0.0f ? 1 : 0;
    }
    return audible;
}

using SoundLoad = TempFolderTest;

TEST_F(SoundLoad, WavIsConvertedToStereoFloatAtItsOwnRate) {
    // The two halves differ in value and sign, so the checks on the first and last frames also
    // catch swapped or truncated data.
    put("data/sounds/Mono.wav", testaudio::wavBytes(22050, 1, 100, [](int f, int) { return f < 50 ? 0.5 : -0.25; }));
    std::string error;
    SoundPtr s = platform::loadSound("data\\sounds\\mono.WAV", false, &error);  // game path, other case
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->sampleRate, 22050);
    // Still 100 frames: loading does not resample, and the mixer makes up for the rate when it
    // plays the sound.
    ASSERT_EQ(s->frameCount(), 100);
    EXPECT_NEAR(s->frames[0], 0.5f, 1e-3);
    EXPECT_NEAR(s->frames[1], 0.5f, 1e-3);  // mono copied to both sides
    EXPECT_NEAR(s->frames[2 * 99 + 1], -0.25f, 1e-3);
    EXPECT_FALSE(s->loop);
}

TEST_F(SoundLoad, OggVorbisDecodesToItsLength) {
    put("tone.ogg", testaudio::oggBytes(44100, 22050));
    std::string error;
    SoundPtr s = platform::loadSound("tone.ogg", true, &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->sampleRate, 44100);
    EXPECT_EQ(s->frameCount(), 22050);
    EXPECT_TRUE(s->loop);
    // Vorbis is lossy, so exact samples cannot be compared; a peak above 0.1 shows that the
    // decoded data is not silence.
    float peak = 0;
    for (float v : s->frames) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.1f);
}

TEST_F(SoundLoad, MissingEmptyOrCorruptFilesGiveAnError) {
    const std::string good = testaudio::oggBytes(44100, 8000);
    const std::string goodWav = testaudio::wavBytes(44100, 2, 100, [](int, int) { return 0.1; });
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.ogg", ""},
        {"text.wav", "just some text, not a sound"},
        {"ogg_header_only.ogg", "OggS"},
        {"ogg_garbage.ogg", "OggS" + std::string(2000, '\x5a')},
        {"riff_garbage.wav", "RIFF" + std::string(100, '\x01')},
        {"wav_header_cut.wav", goodWav.substr(0, 30)},
        {"ogg_first_page_only.ogg", good.substr(0, 60)},
    };
    // Each bad file must give both a null sound and a message; one without the other fails the
    // test.
    for (const auto& c : cases) {
        put(c.name, c.bytes);
        std::string error;
        EXPECT_FALSE(platform::loadSound(c.name, false, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    std::string error;
    EXPECT_FALSE(platform::loadSound("missing.ogg", false, &error));
    // The message has to name the file that was not found.
    EXPECT_NE(error.find("missing.ogg"), std::string::npos);
    // A file cut short in the middle of its audio loads what is there or fails, but never crashes.
    put("cut.ogg", good.substr(0, good.size() / 2));
    if (SoundPtr cut = platform::loadSound("cut.ogg", false)) {
        EXPECT_GT(cut->frameCount(), 0);
    }
}

TEST(MixerChannels, VolumeAndPanScaleEachSide) {
    const struct {
        float volume, pan, left, right;
    } cases[] = {
        {1.0f, 0.0f, 0.5f, 0.5f},   {0.5f, 0.0f, 0.25f, 0.25f}, {1.0f, -1.0f, 0.5f, 0.0f},
        {1.0f, 1.0f, 0.0f, 0.5f},   {1.0f, 0.5f, 0.25f, 0.5f},  {2.0f, -3.0f, 0.5f, 0.0f},  // clamped
        {-1.0f, 0.0f, 0.0f, 0.0f},
    };
    // Pan only weakens the side it moves away from. With volume 1 and pan 0.5 the left is 0.5 * (1
    // - 0.5) = 0.25 while the right stays 0.5. Volume 2 and pan -3 act as 1 and -1.
    for (const auto& c : cases) {
        Mixer mixer;
        auto id = mixer.play(constantSound(1000, 0.5f));
        mixer.setVolume(id, c.volume);
        mixer.setPan(id, c.pan);
        float out[2 * 16];
        mixer.render(out, 16);
        EXPECT_NEAR(out[2 * 8], c.left, 1e-6) << c.volume << " " << c.pan;
        EXPECT_NEAR(out[2 * 8 + 1], c.right, 1e-6) << c.volume << " " << c.pan;
    }
}

TEST(MixerChannels, RateAndSampleRateSetHowLongASoundLasts) {
    const struct {
        int soundRate;
        float rate;
        int expected;
    } cases[] = {{44100, 1.0f, 1000}, {44100, 2.0f, 500}, {44100, 0.5f, 2000}, {22050, 1.0f, 2000}};
    // The expected length is 1000 * 44100 / soundRate / rate, so 22050 Hz at rate 1 gives 2000
    // frames. The limit of 8000 leaves room for the channel to end by itself, and the tolerance of
    // 2 allows for rounding at the end.
    for (const auto& c : cases) {
        Mixer mixer;
        auto id = mixer.play(constantSound(1000, 0.5f, false, c.soundRate));
        mixer.setRate(id, c.rate);
        EXPECT_NEAR(audibleFrames(mixer, 8000), c.expected, 2) << c.soundRate << " " << c.rate;
        EXPECT_FALSE(mixer.isPlaying(id));
        EXPECT_EQ(mixer.channelCount(), 0u);  // a finished channel is released
    }
}

TEST(MixerChannels, ChannelsAddUpAndClipAtFullScale) {
    Mixer mixer;
    mixer.play(constantSound(100, 0.25f));
    mixer.play(constantSound(100, 0.5f));
    float out[2 * 4];
    mixer.render(out, 4);
    EXPECT_NEAR(out[0], 0.75f, 1e-6);
    // The first render used only 4 of 100 frames, so all three sounds are now active: 0.25 + 0.5 +
    // 0.9 = 1.65, cut to 1.
    mixer.play(constantSound(100, 0.9f));
    mixer.render(out, 4);
    EXPECT_EQ(out[0], 1.0f);
}

TEST(MixerChannels, CuedChannelIsSilentUntilResumedAndLoopsKeepPlaying) {
    Mixer mixer;
    auto cued = mixer.cue(constantSound(100, 0.5f, true));
    EXPECT_NE(cued, 0u);
    EXPECT_FALSE(mixer.isPlaying(cued));
    // A cued channel gives no sound but keeps its place; its id must still work for resume.
    EXPECT_EQ(audibleFrames(mixer, 640), 0);
    mixer.resume(cued);
    EXPECT_TRUE(mixer.isPlaying(cued));
    // All frames must be non-zero, so a single silent frame where the loop wraps round would fail
    // here.
    EXPECT_EQ(audibleFrames(mixer, 6400), 6400);  // 64 times the sound's length
    EXPECT_TRUE(mixer.isPlaying(cued));
    mixer.pause(cued);
    EXPECT_FALSE(mixer.isPlaying(cued));
    EXPECT_EQ(audibleFrames(mixer, 640), 0);
}

TEST(MixerChannels, StopIsHarmlessOnStoppedUnknownAndZeroChannels) {
    Mixer mixer;
    auto id = mixer.play(constantSound(100, 0.5f, true));
    mixer.stop(id);
    mixer.stop(id);
    mixer.stop(0);
    mixer.stop(12345);
    // Calls on a stopped id are ignored; in particular resume must not bring the looping sound
    // back.
    mixer.setVolume(id, 0.5f);
    mixer.resume(id);
    EXPECT_FALSE(mixer.isPlaying(id));
    EXPECT_EQ(audibleFrames(mixer, 256), 0);
    // Id 0 means that no channel was started, which is also what a null sound gives.
    EXPECT_EQ(mixer.play(nullptr), 0u);
}

TEST(MixerChannels, WithoutOutputNothingStarts) {
    Mixer mixer;
    mixer.setOutputAvailable(false);
    auto id = mixer.play(constantSound(100, 0.5f));
    EXPECT_EQ(id, 0u);
    EXPECT_FALSE(mixer.isPlaying(id));
    mixer.stop(id);
}

TEST(AudioWithoutDevice, GameRunsSilent) {
    // In a fresh process, so the audio device of other tests is not yet open.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process replaces any driver setting with a name SDL does not know, so no device
    // opens. soundMixer must still return a usable mixer; the exit code is 0 only if it reports no
    // output and play returns 0.
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
            platform::selectAudioBackend("openal");
            Mixer& mixer = platform::soundMixer();
            const bool silent = !mixer.outputAvailable() && mixer.play(constantSound(10, 0.5f)) == 0;
            platform::closeAudio();
            std::exit(silent ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// The game's mixer on the real SDL audio device (the dummy driver in the test run).
class DeviceMixer : public testing::Test {
protected:
    // The last argument 0 keeps a driver already set in the environment, so the suite can also be
    // run on another device.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    // The mixer outlives each test, so a channel left looping would otherwise carry over into the
    // next one.
    void TearDown() override { platform::soundMixer().stopAll(); }

    // Polls every 5 ms and returns as soon as the condition holds, so the time limit is only spent
    // on failure.
    template <class Pred>
    static bool waitFor(Pred pred, int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One last look, in case the condition came true during the final sleep.
        return pred();
    }
};

TEST_F(DeviceMixer, BackendNamesKeepTheDefaultDevice) {
    for (const char* name : {"freeaudio", "directsound", "openal", "no such backend", ""}) {
        platform::selectAudioBackend(name);
        EXPECT_TRUE(platform::soundMixer().outputAvailable()) << name;
    }
}

TEST_F(DeviceMixer, CuedLoopingAndOneShotChannelsOnTheDevice) {
    Mixer& mixer = platform::soundMixer();
    ASSERT_TRUE(mixer.outputAvailable());
    // 441 frames at 44100 Hz last 10 ms, so the 100 ms sleep below would be ample for the channel
    // to start if cue did not hold it.
    auto cued = mixer.cue(constantSound(441, 0.1f, true));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(mixer.isPlaying(cued));
    mixer.setVolume(cued, 0.5f);
    mixer.resume(cued);
    auto oneShot = mixer.play(constantSound(2205, 0.1f));  // 50 ms
    EXPECT_TRUE(waitFor([&] { return !mixer.isPlaying(oneShot); }, 2000));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(mixer.isPlaying(cued));  // the 10 ms loop has gone round many times
    mixer.stop(cued);
    mixer.stop(cued);
    EXPECT_FALSE(mixer.isPlaying(cued));
}

}  // namespace
