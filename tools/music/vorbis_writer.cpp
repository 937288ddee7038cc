// Ogg Vorbis encoding: the usual libvorbisenc sequence (headers, then analysis blocks as
// they come out of the encoder, then the end of stream), pages written as they fill.
#include "vorbis_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace music {
namespace {

// Feeds a stereo buffer through libvorbis in small chunks and writes each finished Ogg page
// straight to disk. writeVorbis does the set-up and teardown, while an Encoder carries the library
// state, the open file and the write status between the helpers. Every submitted chunk is drained
// before the next one, so finished packets do not pile up in the encoder.
constexpr int SERIAL = 0x6a75626c;
constexpr size_t CHUNK = 1024;

struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    FILE* file = nullptr;
    // Once a write fails this stays false and the && in writePages skips later writes; encoding
    // runs on and writeVorbis reports the failure at the end.
    bool ok = true;

    // Without `flush` a page comes out only when enough data has gathered; with it, partly filled
    // pages are forced out too.
    void writePages(bool flush)
    {
        ogg_page page;
        while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            ok = ok && fwrite(page.header, 1, page.header_len, file) == static_cast<size_t>(page.header_len);
            ok = ok && fwrite(page.body, 1, page.body_len, file) == static_cast<size_t>(page.body_len);
        }
    }
    void drain()
    {
        ogg_packet packet;
        // A submitted chunk may complete no block or several, and a block may release no packet or
        // several, hence the two loops.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                writePages(false);
            }
        }
    }
};

void writeHeaders(Encoder& e)
{
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    // Vorbis in Ogg requires audio to begin on a fresh page, so the header pages are flushed here.
    e.writePages(true);
}

void writeSamples(Encoder& e, const StereoBuffer& audio)
{
    for (size_t start = 0; start < audio.frames(); start += CHUNK) {
        // The last chunk takes the remainder: 2500 frames go in as 1024, 1024 and 452.
        const size_t n = std::min(CHUNK, audio.frames() - start);
        float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) {
            buffer[0][i] = audio.left[start + i];
            buffer[1][i] = audio.right[start + i];
        }
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
        e.drain();
    }
    // A count of zero tells the encoder that the input has ended; the last drain and flush then
    // bring out what it still held.
    vorbis_analysis_wrote(&e.dsp, 0);
    e.drain();
    e.writePages(true);
}

} // namespace

bool writeVorbis(const StereoBuffer& audio, float quality, const std::string& path, std::string& error)
{
    Encoder e;
    vorbis_info_init(&e.info);
    if (vorbis_encode_init_vbr(&e.info, 2, SAMPLE_RATE, quality) != 0) {
        vorbis_info_clear(&e.info);
        error = "the encoder refused quality " + std::to_string(quality);
        return false;
    }
    // Opened only after the encoder accepts the settings, so a refused quality leaves an existing
    // file untouched.
    e.file = std::fopen(path.c_str(), "wb");
    if (!e.file) {
        vorbis_info_clear(&e.info);
        error = "cannot write " + path;
        return false;
    }
    vorbis_comment_init(&e.comment);
    vorbis_comment_add_tag(&e.comment, "TITLE", "jubilee");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, SERIAL);
    writeHeaders(e);
    writeSamples(e, audio);
    ogg_stream_clear(&e.stream);
    vorbis_block_clear(&e.block);
    vorbis_dsp_clear(&e.dsp);
    vorbis_comment_clear(&e.comment);
    // The info goes last because the dsp state refers to it.
    vorbis_info_clear(&e.info);
    // fclose writes out buffered data, so its failure counts as a failed write.
    const bool closed = std::fclose(e.file) == 0;
    if (!e.ok || !closed)
        error = "cannot write " + path;
    return e.ok && closed;
}

} // namespace music
