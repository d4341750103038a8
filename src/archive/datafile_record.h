// One record of an archive's decoded directory: size, offset, filter code, 2-byte name length and
// the name bytes, packed one after another from the start of the directory.
#pragma once

#include <cstdint>

struct DatafileRecord {
    uint32_t size = 0;           // decoded size of the entry
    uint32_t offset = 0;         // position of the entry's chunk, relative to the archive's base
    uint32_t filterCode = 0;     // filters the entry's chunk was packed with
    const char* name = nullptr;  // not owned, not terminated
    uint16_t nameLength = 0;
};

constexpr uint32_t kDatafileRecordFixedLength = 14;

// The number of bytes the record takes in a directory.
uint32_t DatafileRecordLength(const DatafileRecord& record);
// Writes the record's DatafileRecordLength bytes to the buffer.
void SerializeDatafileRecord(const DatafileRecord& record, uint8_t* buffer);
// Reads the record at *position of a decoded directory of directoryLength bytes and advances the
// position past it; the name points into the directory. False, with nothing changed, when the
// record would run past the end.
bool ParseDatafileRecord(const uint8_t* directory, uint32_t directoryLength, uint32_t* position,
                         DatafileRecord* record);
