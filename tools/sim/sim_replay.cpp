// The headless replay: the shared replay loop and one line a game.
#include "sim_replay.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "match/match_recorder.h"
#include "match/replay_file.h"
#include "match/replay_play.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"
#include "sim_assets.h"

namespace {

// "game 1: winner player 2, scores 710 0, fingerprints 0123456789abcdef fedcba9876543210";
// "aborted" in place of the winner for a game that was left.
void PrintGameLine(const MatchRun& run) {
    const int32_t game = run.game;
    const int32_t winner = run.winner;
    const PlayerFields& fields = run.state.fields;
    // Only -1 reads as aborted; other values are field indexes from 0, printed from 1.
    if (winner == -1) {
        std::printf("game %d: aborted, scores", game + 1);
    } else {
        std::printf("game %d: winner player %d, scores", game + 1, winner + 1);
    }
    for (const auto& field : fields) {
        std::printf(" %d", field->score);
    }
    std::printf(", fingerprints");
    // Computed for all fields in one call; entry k belongs to fields[k], the order in which the
    // scores were printed.
    const PileFingerprints fingerprints = FieldFingerprints(fields);
    for (size_t k = 0; k < fields.size(); ++k) {
        std::printf(" %016" PRIx64, fingerprints[k]);
    }
    std::printf("\n");
}

}  // namespace

int RunSimReplay(const std::string& replayPath, const std::string& datafilePath,
                 const std::string& blockFilePath) {
    Replay replay;
    std::string error;
    // Read before the assets are opened, so this failure has nothing to close; the later ones call
    // CloseSimAssets.
    if (!ReadReplayFile(replayPath, replay, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!OpenSimAssets(datafilePath, blockFilePath, error)) {
        std::fprintf(stderr, "vorlith-sim: %s\n", error.c_str());
        CloseSimAssets();
        return 1;
    }
    // Made before any game is replayed, so a replay kept with another block file is refused
    // instead of showing up as a divergence.
    if (!CheckReplayBlockFile(replay, GameAssets::blockFileHash, replayPath, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        CloseSimAssets();
        return 1;
    }
    // PrintGameLine is the callback that receives each run to print; the verdict carries the game
    // and frame of a mismatch.
    const ReplayVerdict verdict = ReplayRules(replay, PrintGameLine);
    // PrintGameLine does not flush, so this puts the game lines ahead of the divergence message
    // when both streams share one output.
    std::fflush(stdout);
    CloseSimAssets();
    if (!verdict.matched) {
        std::fprintf(stderr, "%s: %s\n", replayPath.c_str(),
                     DivergenceMessage(verdict.game, verdict.frame).c_str());
        return 1;
    }
    return 0;
}
