// Little-endian byte assembly for the file writers (WAV, S3M, IT).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ByteWriter {
    std::vector<uint8_t> bytes;

    void U8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v) {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    // Writes text cut or NUL-padded to exactly width bytes.
    void Text(const std::string& text, size_t width) {
        for (size_t i = 0; i < width; ++i) {
            U8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
        }
    }
    void Zeros(size_t count) { bytes.insert(bytes.end(), count, 0); }
    void PadTo(size_t multiple) {
        while (bytes.size() % multiple != 0) {
            U8(0);
        }
    }
    size_t Size() const { return bytes.size(); }
    // Rewrites a 16- or 32-bit field at an earlier offset once its value is known.
    void PatchU16(size_t at, uint32_t v) {
        bytes[at] = static_cast<uint8_t>(v & 0xFF);
        bytes[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    }
    void PatchU32(size_t at, uint32_t v) {
        PatchU16(at, v & 0xFFFF);
        PatchU16(at + 2, v >> 16);
    }
};

// Writes the bytes to path; false when the file cannot be written.
bool WriteBytesToFile(const std::string& path, const std::vector<uint8_t>& bytes);
