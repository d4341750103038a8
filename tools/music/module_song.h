// A tracker song as the S3M and IT writers take it: samples, patterns of cells, an order list,
// the initial speed and tempo, and one pan per channel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Note values of a cell: 0..119 is a pitch with 60 as middle C (C-5 in IT, C-4 in S3M).
constexpr uint8_t kNoteCut = 254;
constexpr uint8_t kNoNote = 255;
constexpr uint8_t kNoVolume = 255;

// Effect letters used by the writers and the score (A = 1 ... Z = 26).
constexpr uint8_t kEffectBreak = 3;  // C: break to the next order
constexpr uint8_t kEffectPan = 24;   // X: channel pan 0..255 (IT), 0..128 (S3M)

struct ModuleSample {
    std::string name;
    std::vector<int16_t> frames;  // mono 16-bit PCM
    uint32_t loopBegin = 0;       // frames; loopEnd 0 means not looped
    uint32_t loopEnd = 0;         // frames, one past the last looped frame
    uint32_t baseRate = 44100;    // playback rate of note 60
    uint8_t defaultVolume = 64;   // 0..64
};

struct ModuleCell {
    uint8_t note = kNoNote;
    uint8_t sample = 0;          // 1-based; 0 = none
    uint8_t volume = kNoVolume;  // 0..64 or kNoVolume
    uint8_t effect = 0;          // 0 = none
    uint8_t param = 0;

    bool IsEmpty() const {
        return note == kNoNote && sample == 0 && volume == kNoVolume && effect == 0;
    }
};

struct ModulePattern {
    int rows = 64;
    std::vector<ModuleCell> cells;  // rows * channel count, row-major

    ModuleCell& At(int row, int channel, int channels) { return cells[row * channels + channel]; }
    const ModuleCell& At(int row, int channel, int channels) const {
        return cells[row * channels + channel];
    }
};

struct ModuleSong {
    std::string title;
    int speed = 6;                     // ticks per row, 1..31
    int tempo = 125;                   // 33..255; a tick lasts 2.5 / tempo seconds
    std::vector<uint8_t> channelPans;  // one per channel, 0 (left) .. 64 (right)
    std::vector<ModuleSample> samples;
    std::vector<ModulePattern> patterns;
    std::vector<uint8_t> orders;  // pattern indexes, without end markers

    int Channels() const { return static_cast<int>(channelPans.size()); }
};

// Every pattern has 1..maxRows rows and every order names an existing pattern; otherwise
// error says what is wrong, naming the format.
bool PatternsAndOrdersFit(const ModuleSong& song, int maxRows, const char* format,
                          std::string& error);

// Playing time of the order list once through, in seconds.
double SongSeconds(const ModuleSong& song);
