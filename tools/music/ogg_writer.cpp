/*
 * Encodes two float channels to Ogg Vorbis in memory with libvorbisenc. The three header packets
 * go out first, then the audio is fed in chunks, and after each chunk DrainBlocks moves whatever
 * is ready from analysis to packets to pages. An empty write then marks the end of the audio, and
 * a last drain and flush collect what is still held back.
 */
#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {

constexpr int kStreamSerial = 0x564F524C;
constexpr int kChunkFrames = 1024;

void AppendPage(const ogg_page& page, std::vector<uint8_t>& out) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Moves every finished block through analysis into the stream and out as pages.
void DrainBlocks(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream,
                 std::vector<uint8_t>& out) {
    // A chunk may complete no block or several, hence the loops. ogg_stream_pageout gives only
    // pages that are due, so a partly filled one stays in the stream until later packets or the
    // final flush.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
            ogg_stream_packetin(&stream, &packet);
            ogg_page page;
            while (ogg_stream_pageout(&stream, &page) != 0) {
                AppendPage(page, out);
            }
        }
    }
}

}  // namespace

std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& left,
                                     const std::vector<float>& right, int rate, float quality) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, rate, quality) != 0) {
        // Only info has been set up at this point, so it is the only thing to clear.
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kStreamSerial);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing forces the headers out even though their page is not full, so that audio starts on
    // a fresh page as Ogg Vorbis requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        AppendPage(page, out);
    }

    const size_t frames = std::min(left.size(), right.size());
    for (size_t at = 0; at < frames; at += kChunkFrames) {
        // The last chunk may be short: 2500 frames go in as 1024, 1024 and 452.
        int count = static_cast<int>(std::min<size_t>(kChunkFrames, frames - at));
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        std::copy_n(left.begin() + static_cast<long>(at), count, buffer[0]);
        std::copy_n(right.begin() + static_cast<long>(at), count, buffer[1]);
        vorbis_analysis_wrote(&dsp, count);
        DrainBlocks(dsp, block, stream, out);
    }
    // A count of zero tells the encoder that the input has ended, which releases the final blocks
    // for the drain below.
    vorbis_analysis_wrote(&dsp, 0);
    DrainBlocks(dsp, block, stream, out);
    while (ogg_stream_flush(&stream, &page) != 0) {
        AppendPage(page, out);
    }

    // Cleared in reverse order of setup. The analysis state refers to info, so info goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
