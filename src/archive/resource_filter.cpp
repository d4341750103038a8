// The filter registry and the two filters of the game. The registry head is a constant-initialised
// pointer, so the filters below can enter it from their constructors during static
// initialisation, in the order they are defined here. Keeping the instances in the same file as
// FindFilter means every program that decodes anything also links them.
#include "archive/resource_filter.h"

#include <cstring>
#include <new>

namespace {

CFLResourceFilter* filterRegistry = nullptr;

uint8_t* AllocateResult(int32_t length, uint8_t** result, int32_t* resultLength) {
    *result = length >= 0 ? new (std::nothrow) uint8_t[length] : nullptr;
    *resultLength = *result != nullptr ? length : 0;
    return *result;
}

}  // namespace

CFLResourceFilter::CFLResourceFilter(uint32_t filterId, const char* filterName,
                                     const char* filterDescription)
    : next(filterRegistry), description(filterDescription), name(filterName), id(filterId) {
    filterRegistry = this;
}

void CFLResourceFilter::Configure(uint32_t) {}

CFLRH_None::CFLRH_None() : CFLResourceFilter(0x00000000, "None", "No compression") {}

void CFLRH_None::Encode(const uint8_t* source, uint8_t** result, int32_t sourceLength,
                        int32_t* resultLength) {
    if (AllocateResult(sourceLength, result, resultLength) != nullptr && sourceLength > 0) {
        std::memcpy(*result, source, static_cast<size_t>(sourceLength));
    }
}

void CFLRH_None::Decode(const uint8_t* source, uint8_t** result, int32_t sourceLength,
                        int32_t* resultLength) {
    Encode(source, result, sourceLength, resultLength);
}

CFLRH_Delta8::CFLRH_Delta8() : CFLResourceFilter(0x00010000, "Delta8", "8-bit delta encoding") {}

void CFLRH_Delta8::Encode(const uint8_t* source, uint8_t** result, int32_t sourceLength,
                          int32_t* resultLength) {
    uint8_t* out = AllocateResult(sourceLength, result, resultLength);
    uint8_t previous = 0;
    for (int32_t i = 0; out != nullptr && i < sourceLength; ++i) {
        out[i] = static_cast<uint8_t>(source[i] - previous);
        previous = source[i];
    }
}

void CFLRH_Delta8::Decode(const uint8_t* source, uint8_t** result, int32_t sourceLength,
                          int32_t* resultLength) {
    uint8_t* out = AllocateResult(sourceLength, result, resultLength);
    uint8_t running = 0;
    for (int32_t i = 0; out != nullptr && i < sourceLength; ++i) {
        running = static_cast<uint8_t>(running + source[i]);
        out[i] = running;
    }
}

// One instance of each filter; Delta8 enters first, so the registry reads None, then Delta8.
namespace {
CFLRH_Delta8 delta8Filter;
CFLRH_None noneFilter;
}  // namespace

CFLResourceFilter* FindFilter(uint32_t id) {
    for (CFLResourceFilter* filter = filterRegistry; filter != nullptr; filter = filter->next) {
        if (filter->id == id) {
            return filter;
        }
    }
    return nullptr;
}

const char* FilterName(uint32_t id) {
    if (id == kBestCompressor) {
        return "best";
    }
    const CFLResourceFilter* filter = FindFilter(id);
    return filter != nullptr ? filter->name : "Unknown";
}

const char* FilterDescription(uint32_t id) {
    if (id == kBestCompressor) {
        return "Finds the best compressor by testing them all";
    }
    const CFLResourceFilter* filter = FindFilter(id);
    return filter != nullptr ? filter->description : "Unknown";
}

void ForEachFilter(const FilterVisitor& visitor) {
    for (const CFLResourceFilter* filter = filterRegistry; filter != nullptr;
         filter = filter->next) {
        visitor(filter->id, filter->description, filter->name);
    }
}

void SetFilterSetting(uint32_t id, int32_t value) {
    if (CFLResourceFilter* filter = FindFilter(id)) {
        filter->setting = value;
    }
}

void ConfigureFilter(uint32_t id, uint32_t value) {
    if (CFLResourceFilter* filter = FindFilter(id)) {
        filter->Configure(value);
    }
}
