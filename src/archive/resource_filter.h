// The filters that turn stored archive bytes back into data (and data into stored bytes), and the
// process-wide registry every filter enters during static initialisation.
#pragma once

#include <cstdint>
#include <functional>

// A filter code names the filters applied to one stored block: bits 0-15 the compressor, bits
// 16-23 a pre-filter (applied before the compressor when packing), bits 24-31 a post-filter.
constexpr uint32_t kCompressorMask = 0x0000FFFF;
constexpr uint32_t kPreFilterMask = 0x00FF0000;
constexpr uint32_t kPostFilterMask = 0xFF000000;
// Compressor bits meaning "try every filter and keep the smallest"; only packing understands it.
constexpr uint32_t kBestCompressor = 0x0000FFFF;

class CFLResourceFilter {
  public:
    virtual ~CFLResourceFilter() = default;
    CFLResourceFilter(const CFLResourceFilter&) = delete;
    CFLResourceFilter& operator=(const CFLResourceFilter&) = delete;

    // Both allocate a new result buffer (array delete, owned by the receiver) and leave the source
    // alone; on failure they store a null buffer and length 0.
    virtual void Encode(const uint8_t* source, uint8_t** result, int32_t sourceLength,
                        int32_t* resultLength) = 0;
    virtual void Decode(const uint8_t* source, uint8_t** result, int32_t sourceLength,
                        int32_t* resultLength) = 0;
    virtual void Configure(uint32_t value);

    CFLResourceFilter* next = nullptr;
    const char* description;
    const char* name;
    int32_t setting = 1;
    uint32_t id;

  protected:
    // Enters the new filter at the front of the registry.
    CFLResourceFilter(uint32_t filterId, const char* filterName, const char* filterDescription);
};

// Stores the bytes as they are.
class CFLRH_None : public CFLResourceFilter {
  public:
    CFLRH_None();
    void Encode(const uint8_t* source, uint8_t** result, int32_t sourceLength,
                int32_t* resultLength) override;
    void Decode(const uint8_t* source, uint8_t** result, int32_t sourceLength,
                int32_t* resultLength) override;
};

// Stores each byte as its difference from the previous one (modulo 256), which makes smooth data
// easier to compress.
class CFLRH_Delta8 : public CFLResourceFilter {
  public:
    CFLRH_Delta8();
    void Encode(const uint8_t* source, uint8_t** result, int32_t sourceLength,
                int32_t* resultLength) override;
    void Decode(const uint8_t* source, uint8_t** result, int32_t sourceLength,
                int32_t* resultLength) override;
};

// The first registered filter with that id, or null.
CFLResourceFilter* FindFilter(uint32_t id);
// "best" for the best-compressor code, the filter's texts when registered, else "Unknown".
const char* FilterName(uint32_t id);
const char* FilterDescription(uint32_t id);
// Calls the visitor once per registered filter, in registry order.
using FilterVisitor = std::function<void(uint32_t id, const char* description, const char* name)>;
void ForEachFilter(const FilterVisitor& visitor);
// Both do nothing when no filter has that id.
void SetFilterSetting(uint32_t id, int32_t value);
void ConfigureFilter(uint32_t id, uint32_t value);
