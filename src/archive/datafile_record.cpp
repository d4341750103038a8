// Serialising and parsing directory records; parsing never reads past the directory it is given.
#include "archive/datafile_record.h"

#include <cstring>

#include "archive/byte_order.h"

// Packs directory records into little-endian bytes and reads them back: 14 fixed bytes, then the
// unterminated name. DatafileRecordLength gives the buffer size serialising needs, and parsing
// moves the position to where the next record starts.
uint32_t DatafileRecordLength(const DatafileRecord& record) {
    return kDatafileRecordFixedLength + record.nameLength;
}

void SerializeDatafileRecord(const DatafileRecord& record, uint8_t* buffer) {
    WriteLE32(buffer, record.size);
    WriteLE32(buffer + 4, record.offset);
    WriteLE32(buffer + 8, record.filterCode);
    WriteLE16(buffer + 12, record.nameLength);
    if (record.nameLength > 0) {
        std::memcpy(buffer + kDatafileRecordFixedLength, record.name, record.nameLength);
    }
}

bool ParseDatafileRecord(const uint8_t* directory, uint32_t directoryLength, uint32_t* position,
                         DatafileRecord* record) {
    const uint32_t start = *position;
    // The start is tested first because directoryLength - start would wrap around if start were
    // larger.
    if (start > directoryLength || directoryLength - start < kDatafileRecordFixedLength) {
        return false;
    }
    const uint8_t* bytes = directory + start;
    const uint16_t nameLength = ReadLE16(bytes + 12);
    // Cannot wrap, as 14 bytes are known to remain. With 20 left, a 6-byte name fits and a 7-byte
    // one fails.
    if (directoryLength - start - kDatafileRecordFixedLength < nameLength) {
        return false;
    }
    record->size = ReadLE32(bytes);
    record->offset = ReadLE32(bytes + 4);
    record->filterCode = ReadLE32(bytes + 8);
    record->nameLength = nameLength;
    record->name = reinterpret_cast<const char*>(bytes + kDatafileRecordFixedLength);
    *position = start + kDatafileRecordFixedLength + nameLength;
    return true;
}
