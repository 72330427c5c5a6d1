// Sound effects: sounds decoded from WAV or Ogg Vorbis into memory, and the game's own mixer that plays them
// (and streamed music) on channels with pause, volume, pan and rate, on the SDL audio device.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// A sound held in memory as interleaved stereo float frames. Releasing a sound is dropping its pointer; channels
// that still play it keep it until they end.
struct Sound {
    int sampleRate = 44100;
    std::vector<float> frames;  // left, right, left, right, ...
    bool loop = false;
    int64_t frameCount() const { return static_cast<int64_t>(frames.size() / 2); }
};
using SoundPtr = std::shared_ptr<const Sound>;

// Loads a WAV or Ogg Vorbis file (told apart by its contents; the path is a game path, see resolvePath). Returns null with a message in `error` when the
// file is missing, of another kind or corrupt. A looping sound starts over at its end until stopped.
SoundPtr loadSound(const std::string& path, bool loop, std::string* error = nullptr);

// What a mixer channel plays: frames at the source's own sample rate.
class AudioSource {
public:
    enum class Fetch { Frame, Wait, End };
    virtual ~AudioSource() = default;
    virtual int sampleRate() const = 0;
    // The next stereo frame; Wait when none is ready yet (a stream not filled in time), End when finished.
    virtual Fetch next(float& left, float& right) = 0;
};

// Channels are numbered from 1; 0 is "no channel", and every call on 0 or on a finished channel does nothing.
using ChannelId = uint32_t;

// Mixes any number of channels into interleaved stereo float output. Safe to drive from the audio thread while
// the game thread starts and changes channels.
class Mixer {
public:
    explicit Mixer(int outputRate = 44100) : outputRate_(outputRate) {}

    // With no output (no audio device) nothing starts: play and cue give channel 0, and the game runs silent.
    void setOutputAvailable(bool available);
    bool outputAvailable() const;

    ChannelId play(const SoundPtr& sound) { return start(soundSource(sound), false); }
    // A channel that is set up but paused, so its volume, pan and rate can be set before it is heard.
    ChannelId cue(const SoundPtr& sound) { return start(soundSource(sound), true); }
    ChannelId start(std::shared_ptr<AudioSource> source, bool paused);

    void pause(ChannelId id);
    void resume(ChannelId id);
    // Stops and releases the channel; a later call with the same number does nothing.
    void stop(ChannelId id);
    void stopAll();
    // Volume 0..1, pan -1 (left) .. 1 (right), rate a speed factor (1 is the sound's own pitch); values outside
    // are clamped.
    void setVolume(ChannelId id, float volume);
    void setPan(ChannelId id, float pan);
    void setRate(ChannelId id, float rate);
    // True while the channel exists and is not paused; false once it has finished or been stopped.
    bool isPlaying(ChannelId id) const;
    size_t channelCount() const;

    // Fills `frames` stereo frames (2 × frames floats), replacing what was there.
    void render(float* out, int frames);

private:
    struct Channel {
        std::shared_ptr<AudioSource> source;
        bool paused = false;
        float volume = 1.0f, pan = 0.0f, rate = 1.0f;
        // Linear interpolation between the current frame and the next, at fractional position `t`; `have`
        // counts the frames in hand (0 to 2) and `ended` says the source has no more after them.
        float cur[2] = {0, 0}, nxt[2] = {0, 0};
        double t = 0.0;
        int have = 0;
        bool ended = false;
    };
    static std::shared_ptr<AudioSource> soundSource(const SoundPtr& sound);
    // Advances the channel by one output frame; false once its source has ended.
    bool mixFrame(Channel& ch, float& left, float& right);

    const int outputRate_;
    mutable std::mutex mutex_;
    bool outputAvailable_ = true;
    std::map<ChannelId, Channel> channels_;
    ChannelId nextId_ = 1;
};

// The game's mixer on the default audio device, opened on first use. Without a device it stays silent.
Mixer& soundMixer();

// Chooses the audio back-end by the settings' name ("freeaudio", "directsound", "openal" and their variants).
// Linux has one back-end, so every name, known or not, keeps the default device.
void selectAudioBackend(const std::string& name);

// Closes the audio device at program end; channels stop and the mixer stays silent afterwards.
void closeAudio();

}  // namespace platform
