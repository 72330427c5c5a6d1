// Sound loading (WAV through SDL, Ogg Vorbis through vorbisfile), the channel mixer and the audio device.
#include "platform/sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/vorbis_reader.h"

namespace platform {

namespace {

// Turns sound files into stereo float frames in memory and mixes any number of playing sources
// into the audio device's buffer. A loaded sound is wrapped in a source that keeps its own
// position, and the mixer gives each started source a channel under a numeric id. The device's
// callback, on SDL's audio thread, pulls frames from the channels through render, while the game
// changes them by id; one mutex guards the state both sides use. Sounds keep their own sample rate
// until mixing, where each channel is resampled to the output rate.
SoundPtr fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return nullptr;
}

SoundPtr decodeOgg(const std::string& path, bool loop, std::string* error) {
    VorbisReader reader;
    if (!reader.open(path, error)) return nullptr;
    auto sound = std::make_shared<Sound>();
    sound->sampleRate = reader.sampleRate();
    sound->loop = loop;
    // Only a saving of reallocations: the loop below takes whatever length the reader really
    // delivers, so an unknown total does no harm.
    if (reader.totalFrames() > 0) sound->frames.reserve(static_cast<size_t>(reader.totalFrames()) * 2);
    float block[2 * 4096];
    for (;;) {
        int n = reader.read(block, 4096);
        // An error partway drops everything decoded so far; a damaged file never yields a
        // shortened sound.
        if (n < 0) return fail(error, "Corrupt Ogg Vorbis data in " + path);
        if (n == 0) break;
        sound->frames.insert(sound->frames.end(), block, block + 2 * n);
    }
    return sound;
}

SoundPtr decodeWav(const std::string& path, bool loop, std::string* error) {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length))
        return fail(error, "Corrupt WAV file " + path + ": " + SDL_GetError());
    SDL_AudioCVT cvt;
    // Source and target rate are both spec.freq, so this changes only the sample format and
    // channel count; the mixer does the resampling.
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, spec.freq) < 0) {
        SDL_FreeWAV(data);
        return fail(error, "Unsupported WAV format in " + path);
    }
    // SDL converts in place, and the data may grow by up to len_mult on the way, so the buffer is
    // sized for that from the start.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return fail(error, "Unsupported WAV format in " + path);
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    auto sound = std::make_shared<Sound>();
    sound->sampleRate = spec.freq;
    sound->loop = loop;
    // Rounds down to whole stereo frames of 8 bytes: 20 bytes give 2 frames, hence 4 floats, and
    // the last 4 bytes are dropped.
    sound->frames.resize(bytes / (2 * sizeof(float)) * 2);
    std::memcpy(sound->frames.data(), buffer.data(), sound->frames.size() * sizeof(float));
    return sound;
}

// Plays a sound held in memory, from its first frame, starting over at the end when it loops.
class SoundSource final : public AudioSource {
public:
    explicit SoundSource(SoundPtr sound) : sound_(std::move(sound)) {}
    int sampleRate() const override { return sound_->sampleRate; }
    Fetch next(float& left, float& right) override {
        if (pos_ >= sound_->frameCount()) {
            // The check for an empty sound matters when looping: going back to position 0 would
            // otherwise read a frame that does not exist.
            if (!sound_->loop || sound_->frameCount() == 0) return Fetch::End;
            pos_ = 0;
        }
        left = sound_->frames[static_cast<size_t>(2 * pos_)];
        right = sound_->frames[static_cast<size_t>(2 * pos_ + 1)];
        ++pos_;
        return Fetch::Frame;
    }

private:
    SoundPtr sound_;
    int64_t pos_ = 0;
};

}  // namespace

SoundPtr loadSound(const std::string& gamePath, bool loop, std::string* error) {
    const std::string path = resolvePath(gamePath);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return fail(error, "Cannot open sound file " + path);
    // The first four bytes choose the decoder, so the file's extension plays no part.
    char magic[4] = {};
    size_t got = std::fread(magic, 1, sizeof magic, f);
    std::fclose(f);
    SoundPtr sound;
    if (got == 4 && std::memcmp(magic, "OggS", 4) == 0)
        sound = decodeOgg(path, loop, error);
    else if (got == 4 && std::memcmp(magic, "RIFF", 4) == 0)
        sound = decodeWav(path, loop, error);
    else
        return fail(error, "Not a WAV or Ogg Vorbis file: " + path);
    // A null sound passes through here so that the decoder's own error message is kept.
    if (sound && sound->frameCount() == 0) return fail(error, "No sound data in " + path);
    return sound;
}

