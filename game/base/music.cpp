// Background music: the music player's fades and track changes over the platform's music streams.
#include "game/base/music.h"

#include <algorithm>
#include <vector>

#include "game/base/diagnostics.h"
#include "game/base/settings.h"
#include "platform/files.h"
#include "platform/music.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

constexpr int kNearTheEndBytes = 7000;  // a track this near its end fades out
constexpr int kEndCheckOneIn = 400;     // the end is looked for on one frame in 400, drawn afresh each frame
constexpr float kLoudest = 100;

bool playableFile(const std::string& file) {
    return platform::fileType(file) == platform::FileType::File && platform::fileSize(file) > 0;
}

std::string bareName(const std::string& path) { return platform::stripExtension(platform::stripFolder(path)); }

}  // namespace

void gameMusic::startMusicFromFile(const std::string& file, float speed, const std::string& mode, int maxVolume) {
    if (!musicPlayer) musicPlayer = std::make_shared<gameMusic>();
    if (settingsInts[kSettingMusic] == 0) return;
    if (!playableFile(file)) {
        debugLog("safe error-> not found music " + file);
        musicPlayer->stop();  // dropped with the player, the old stream would play on unreachable
        musicPlayer.reset();
        return;
    }
    const auto player = musicPlayer;
    currentMusicName = bareName(file);
    player->openMusicStream(file, 0);
    player->play();
    player->setFadeMode(mode, speed, maxVolume);
}

void gameMusic::playSomeRandomMusic() {
    const std::string current = platform::lower(bareName(currentMusicName));
    std::vector<std::string> others;
    for (const auto& entry : platform::listFolder(kBackgroundMusicFolder))
        if (current.empty() || platform::lower(bareName(entry)) != current)
            others.push_back(std::string(kBackgroundMusicFolder) + "/" + entry);
    const int32_t pick = platform::Rand(0, static_cast<int32_t>(others.size()) - 1);
    const std::string picked = pick >= 0 && pick < static_cast<int32_t>(others.size())
                                   ? others[static_cast<size_t>(pick)]
                                   : std::string();
    setVolume(0);
    startMusicFromFile(picked, 2.0f, kMusicFadeUpAndRandom, 100);
}

void gameMusic::setVolume(float v) {
    vol = v;
    maxVol = static_cast<int>(v);
    platform::setMusicChannelVolume(Channel, static_cast<int>(vol));
    platform::updateMusicStreams();
}

int gameMusic::getVolume() const { return static_cast<int>(vol); }

void gameMusic::setFadeMode(const std::string& mode, float speed, int maxVolume) {
    fadeMode = mode;
    if (speed != -1) fadeSpeed = speed;
    if (maxVolume != -1) maxVol = maxVolume;
}

void gameMusic::openMusicStream(const std::string& file, int loop) {
    filename = file;
    if (!playableFile(file)) platform::runtimeError("Cannot find file " + file);
    stop();  // the stream open until now would otherwise play on unreachable
    stream = platform::openMusicStream(file, loop != 0 ? platform::kMusicLoopNormal : platform::kMusicLoopOff);
}

void gameMusic::stop() {
    if (stream == 0) return;
    platform::closeMusicStream(stream);
    stream = 0;
}

void gameMusic::play() { platform::playMusicStream(Channel, stream); }

void gameMusic::update() {
    // The fades run without a stream too (music off): a stream of 0 has length and position 0.
    if (fadeMode == kMusicFadeUpAndRandom) {
        vol += fadeSpeed;
        if (vol > static_cast<float>(maxVol)) fadeMode = "normal";
    } else if (fadeMode == "normal") {
        if (platform::Rand(1, kEndCheckOneIn) == 1 &&
            platform::musicStreamPosition(stream) > platform::musicStreamLength(stream) - kNearTheEndBytes)
            fadeMode = "fade out and random";
    } else if (fadeMode == "fade out and random") {
        vol -= fadeSpeed;
        if (vol < 0) {
            stop();
            playSomeRandomMusic();
        }
    } else if (fadeMode == "fade down and stop") {
        vol -= fadeSpeed;
        if (vol < 0) stop();
    }
    vol = std::clamp(vol, 0.0f, kLoudest);
    platform::setMusicChannelVolume(Channel, static_cast<int>(vol));
    platform::updateMusicStreams();
}

void initFmod() {
    platform::setMusicOutput(1);
    platform::startMusic(44100, 32, 0);
    platform::setMusicStreamBufferMs(1000);
    platform::setMusicDriver(0);
}

void closeFmod() { platform::stopMusic(); }

void updateMusic() {
    // Keeps the player alive through a track change that drops it.
    if (const auto player = musicPlayer) player->update();
}

int getCurrentMusicStream() { return musicPlayer ? musicPlayer->stream : 0; }

}  // namespace game
