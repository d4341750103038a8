// Keeping a match while it is played: every frame's command and the piles' fingerprints recorded
// into its replay (the match runner calls RecordFrame), and the game's own way of playing a match
// in the window, which keeps the replay in the player's replay folder when the match ends.
#pragma once

#include <cstdint>
#include <ctime>

#include "match/replay_file.h"
#include "play/advance_fields.h"
#include "play/match_settings.h"

// Each field's FieldFingerprint, player k + 1's at index k.
PileFingerprints FieldFingerprints(const PlayerFields& fields);

// Records the frame just stepped into the replay's last game: its command, the fingerprints at
// every checkpoint, and at the game's last frame (a win, winner its field, or an abort) its final
// fingerprints, winner and scores.
void RecordFrame(Replay& replay, const FrameCommand& command, const PlayerFields& fields,
                 int32_t winner);

// Ends the replay's last game where its time ran out, at the frame just recorded: its final
// fingerprints and scores, no winner.
void RecordTimeUp(Replay& replay, const PlayerFields& fields);

// Ends the replay's last game where the match stopped it outside the rules (a machine lost or out
// of step): a game with frames but no winner and no abort is kept as left at its
// last frame, with the fingerprints and scores of fields as that frame left them; a game without a
// frame is dropped. Nothing for a game that ended.
void EndUnfinishedGame(Replay& replay, const PlayerFields& fields);

// What the replay of a match on this one machine keeps of its start: the time, and who sits at
// each seat, a person or a computer.
ReplayOrigin LocalReplayOrigin(const MatchSettings& settings, std::time_t startedAt);

// The game's match in the window: a person's keys and the computers at their seats, the picture,
// sounds, end screens and results, recorded as it is played; then KeepReplay of the recording
// named by (and holding) the time the match started. The replay is kept too when the window is
// closed on an end screen, which ends the process. True when a game was aborted.
bool PlayRecordedMatch(const MatchSettings& settings);
