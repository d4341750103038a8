// The archive reader. Every length read from a file is checked against the file before anything
// is allocated or read, so a truncated or corrupt archive gives false or null instead of reading
// outside a buffer; every entry that loads has exactly the size its directory record promises.
#include "archive/datafile.h"

#include <cstring>
#include <new>

#include "archive/byte_order.h"
#include "archive/chunk_pipeline.h"
#include "archive/datafile_record.h"
#include "archive/resource_filter.h"

namespace {

constexpr uint8_t kMagic[4] = {'C', 'F', 'L', '3'};
constexpr uint8_t kTrailerMagic[4] = {'3', 'C', 'F', 'L'};
constexpr uint32_t kHeaderLength = 12;
constexpr uint32_t kTrailerLength = 8;

// The length of the file behind the handle, leaving its position alone; -1 when it cannot be
// measured or when the format's signed 32-bit positions cannot address all of it.
int64_t FileLength(FILE* file) {
    const long position = std::ftell(file);
    if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) {
        return -1;
    }
    const long length = std::ftell(file);
    if (std::fseek(file, position, SEEK_SET) != 0 || length < 0 || length > INT32_MAX) {
        return -1;
    }
    return length;
}

bool ReadAt(FILE* file, int64_t position, uint8_t* buffer, size_t count) {
    return position >= 0 && position <= INT32_MAX &&
           std::fseek(file, static_cast<long>(position), SEEK_SET) == 0 &&
           std::fread(buffer, 1, count, file) == count;
}

bool HasMagic(FILE* file, int64_t position, int64_t fileLength, const uint8_t* magic) {
    uint8_t bytes[4];
    return position >= 0 && position <= fileLength - 4 && ReadAt(file, position, bytes, 4) &&
           std::memcmp(bytes, magic, 4) == 0;
}

// The file position of the archive's magic: at `start`, or where the trailer at the end of the
// file points; -1 when neither holds "CFL3".
int64_t FindBase(FILE* file, int64_t start, int64_t fileLength) {
    if (HasMagic(file, start, fileLength, kMagic)) {
        return start;
    }
    uint8_t trailer[kTrailerLength];
    if (fileLength < kTrailerLength || !HasMagic(file, fileLength - 4, fileLength, kTrailerMagic) ||
        !ReadAt(file, fileLength - kTrailerLength, trailer, kTrailerLength)) {
        return -1;
    }
    const int64_t base = fileLength - ReadLE32(trailer);
    return HasMagic(file, base, fileLength, kMagic) ? base : -1;
}

// Reads the Chunk whose length field lies at `position` into a new buffer. The stored length must
// fit in what remains of the file before the buffer is allocated.
bool ReadChunkAt(FILE* file, int64_t position, int64_t fileLength, Chunk* chunk) {
    uint8_t lengthBytes[4];
    if (position < 0 || position > fileLength - 4 || !ReadAt(file, position, lengthBytes, 4)) {
        return false;
    }
    const uint32_t length = ReadLE32(lengthBytes);
    if (length > fileLength - position - 4) {
        return false;
    }
    uint8_t* bytes = new (std::nothrow) uint8_t[length];
    if (bytes == nullptr || std::fread(bytes, 1, length, file) != length) {
        delete[] bytes;
        return false;
    }
    chunk->length = length;
    chunk->bytes = bytes;
    return true;
}

// Decoded directory of the archive at `base` in a new buffer, with the directory size S from the
// header; null when any part of it is missing or S is larger than what it decodes to. Records are
// read while the read position is below S, so a smaller S leaves the records from S on unread.
struct Directory {
    uint8_t* bytes = nullptr;
    uint32_t decodedLength = 0;
    uint32_t size = 0;  // S
};

bool ReadDirectory(FILE* file, int64_t base, int64_t fileLength, Directory* directory) {
    uint8_t header[kHeaderLength];
    if (!ReadAt(file, base, header, kHeaderLength)) {
        return false;
    }
    const int64_t position = base + ReadLE32(header + 4);
    const uint32_t size = ReadLE32(header + 8);
    uint8_t code[4];
    Chunk stored;
    if (position > fileLength - 4 || !ReadAt(file, position, code, 4) ||
        !ReadChunkAt(file, position + 4, fileLength, &stored)) {
        return false;
    }
    uint32_t decodedLength = 0;
    uint8_t* bytes = UnpackChunk(stored, ReadLE32(code), &decodedLength);
    delete[] stored.bytes;
    if (bytes != nullptr && size > decodedLength) {
        delete[] bytes;
        return false;
    }
    directory->bytes = bytes;
    directory->decodedLength = decodedLength;
    directory->size = size;
    return bytes != nullptr;
}

