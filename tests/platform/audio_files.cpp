// Writers for the test audio files: a minimal RIFF/WAVE header with 16-bit samples, and vorbisenc for Ogg.
#include "audio_files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace testaudio {

namespace {

// Emits the low byte first, as RIFF wants, whatever the byte order of the host: 0x1234 becomes 34
// 12. put32 relies on this by passing its low half first.
void put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& s, uint32_t v) {
    put16(s, static_cast<uint16_t>(v & 0xFFFF));
    put16(s, static_cast<uint16_t>(v >> 16));
}

}  // namespace

std::string wavBytes(int rate, int channels, int frames, const std::function<double(int, int)>& sample) {
    // The product is formed in int before the cast, so it has to fit there. 100 stereo frames give
    // 400 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    std::string s = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data chunk's head make 36.
    put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);  // PCM
    put16(s, static_cast<uint16_t>(channels));
    put32(s, static_cast<uint32_t>(rate));
    put32(s, static_cast<uint32_t>(rate * channels * 2));
    put16(s, static_cast<uint16_t>(channels * 2));
    put16(s, 16);
    s += "data";
    put32(s, dataBytes);
    // Channels vary fastest, which gives the interleaved order of PCM. Full scale 1.0 becomes
    // 32767 and -1.0 becomes -32767.
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            put16(s, static_cast<uint16_t>(static_cast<int16_t>(std::lround(sample(f, c) * 32767.0))));
    return s;
}

std::string oggBytes(int rate, int frames) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, rate, 0.1f) != 0) throw std::runtime_error("vorbis encoder init failed");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    std::string out;
    ogg_page og;
    // Without flush a page comes out only once libogg finds it full enough; with flush, whatever
    // is waiting is forced out.
    auto drainPages = [&](bool flush) {
        while (flush ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            out.append(reinterpret_cast<const char*>(og.header), static_cast<size_t>(og.header_len));
            out.append(reinterpret_cast<const char*>(og.body), static_cast<size_t>(og.body_len));
        }
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Vorbis wants the first audio packet to begin a fresh page, so the headers are flushed here.
    drainPages(true);
    const int block = 1024;
    // For 2500 frames n runs 1024, 1024, 452 and then 0; that last pass ends the stream.
    for (int done = 0;;) {
        int n = std::min(block, frames - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i) {
                // The phase comes from done + i, so the sine runs on unbroken across blocks.
                float v = 0.25f * static_cast<float>(std::sin((done + i) * 2.0 * 3.14159265 * 440.0 / rate));
                buf[0][i] = v;
                buf[1][i] = v;
            }
            done += n;
        }
        // Writing 0 samples tells the encoder the input is over, and the blocks still held back
        // come out below.
        vorbis_analysis_wrote(&vd, n > 0 ? n : 0);
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                drainPages(false);
            }
        }
        if (n <= 0) break;
    }
    drainPages(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace testaudio
