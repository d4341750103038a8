/*
 * Builds a WAV file in memory, header first and then the samples in the order given, with both
 * size fields worked out beforehand from the sample count.
 */
#include "wav_writer.h"

#include "byte_writer.h"

std::vector<uint8_t> EncodeWav16(const std::vector<int16_t>& interleaved, int channels, int rate) {
    const uint32_t dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
    const uint32_t blockAlign = static_cast<uint32_t>(channels) * 2;
    ByteWriter w;
    w.Text("RIFF", 4);
    // Counts what follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's head, then the samples.
    w.U32(36 + dataBytes);
    w.Text("WAVE", 4);
    w.Text("fmt ", 4);
    w.U32(16);
    w.U16(1);  // integer PCM
    w.U16(static_cast<uint32_t>(channels));
    w.U32(static_cast<uint32_t>(rate));
    w.U32(static_cast<uint32_t>(rate) * blockAlign);
    w.U16(blockAlign);
    w.U16(16);
    w.Text("data", 4);
    w.U32(dataBytes);
    for (int16_t s : interleaved) {
        w.U16(static_cast<uint16_t>(s));
    }
    return w.bytes;
}
