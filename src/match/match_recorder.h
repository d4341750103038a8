// Keeping a match while it is played: hooks that record every frame's command and the piles'
// fingerprints into a replay, and the game's own way of playing a match with them, which keeps the
// replay in the player's replay folder when the match ends.
#pragma once

#include <cstdint>

#include "match/match_plan.h"
#include "match/replay_file.h"
#include "play/advance_fields.h"

// The replay of a match about to be played from plan, on the block file with that hash: its
// settings and seed, no game yet.
Replay ReplayOfPlan(const MatchPlan& plan, uint64_t blockFileHash);

// The plan a replay was played from: the same seed and themes, so the same blocks fall.
MatchPlan PlanOfReplay(const Replay& replay);

// Each field's FieldFingerprint, player k + 1's at index k.
PileFingerprints FieldFingerprints(const PlayerFields& fields);

// The last field in player order whose latest step won, or -1: the game's winner once its last
// frame ran.
int32_t SteppedWinner(const PlayerFields& fields);

// Hooks that play the planned match as `hooks` do and record it into replay, which must outlive
// them: each game's start adds a game in the plan's theme, every frame's command (as steered) is
// recorded after the rules ran, with the fingerprints at every checkpoint, and the game's last
// frame (a win or an abort) sets its final fingerprints, winner and scores. `hooks` run first, so a
// computer player's or a peer's commands are what is kept.
MatchHooks RecordingHooks(const MatchPlan& plan, Replay& replay, const MatchHooks& hooks = {});

// Ends the replay's last game where the match stopped it outside the rules (a machine lost or out
// of step, the tick limit): a game with frames but no winner and no abort is kept as left at its
// last frame, with the fingerprints and scores of fields as that frame left them; a game without a
// frame is dropped. Nothing for a game that ended.
void EndUnfinishedGame(Replay& replay, const PlayerFields& fields);

// The game's match: PlayMatch with RecordingHooks around hooks, then KeepReplay of the recording
// named by the time the match started. The replay is kept too when the window is closed on an end
// screen, which ends the process. Returns what PlayMatch returns.
bool PlayRecordedMatch(const MatchPlan& plan, const MatchHooks& hooks = {});
