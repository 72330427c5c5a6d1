// Music streams: a vorbisfile reader fills a lock-free ring buffer that a mixer channel drains on the audio
// thread. The game's per-frame update fills the buffers, and so does a reader thread of its own a few times a
// second, so that music goes on while a frame takes long (loading).
#include "platform/music.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <memory>
#include <vector>

#include "platform/files.h"
#include "platform/sound.h"
#include "platform/vorbis_reader.h"

namespace platform {

namespace {

constexpr int kBytesPerFrame = 4;  // positions are reported as 16-bit stereo bytes
constexpr int kMaxMusicChannels = 256;

// One open stream. fill() runs under the music lock, next() on the audio thread; the two counters are the only
// state they share.
class MusicStream final : public AudioSource {
public:
    MusicStream(std::unique_ptr<VorbisReader> reader, bool loop, int bufferMs)
        : reader_(std::move(reader)),
          loop_(loop),
          total_(reader_->totalFrames()),
          ring_(2 * static_cast<size_t>(std::max<int64_t>(1024, int64_t{reader_->sampleRate()} * bufferMs / 1000))) {}

    int sampleRate() const override { return reader_->sampleRate(); }

    Fetch next(float& left, float& right) override {
        const uint64_t read = read_.load(std::memory_order_relaxed);
        if (read == written_.load(std::memory_order_acquire)) {
            // The decoder stores its last frames before it says it is done, so look at the count once more.
            if (!decoderDone_.load(std::memory_order_acquire)) return Fetch::Wait;
            if (read == written_.load(std::memory_order_acquire)) return Fetch::End;
        }
        const size_t slot = 2 * (read % capacity());
        left = ring_[slot];
        right = ring_[slot + 1];
        read_.store(read + 1, std::memory_order_release);
        return Fetch::Frame;
    }

    // Decodes until the buffer is full or the file has ended (when looping, it starts over instead).
    void fill() {
        if (decoderDone_.load(std::memory_order_relaxed)) return;
        uint64_t written = written_.load(std::memory_order_relaxed);
        float block[2 * 1024];
        for (;;) {
            const uint64_t free = capacity() - (written - read_.load(std::memory_order_acquire));
            if (free == 0) break;
            int n = reader_->read(block, static_cast<int>(std::min<uint64_t>(free, 1024)));
            if (n == 0 && loop_ && !restartedEmpty_ && reader_->rewind()) {
                restartedEmpty_ = true;  // a second end with nothing read in between: the file holds no sound
                continue;
            }
            if (n <= 0) {
                decoderDone_.store(true, std::memory_order_release);
                break;
            }
            restartedEmpty_ = false;
            for (int i = 0; i < n; ++i, ++written) {
                const size_t slot = 2 * (written % capacity());
                ring_[slot] = block[2 * i];
                ring_[slot + 1] = block[2 * i + 1];
            }
            written_.store(written, std::memory_order_release);
        }
    }

    int64_t lengthBytes() const { return std::max<int64_t>(total_, 0) * kBytesPerFrame; }
    int64_t positionBytes() const {
        int64_t played = static_cast<int64_t>(read_.load(std::memory_order_acquire));
        if (loop_ && total_ > 0) played %= total_;
        return std::min(played * kBytesPerFrame, lengthBytes());
    }

private:
    uint64_t capacity() const { return ring_.size() / 2; }

    std::unique_ptr<VorbisReader> reader_;
    const bool loop_;
    const int64_t total_;
    bool restartedEmpty_ = false;
    std::vector<float> ring_;
    std::atomic<uint64_t> written_{0}, read_{0};
    std::atomic<bool> decoderDone_{false};
};

struct OpenStream {
    std::shared_ptr<MusicStream> stream;
    int channel = -1;  // music channel it was last played on, -1 when not playing
    ChannelId mixerChannel = 0;
};

struct MusicChannel {
    int volume = kMusicMaxVolume;
    int stream = 0;
};

// Everything here is guarded by `mutex`, which the game thread and the reader thread take in turn.
struct MusicState {
    std::mutex mutex;
    int bufferMs = 1000;
    std::vector<MusicChannel> channels = std::vector<MusicChannel>(32);
    std::map<int, OpenStream> streams;
    int nextStream = 1;
    std::thread reader;
    std::condition_variable wake;
    bool stopping = false;

    ~MusicState() { stopReader(); }

    // Ends the reader thread and waits for it; startMusic starts a new one. A thread left waiting would outlive
    // the music: a copy of the process forked meanwhile (as a death test is) then hangs on its way out, in the
    // destruction of `wake`, on a waiter that only the original process has.
    void stopReader() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (reader.joinable()) reader.join();
        stopping = false;  // no reader runs now
    }

    void fillAll() {
        for (auto& [id, s] : streams) s.stream->fill();
    }

