// Decodes arbitrary bytes as a network message. Beyond what the sanitizers see (no read outside the
// input, no undefined behaviour, no allocation the input cannot back), a message the decoder takes
// must encode back to exactly its bytes: the layout has one spelling of each message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "net/net_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const DecodeResult decoded = DecodeMessage(data, size);
    if (decoded.error != DecodeError::none)
        return 0;
    const EncodedMessage encoded = EncodeMessage(decoded.message);
    if (encoded.size != size || std::memcmp(encoded.bytes.data(), data, size) != 0)
        std::abort();
    return 0;
}
