// One send on our channels.
#include "net/enet_send.h"

#include <enet/enet.h>

void SendBytes(_ENetPeer* peer, const uint8_t* bytes, size_t size, bool reliable) {
    ENetPacket* packet = enet_packet_create(
        bytes, size, reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (packet != nullptr &&
        enet_peer_send(peer, reliable ? reliableChannel : unreliableChannel, packet) < 0) {
        // ENet takes the packet over when the send succeeds; after a refusal it is still ours and
        // would leak here.
        enet_packet_destroy(packet);
    }
}
