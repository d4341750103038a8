// Keeping a match while it is played: hooks that record every frame's command and the piles'
// fingerprints into a replay, and the game's own way of playing a match with them, which keeps the
// replay in the player's replay folder when the match ends.
#pragma once

#include <cstdint>

#include "match/match_plan.h"
#include "match/replay_file.h"
#include "play/advance_fields.h"

// Each field's FieldFingerprint, player k + 1's at index k.
PileFingerprints FieldFingerprints(const PlayerFields& fields);

// The last field in player order whose latest step won, or -1: the game's winner once its last
// frame ran.
int32_t SteppedWinner(const PlayerFields& fields);

// Hooks that play the planned match as `hooks` do and record it into replay (which holds the
// match's settings and must outlive them): each game's start adds a game, every frame's command (as
// steered) is recorded after the rules ran, with the fingerprints at every checkpoint, and the
// game's last frame (a win or an abort) sets its final fingerprints, winner and scores. `hooks` run
// first, so a computer player's or a peer's commands are what is kept.
MatchHooks RecordingHooks(Replay& replay, const MatchHooks& hooks = {});

// The game's match: PlayMatch with RecordingHooks around hooks, then KeepReplay of the recording
// named by the time the match started. The replay is kept too when the window is closed on an end
// screen, which ends the process. Returns what PlayMatch returns.
bool PlayRecordedMatch(const MatchSettings& plan, const MatchHooks& hooks = {});
