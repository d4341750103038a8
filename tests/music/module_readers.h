// Independent readers of the S3M and IT files the writers produce, written from the format
// descriptions: they give back what a player would see, or an error saying where it went wrong.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ReadCell {
    int row = 0;
    int channel = 0;
    int note = -1;    // as written in the file; -1 when absent
    int sample = -1;  // -1 when absent
    int volume = -1;
    int effect = -1;
    int param = -1;

    bool operator==(const ReadCell& o) const {
        return row == o.row && channel == o.channel && note == o.note && sample == o.sample &&
               volume == o.volume && effect == o.effect && param == o.param;
    }
};

struct ReadSample {
    std::string magic;
    uint32_t length = 0, loopBegin = 0, loopEnd = 0, baseRate = 0;
    int flags = 0;
    int defaultVolume = 0;
    std::vector<int16_t> frames;
};

struct ReadPattern {
    int rows = 0;  // rows stored (S3M: the number of row terminators)
    std::vector<ReadCell> cells;
};

struct ReadModule {
    std::string error;  // empty when the file read cleanly
    std::string magic;
    int orderCount = 0;  // as in the header, end markers included
    std::vector<int> orders;
    int speed = 0, tempo = 0;
    int trackerVersion = 0;
    std::vector<int> channelSettings;  // S3M: the 32 setting bytes; IT: the 64 pan bytes
    std::vector<int> panTable;         // S3M only
    std::vector<ReadSample> samples;
    std::vector<ReadPattern> patterns;
};

ReadModule ReadS3m(const std::vector<uint8_t>& file);
ReadModule ReadIt(const std::vector<uint8_t>& file);