std::shared_ptr<AudioSource> Mixer::soundSource(const SoundPtr& sound) {
    // Each call makes a new source, so one sound can play on several channels at once, each at its
    // own position.
    return sound ? std::make_shared<SoundSource>(sound) : nullptr;
}

void Mixer::setOutputAvailable(bool available) {
    std::lock_guard lock(mutex_);
    outputAvailable_ = available;
}

bool Mixer::outputAvailable() const {
    std::lock_guard lock(mutex_);
    return outputAvailable_;
}

ChannelId Mixer::start(std::shared_ptr<AudioSource> source, bool paused) {
    if (!source || source->sampleRate() <= 0) return 0;
    std::lock_guard lock(mutex_);
    if (!outputAvailable_) return 0;
    ChannelId id = nextId_++;
    // Id 0 means that nothing was started, so the counter skips it on wrapping round.
    if (nextId_ == 0) nextId_ = 1;
    Channel& ch = channels_[id];
    ch.source = std::move(source);
    ch.paused = paused;
    return id;
}

void Mixer::pause(ChannelId id) {
    std::lock_guard lock(mutex_);
    // An unknown id is ignored here and in the other per-channel calls, since render may already
    // have erased a channel that reached its end.
    if (auto it = channels_.find(id); it != channels_.end()) it->second.paused = true;
}

void Mixer::resume(ChannelId id) {
    std::lock_guard lock(mutex_);
    if (auto it = channels_.find(id); it != channels_.end()) it->second.paused = false;
}

void Mixer::stop(ChannelId id) {
    std::shared_ptr<AudioSource> released;  // freed outside the lock
    std::lock_guard lock(mutex_);
    if (auto it = channels_.find(id); it != channels_.end()) {
        released = std::move(it->second.source);
        channels_.erase(it);
    }
}

void Mixer::stopAll() {
    // Declared before the lock and so destroyed after it is released: the sources are freed
    // without holding up the audio thread, which needs the same mutex in render.
    std::map<ChannelId, Channel> released;
    std::lock_guard lock(mutex_);
    released.swap(channels_);
}

