// Decodes arbitrary bytes as a lobby message. Beyond what the sanitizers see, a message the decoder
// takes must encode back to exactly its bytes: the layout has one spelling of each message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "net/lobby_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const LobbyDecodeResult decoded = DecodeLobbyMessage(data, size);
    if (decoded.error != DecodeError::none)
        return 0;
    const EncodedLobbyMessage encoded = EncodeLobbyMessage(decoded.message);
    if (encoded.size != size || std::memcmp(encoded.bytes.data(), data, size) != 0)
        std::abort();
    return 0;
}
