// The lockstep's carriage between machines: each seat's commands by tick in batches, each batch
// repeating what its receiver has not said it holds, relayed by the host; the piles' fingerprints
// exchanged and compared; and the wait for a tick.
#pragma once

#include <cstdint>
#include <vector>

#include "net/net_session.h"

// Every machine begins a game's lockstep from the match's start.
void StartLockstepOf(NetSession& session, uint8_t game);
// A batch to every machine this one talks to, at most one every batchEveryMs to each, unreliable:
// the ticks it holds of every seat it carries there that the other has not said it holds, and how
// many of each seat's ticks it holds itself. None goes where there is nothing to tell.
void SendTickBatches(NetSession& session, uint32_t nowMs);
// Keeps what a batch says the sender holds, and its runs of ticks that agree with the lockstep
// (the host takes only its sender's seats).
bool TakeTickBatch(NetSession& session, NetPeer& peer, const TickBatch& batch);
bool TakeFingerprint(NetSession& session, NetPeer& peer, const PileFingerprint& print);
// The first tick whose fingerprints differed, once a game.
void ReportDesync(NetSession& session, std::vector<NetEvent>& events);