// Every record that starts below S lies whole inside the decoded bytes.
bool DirectoryIsWellFormed(const Directory& directory) {
    uint32_t position = 0;
    DatafileRecord record;
    while (position < directory.size) {
        if (!ParseDatafileRecord(directory.bytes, directory.decodedLength, &position, &record)) {
            return false;
        }
    }
    return true;
}

DatafileEntry* FindEntry(DatafileEntry* entries, const char* name, size_t length, int32_t hash) {
    for (DatafileEntry* entry = entries; entry != nullptr; entry = entry->next) {
        if (entry->hash == hash && entry->nameLength == length &&
            std::memcmp(entry->name, name, length) == 0) {
            return entry;
        }
    }
    return nullptr;
}

// Merges every record into the entries list; a record whose name is already there overrides that
// entry. Running out of memory stops the merge and keeps what was merged.
void MergeDirectory(DatafileEntry** entries, DatafileSource* source, const Directory& directory) {
    uint32_t position = 0;
    DatafileRecord record;
    while (position < directory.size &&
           ParseDatafileRecord(directory.bytes, directory.decodedLength, &position, &record)) {
        const int32_t hash = DatafileNameHash(record.name, record.nameLength);
        DatafileEntry* entry = FindEntry(*entries, record.name, record.nameLength, hash);
        if (entry == nullptr) {
            entry = new (std::nothrow) DatafileEntry;
            char* name =
                entry != nullptr ? new (std::nothrow) char[record.nameLength + 1] : nullptr;
            if (name == nullptr) {
                delete entry;
                return;
            }
            std::memcpy(name, record.name, record.nameLength);
            name[record.nameLength] = '\0';
            entry->name = name;
            entry->nameLength = record.nameLength;
            entry->hash = hash;
            entry->next = *entries;
            *entries = entry;
        }
        entry->filterCode = record.filterCode;
        entry->size = record.size;
        entry->offset = record.offset;
        entry->source = source;
    }
}

// Adds an opened archive as a new source and merges its directory, which it releases. False, with
// the Datafile unchanged, when the directory is malformed or the source cannot be allocated.
bool AddArchive(Datafile& datafile, FILE* handle, const char* path, int64_t base,
                const Directory& directory) {
    DatafileSource* source = nullptr;
    if (DirectoryIsWellFormed(directory)) {
        source = new (std::nothrow) DatafileSource;
    }
    if (source != nullptr && path != nullptr) {
        source->path = new (std::nothrow) char[std::strlen(path) + 1];
        if (source->path == nullptr) {
            delete source;
            source = nullptr;
        } else {
            std::strcpy(source->path, path);
        }
    }
    if (source != nullptr) {
        source->handle = handle;
        source->base = static_cast<int32_t>(base);
        source->next = datafile.sources;
        datafile.sources = source;
        MergeDirectory(&datafile.entries, source, directory);
    }
    delete[] directory.bytes;
    return source != nullptr;
}

// The kept handle of a source, or its file opened anew.
FILE* AcquireHandle(const DatafileSource& source) {
    return source.handle != nullptr ? source.handle : std::fopen(source.path, "rb");
}

void ReleaseHandle(const DatafileSource& source, FILE* file) {
    if (file != source.handle) {
        std::fclose(file);
    }
}

}  // namespace

int32_t DatafileNameHash(const char* name, size_t length) {
    uint32_t hash = 0;
    for (size_t i = 0; i < length; ++i) {
        // The right shift sign-extends, as the hash is defined on a signed value.
        const uint32_t high = static_cast<uint32_t>(static_cast<int32_t>(hash) >> 11);
        hash = ((hash << 21) + high) ^ static_cast<uint8_t>(name[i]);
    }
    return static_cast<int32_t>(hash);
}

Datafile::~Datafile() {
    Close();
}

Datafile* Datafile::Create(const char* path, int32_t offset) {
    Datafile* datafile = new (std::nothrow) Datafile;
    if (datafile != nullptr && !datafile->Open(path, offset)) {
        delete datafile;
        return nullptr;
    }
    return datafile;
}

Datafile* Datafile::Create(FILE* handle) {
    Datafile* datafile = new (std::nothrow) Datafile;
    if (datafile == nullptr) {
        if (handle != nullptr) {
            std::fclose(handle);
        }
        return nullptr;
    }
    if (!datafile->OpenHandle(handle)) {
        delete datafile;
        return nullptr;
    }
    return datafile;
}

bool Datafile::Open(const char* path, int32_t offset) {
    FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr) {
        return false;
    }
    const int64_t length = FileLength(file);
    const int64_t base = length >= 0 ? FindBase(file, offset, length) : -1;
    Directory directory;
    const bool read = base >= 0 && ReadDirectory(file, base, length, &directory);
    std::fclose(file);
    return read && AddArchive(*this, nullptr, path, base, directory);
}

