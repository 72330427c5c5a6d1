// Ogg Vorbis encoding of the generated sounds.
#include "ogg_writer.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <vorbis/vorbisenc.h>

namespace soundgen {

namespace {

// Closes the file on the early return from writeOggVorbis; the normal end releases the handle and
// closes it by hand.
struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};

// Header and body are separate memory blocks. A short write of either counts as failure, and a
// failed header skips the body.
bool writePage(FILE* f, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f) == static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f) == static_cast<size_t>(page.body_len);
}

}  // namespace

std::string writeOggVorbis(const std::string& path, const Buffer& samples, uint32_t serial, float quality) {
    std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
    if (!f) return "cannot create " + path;

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kRate, quality) != 0) {
        vorbis_info_clear(&info);
        return "vorbis encoder refused its settings for " + path;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // Dropping the top bit keeps the serial non-negative as an int: 0x80000005 becomes 5.
    ogg_stream_init(&stream, static_cast<int>(serial & 0x7FFFFFFF));

    bool ok = true;
    ogg_packet header, headerComment, headerCode;
    // A decoder needs these three packets before the audio. The flush below ends their page, so
    // audio starts on a fresh one.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ok && ogg_stream_flush(&stream, &page)) ok = writePage(f.get(), page);

    const size_t chunk = 4096;
    size_t pos = 0;
    bool eos = false;
    while (ok && !eos) {
        size_t n = std::min(chunk, samples.size() - pos);
        // Reporting zero samples marks the end and lets the encoder give up its last blocks: 10000
        // samples go in as 4096, 4096, 1808, then this call. An empty buffer comes here at once.
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::copy(samples.begin() + static_cast<long>(pos), samples.begin() + static_cast<long>(pos + n), buffer[0]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            pos += n;
        }
        while (ok && vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (ok && vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ok && ogg_stream_pageout(&stream, &page)) {
                    ok = writePage(f.get(), page);
                    // The page carrying the end mark stops the outer loop; without this it would
                    // go on reporting zero samples.
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }

    // The encoder state refers to info, so info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // Closing flushes buffered bytes and can fail, which the deleter would hide. It stands left of
    // && so that it also runs after a failed write.
    ok = (std::fclose(f.release()) == 0) && ok;
    return ok ? "" : "cannot write " + path;
}

}  // namespace soundgen
