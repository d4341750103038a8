// The reader of "CFL3" archives: opens one or more archives, keeps their directories in memory and
// decodes entries into fresh buffers. It never prints; every failure is a false or null result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "archive/chunk.h"

// One opened archive file.
struct DatafileSource {
    FILE* handle = nullptr;  // kept open when opened from a handle
    char* path = nullptr;    // owned copy when opened by path
    int32_t base = 0;        // file position of the archive's magic
    DatafileSource* next = nullptr;
};

// One directory entry, at most one per name across all opened archives.
struct DatafileEntry {
    char* name = nullptr;     // owned, NUL-terminated
    uint16_t nameLength = 0;  // names are byte strings compared with their length
    uint32_t filterCode = 0;
    uint32_t size = 0;
    uint32_t offset = 0;
    int32_t hash = 0;
    DatafileSource* source = nullptr;
    DatafileEntry* next = nullptr;
};

// The 32-bit name hash kept in each entry.
int32_t DatafileNameHash(const char* name, size_t length);

class Datafile {
  public:
    Datafile() = default;
    ~Datafile();
    Datafile(const Datafile&) = delete;
    Datafile& operator=(const Datafile&) = delete;

    // A new Datafile with that archive opened, or null.
    static Datafile* Create(const char* path, int32_t offset);
    static Datafile* Create(FILE* handle);

    // Opens the archive at the offset (or through the trailer at the file's end) and merges its
    // directory over what is already open. False, with the Datafile unchanged, when the file is
    // missing, truncated or corrupt.
    bool Open(const char* path, int32_t offset);
    // The same for a handle positioned at the archive. The Datafile owns the handle from this call
    // on: it keeps it open on success and closes it on failure.
    bool OpenHandle(FILE* handle);
    // A new buffer (array delete) of exactly Size(name) bytes, or null when the name is absent or
    // the entry does not decode to that size. The out size is the entry's size field once found.
    uint8_t* Load(const char* name, uint32_t* outSize = nullptr);
    uint32_t Size(const char* name) const;
    bool Exists(const char* name) const;
    int32_t ReadInto(const char* name, void* buffer, int32_t capacity);
    // A handle at the entry's stored bytes (a kept handle is shared); give it back through
    // CloseEntryStream, which closes it only when the Datafile does not keep it.
    FILE* OpenEntryStream(const char* name);
    void CloseEntryStream(FILE* handle);
    // The file position of the entry's chunk; 0 when absent or beyond signed 32 bits.
    int32_t EntryOffset(const char* name) const;
    const char* CompressorDescription(const char* name) const;
    const char* PreFilterDescription(const char* name) const;
    const char* PostFilterDescription(const char* name) const;
    void Close();

    DatafileSource* sources = nullptr;
    DatafileEntry* entries = nullptr;

  private:
    const DatafileEntry* Find(const char* name) const;
};