    void readAhead() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            fillAll();
            wake.wait_for(lock, std::chrono::milliseconds(100));
        }
    }
};

MusicState& music() {
    static MusicState state;
    return state;
}

OpenStream* findStream(int stream) {
    auto& streams = music().streams;
    auto it = streams.find(stream);
    return it == streams.end() ? nullptr : &it->second;
}

bool validChannel(int channel) { return channel >= 0 && channel < static_cast<int>(music().channels.size()); }

// Stops the stream's mixer channel and frees its music channel; the stream stays open.
void halt(int id, OpenStream& s) {
    soundMixer().stop(s.mixerChannel);
    if (validChannel(s.channel) && music().channels[static_cast<size_t>(s.channel)].stream == id)
        music().channels[static_cast<size_t>(s.channel)].stream = 0;
    s.mixerChannel = 0;
    s.channel = -1;
}

// A music channel is free when nothing plays on it any more.
bool channelFree(const MusicChannel& c) {
    const OpenStream* s = findStream(c.stream);
    return !s || !soundMixer().isPlaying(s->mixerChannel);
}

bool closeStream(int stream) {
    OpenStream* s = findStream(stream);
    if (!s) return false;
    halt(stream, *s);
    music().streams.erase(stream);
    return true;
}

void closeAllStreams() {
    while (!music().streams.empty()) closeStream(music().streams.begin()->first);
}

std::unique_lock<std::mutex> lockMusic() { return std::unique_lock(music().mutex); }

}  // namespace

void setMusicOutput(int) {}
void setMusicDriver(int) {}

bool startMusic(int, int channels, int) {
    soundMixer();  // opens the audio device when there is one
    auto lock = lockMusic();
    closeAllStreams();
    music().channels.assign(static_cast<size_t>(std::clamp(channels, 1, kMaxMusicChannels)), MusicChannel{});
    if (!music().reader.joinable()) music().reader = std::thread([] { music().readAhead(); });
    return true;
}

void stopMusic() {
    {
        auto lock = lockMusic();
        closeAllStreams();
    }
    music().stopReader();
}

void setMusicStreamBufferMs(int ms) {
    auto lock = lockMusic();
    music().bufferMs = std::max(ms, 100);
}

int openMusicStream(const std::string& path, int mode) {
    auto reader = std::make_unique<VorbisReader>();
    if (!reader->open(resolvePath(path), nullptr)) return 0;
    auto lock = lockMusic();
    auto stream = std::make_shared<MusicStream>(std::move(reader), mode == kMusicLoopNormal, music().bufferMs);
    stream->fill();
    int id = music().nextStream++;
    music().streams[id].stream = std::move(stream);
    return id;
}

int playMusicStream(int channel, int stream) {
    auto lock = lockMusic();
    OpenStream* s = findStream(stream);
    if (!s) return -1;
    auto& channels = music().channels;
    if (channel == kMusicAnyChannel) {
        auto freeIt = std::find_if(channels.begin(), channels.end(), channelFree);
        if (freeIt == channels.end()) return -1;
        channel = static_cast<int>(freeIt - channels.begin());
    }
    if (!validChannel(channel)) return -1;
    if (s->channel >= 0 && soundMixer().isPlaying(s->mixerChannel)) return s->channel;
    halt(stream, *s);
    MusicChannel& target = channels[static_cast<size_t>(channel)];
    if (OpenStream* previous = findStream(target.stream)) halt(target.stream, *previous);
    s->mixerChannel = soundMixer().start(s->stream, true);
    soundMixer().setVolume(s->mixerChannel, static_cast<float>(target.volume) / kMusicMaxVolume);
    soundMixer().resume(s->mixerChannel);
    s->channel = channel;
    target.stream = stream;
    return channel;
}

bool setMusicChannelVolume(int channel, int volume) {
    auto lock = lockMusic();
    if (!validChannel(channel)) return false;
    MusicChannel& c = music().channels[static_cast<size_t>(channel)];
    c.volume = std::clamp(volume, 0, kMusicMaxVolume);
    if (OpenStream* s = findStream(c.stream))
        soundMixer().setVolume(s->mixerChannel, static_cast<float>(c.volume) / kMusicMaxVolume);
    return true;
}

int musicStreamLength(int stream) {
    auto lock = lockMusic();
    OpenStream* s = findStream(stream);
    return s ? static_cast<int>(std::min<int64_t>(s->stream->lengthBytes(), INT32_MAX)) : 0;
}

int musicStreamPosition(int stream) {
    auto lock = lockMusic();
    OpenStream* s = findStream(stream);
    return s ? static_cast<int>(std::min<int64_t>(s->stream->positionBytes(), INT32_MAX)) : 0;
}

void updateMusicStreams() {
    auto lock = lockMusic();
    music().fillAll();
}

bool closeMusicStream(int stream) {
    auto lock = lockMusic();
    return closeStream(stream);
}

}  // namespace platform
