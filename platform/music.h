// Streamed background music: Ogg Vorbis files decoded a little ahead into a buffer (each frame, and by a reader
// thread while a frame takes long) and played through the sound-effect mixer on numbered music channels. Streams and channels are small integers; stream 0 is "no
// stream", and every call with it does nothing and reports 0.
#pragma once

#include <string>

namespace platform {

inline constexpr int kMusicAnyChannel = -1;  // play on the first free music channel
inline constexpr int kMusicLoopOff = 1;      // stream open modes
inline constexpr int kMusicLoopNormal = 2;
inline constexpr int kMusicMaxVolume = 255;

// Output and driver choice are kept for the record: Linux has one output, the default audio device.
void setMusicOutput(int output);
void setMusicDriver(int driver);

// Starts music with the given number of channels (the mixer always runs at its own rate) and the reader thread;
// true even without an audio device, in which case music stays silent.
bool startMusic(int sampleRate, int channels, int flags);
// Closes every stream and ends the reader thread; music can be started again afterwards.
void stopMusic();

// How far ahead streams opened from now on are decoded, in milliseconds (at least 100).
void setMusicStreamBufferMs(int ms);

// Opens an Ogg Vorbis file (a game path, see resolvePath) as a stream (mode kMusicLoopOff or kMusicLoopNormal); 0 when it cannot be read.
int openMusicStream(const std::string& path, int mode);
// Plays the stream from its current place on a music channel (or the first free one); returns the channel, or -1.
int playMusicStream(int channel, int stream);
// Sets a music channel's volume, 0..255 (clamped); it holds for whatever plays on the channel.
bool setMusicChannelVolume(int channel, int volume);
// Length and playing position in bytes of 16-bit stereo sound; the position never passes the length.
int musicStreamLength(int stream);
int musicStreamPosition(int stream);
// Decodes ahead for every open stream; called once per frame.
void updateMusicStreams();
// Stops and closes a stream; false for 0 or a stream that is not open.
bool closeMusicStream(int stream);

}  // namespace platform