// The Datafile owns the handle from this call on: it keeps it on success and closes it on any
// failure, so the caller never has to guess whether to close it.
bool Datafile::OpenHandle(FILE* handle) {
    if (handle == nullptr) {
        return false;
    }
    const long start = std::ftell(handle);
    const int64_t length = start >= 0 ? FileLength(handle) : -1;
    const int64_t base = length >= 0 ? FindBase(handle, start, length) : -1;
    Directory directory;
    if (base >= 0 && ReadDirectory(handle, base, length, &directory) &&
        AddArchive(*this, handle, nullptr, base, directory)) {
        return true;
    }
    CloseEntryStream(handle);  // unless an earlier archive of this Datafile keeps it
    return false;
}

uint8_t* Datafile::Load(const char* name, uint32_t* outSize) {
    if (outSize != nullptr) {
        *outSize = 0;
    }
    const DatafileEntry* entry = Find(name);
    if (entry == nullptr) {
        return nullptr;
    }
    if (outSize != nullptr) {
        *outSize = entry->size;
    }
    FILE* file = AcquireHandle(*entry->source);
    if (file == nullptr) {
        return nullptr;
    }
    const int64_t length = FileLength(file);
    const int64_t position = int64_t{entry->source->base} + entry->offset;
    Chunk stored;
    const bool read = length >= 0 && ReadChunkAt(file, position, length, &stored);
    ReleaseHandle(*entry->source, file);
    if (!read) {
        return nullptr;
    }
    uint32_t decodedLength = 0;
    uint8_t* data = UnpackChunk(stored, entry->filterCode, &decodedLength);
    delete[] stored.bytes;
    if (data != nullptr && decodedLength != entry->size) {
        delete[] data;
        return nullptr;
    }
    return data;
}

uint32_t Datafile::Size(const char* name) const {
    const DatafileEntry* entry = Find(name);
    return entry != nullptr ? entry->size : 0;
}

bool Datafile::Exists(const char* name) const {
    return Find(name) != nullptr;
}

int32_t Datafile::ReadInto(const char* name, void* buffer, int32_t capacity) {
    uint32_t size = 0;
    uint8_t* data = Load(name, &size);
    if (data == nullptr) {
        return 0;
    }
    uint32_t count = capacity > 0 ? static_cast<uint32_t>(capacity) : 0;
    if (count > size) {
        count = size;
    }
    if (count > 0) {
        std::memcpy(buffer, data, count);
    }
    delete[] data;
    return static_cast<int32_t>(count);
}

FILE* Datafile::OpenEntryStream(const char* name) {
    const DatafileEntry* entry = Find(name);
    if (entry == nullptr) {
        return nullptr;
    }
    FILE* file = AcquireHandle(*entry->source);
    const int64_t position = int64_t{entry->source->base} + entry->offset + 4;
    if (file != nullptr &&
        (position > INT32_MAX || std::fseek(file, static_cast<long>(position), SEEK_SET) != 0)) {
        ReleaseHandle(*entry->source, file);
        return nullptr;
    }
    return file;
}

void Datafile::CloseEntryStream(FILE* handle) {
    if (handle == nullptr) {
        return;
    }
    for (const DatafileSource* source = sources; source != nullptr; source = source->next) {
        if (source->handle == handle) {
            return;
        }
    }
    std::fclose(handle);
}

int32_t Datafile::EntryOffset(const char* name) const {
    const DatafileEntry* entry = Find(name);
    if (entry == nullptr) {
        return 0;
    }
    // A position the format's signed 32-bit arithmetic cannot hold is no position at all.
    const int64_t position = int64_t{entry->source->base} + entry->offset;
    return position <= INT32_MAX ? static_cast<int32_t>(position) : 0;
}

const char* Datafile::CompressorDescription(const char* name) const {
    const DatafileEntry* entry = Find(name);
    return entry != nullptr ? FilterDescription(entry->filterCode & kCompressorMask) : nullptr;
}

const char* Datafile::PreFilterDescription(const char* name) const {
    const DatafileEntry* entry = Find(name);
    return entry != nullptr ? FilterDescription(entry->filterCode & kPreFilterMask) : nullptr;
}

const char* Datafile::PostFilterDescription(const char* name) const {
    const DatafileEntry* entry = Find(name);
    return entry != nullptr ? FilterDescription(entry->filterCode & kPostFilterMask) : nullptr;
}

void Datafile::Close() {
    while (sources != nullptr) {
        DatafileSource* source = sources;
        sources = source->next;
        // A handle opened into this Datafile twice is closed with the last source keeping it.
        CloseEntryStream(source->handle);
        delete[] source->path;
        delete source;
    }
    while (entries != nullptr) {
        DatafileEntry* entry = entries;
        entries = entry->next;
        delete[] entry->name;
        delete entry;
    }
}

const DatafileEntry* Datafile::Find(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    const size_t length = std::strlen(name);
    return FindEntry(entries, name, length, DatafileNameHash(name, length));
}