void Mixer::setVolume(ChannelId id, float volume) {
    std::lock_guard lock(mutex_);
    // NaN is tested separately because std::clamp would let it through, and it would then spoil
    // the whole mix.
    if (auto it = channels_.find(id); it != channels_.end())
        it->second.volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::setPan(ChannelId id, float pan) {
    std::lock_guard lock(mutex_);
    if (auto it = channels_.find(id); it != channels_.end())
        it->second.pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
}

void Mixer::setRate(ChannelId id, float rate) {
    std::lock_guard lock(mutex_);
    if (auto it = channels_.find(id); it != channels_.end())
        it->second.rate = std::isnan(rate) ? 1.0f : std::clamp(rate, 1.0f / 64, 64.0f);
}

bool Mixer::isPlaying(ChannelId id) const {
    std::lock_guard lock(mutex_);
    auto it = channels_.find(id);
    return it != channels_.end() && !it->second.paused;
}

size_t Mixer::channelCount() const {
    std::lock_guard lock(mutex_);
    return channels_.size();
}

// Produces one output frame by linear interpolation between cur and nxt, with t as the position
// between them and have as the number of frames held. A 22050 Hz source at rate 1 into 44100 Hz
// output moves t by 0.5, so from t = 0 the output is cur, then the midpoint, and then nxt becomes
// cur. Returns false once the channel is finished; a source that answers Wait gives silence or a
// pause in the advance, but keeps its channel.
bool Mixer::mixFrame(Channel& ch, float& left, float& right) {
    using Fetch = AudioSource::Fetch;
    left = right = 0.0f;
    if (ch.have == 0) {
        Fetch f = ch.source->next(ch.cur[0], ch.cur[1]);
        if (f == Fetch::End) return false;
        if (f == Fetch::Wait) return true;
        ch.have = 1;
    }
    if (ch.have == 1 && !ch.ended) {
        Fetch f = ch.source->next(ch.nxt[0], ch.nxt[1]);
        // The frame in cur is kept, so nothing is lost: a later call asks for nxt again.
        if (f == Fetch::Wait) return true;
        if (f == Fetch::Frame) ch.have = 2;
        else ch.ended = true;
    }
    const float t = static_cast<float>(ch.t);
    // With only one frame held at this point the source has ended, so the last frame is output
    // flat, with nothing to blend towards.
    if (ch.have == 2) {
        left = ch.cur[0] + (ch.nxt[0] - ch.cur[0]) * t;
        right = ch.cur[1] + (ch.nxt[1] - ch.cur[1]) * t;
    } else {
        left = ch.cur[0];
        right = ch.cur[1];
    }
    ch.t += static_cast<double>(ch.source->sampleRate()) / outputRate_ * ch.rate;
    // A step above 1 runs this several times, passing over source frames: at a step of 2.5 from t
    // = 0, two frames are consumed and t is left at 0.5.
    while (ch.t >= 1.0) {
        if (ch.have == 1) {
            if (ch.ended) return false;  // the last frame has been heard
            ch.t = std::min(ch.t, 0.999);  // the next frame is late; wait for it here
            break;
        }
        ch.t -= 1.0;
        ch.cur[0] = ch.nxt[0];
        ch.cur[1] = ch.nxt[1];
        ch.have = 1;
        if (!ch.ended) {
            Fetch f = ch.source->next(ch.nxt[0], ch.nxt[1]);
            if (f == Fetch::Frame) ch.have = 2;
            else if (f == Fetch::End) ch.ended = true;
        }
    }
    return true;
}

void Mixer::render(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
    std::lock_guard lock(mutex_);
    for (auto it = channels_.begin(); it != channels_.end();) {
        Channel& ch = it->second;
        if (ch.paused) {
            ++it;
            continue;
        }
        // Pan only lowers the opposite side: 0.25 gives left 0.75 and right 1 times the volume,
        // and the centre leaves both at full volume.
        const float gainLeft = ch.volume * (ch.pan > 0 ? 1.0f - ch.pan : 1.0f);
        const float gainRight = ch.volume * (ch.pan < 0 ? 1.0f + ch.pan : 1.0f);
        bool alive = true;
        for (int i = 0; i < frames && alive; ++i) {
            float l, r;
            alive = mixFrame(ch, l, r);
            // Added even when mixFrame has just returned false, because that call may have
            // produced the last audible frame; otherwise l and r are 0.
            out[2 * i] += l * gainLeft;
            out[2 * i + 1] += r * gainRight;
        }
        it = alive ? std::next(it) : channels_.erase(it);
    }
    // Limited once after all channels are summed, so 0.8 + 0.7 becomes 1, while loud channels that
    // partly cancel each other are not cut beforehand.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

namespace {

// The default SDL audio device feeding the game's mixer; closed before the mixer goes away.
class AudioDevice {
public:
    AudioDevice() {
        // Stays false if either SDL step below fails; Mixer::start then returns 0 and the game
        // runs without sound.
        mixer.setOutputAvailable(false);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        initialised_ = true;
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &AudioDevice::callback;
        want.userdata = &mixer;
        SDL_AudioSpec have{};
        // The final 0 allows no deviation from the requested format, so SDL converts if the
        // hardware differs, and the callback can rely on stereo floats at kRate.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) return;
        mixer.setOutputAvailable(true);
        // SDL opens a device paused; this starts the callbacks.
        SDL_PauseAudioDevice(device_, 0);
    }
    ~AudioDevice() { close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    void close() {
        // Closing the device first ends the callbacks. Output is then marked unavailable before
        // the channels are dropped, so that no new one can start in between. The cleared members
        // make a second close harmless, as when the destructor follows closeAudio.
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        device_ = 0;
        mixer.setOutputAvailable(false);
        mixer.stopAll();
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialised_ = false;
    }

    static constexpr int kRate = 44100;
    Mixer mixer{kRate};

private:
    static void callback(void* userdata, Uint8* stream, int len) {
        // The length arrives in bytes, 8 to a stereo float frame: 8192 bytes are 1024 frames.
        static_cast<Mixer*>(userdata)->render(reinterpret_cast<float*>(stream),
                                              len / static_cast<int>(2 * sizeof(float)));
    }
    SDL_AudioDeviceID device_ = 0;
    bool initialised_ = false;
};

AudioDevice& audioDevice() {
    // Built on the first call, which therefore opens the device. It is built only once, so after
    // closeAudio the mixer can still be called but starts no more channels.
    static AudioDevice device;
    return device;
}

}  // namespace

Mixer& soundMixer() { return audioDevice().mixer; }

void selectAudioBackend(const std::string&) { audioDevice(); }

void closeAudio() { audioDevice().close(); }

}  // namespace platform
