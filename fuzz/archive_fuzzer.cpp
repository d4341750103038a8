// Opens arbitrary bytes as an archive and loads every entry it lists. Asserts only what the
// sanitizers see: no read or write outside a buffer, no undefined behaviour, no allocation the
// input cannot back, and every loaded buffer holding the size its entry promises.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "archive/datafile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;  // a memory stream needs at least one byte
    }
    FILE* handle = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (handle == nullptr) {
        return 0;
    }
    Datafile datafile;
    if (!datafile.OpenHandle(handle)) {
        return 0;
    }
    for (const DatafileEntry* entry = datafile.entries; entry != nullptr; entry = entry->next) {
        uint32_t entrySize = 0;
        uint8_t* loaded = datafile.Load(entry->name, &entrySize);
        if (loaded != nullptr) {
            // Reads every promised byte, so a short buffer shows up as an overflow.
            volatile uint8_t sum = 0;
            for (uint32_t i = 0; i < datafile.Size(entry->name); ++i) {
                sum = static_cast<uint8_t>(sum + loaded[i]);
            }
            delete[] loaded;
        }
        uint8_t buffer[16];
        datafile.ReadInto(entry->name, buffer, sizeof buffer);
        datafile.EntryOffset(entry->name);
        datafile.CompressorDescription(entry->name);
        datafile.PreFilterDescription(entry->name);
        datafile.PostFilterDescription(entry->name);
        datafile.CloseEntryStream(datafile.OpenEntryStream(entry->name));
    }
    return 0;
}
