// vorlith-sim as a headless machine of a network match: it hosts or joins with the game's own
// session and lockstep loop, the game's computer players at its seats, and prints each game's
// winner, scores and fingerprints.
#pragma once

#include <cstdint>
#include <string>

#include "play/computer_player.h"
#include "play/match_settings.h"

// Two players, one game, seed 1.
inline MatchSettings DefaultPeerMatch() {
    MatchSettings match;
    match.seed = 1;
    return match;
}

struct NetPeerOptions {
    bool hosting = false;
    // Host: the port (0: any free one, printed); joiner: HOST[:PORT].
    uint16_t port = 0;
    std::string hostAndPort;
    // Meeting through a lobby server (HOST[:PORT]): the host asks it for a code, a joiner gives
    // one.
    std::string lobbyServer;
    bool hostCode = false;
    std::string joinCode;
    int32_t seats = 1;
    // Host: the match's set-up (players, games, theme choice, win condition, seed); the match
    // starts once its players' seats are taken.
    MatchSettings match = DefaultPeerMatch();
    // Longest wait for the others to join, or for the host's answer, in seconds.
    int32_t waitSeconds = 60;
    // Ticks every 10 ms of the clock, as a window plays them; otherwise as fast as the lockstep
    // lets them.
    bool realTime = false;
    // The computers' strength at this machine's seats.
    ComputerStrength strength = ComputerStrength::Normal;
    // Ticks after which a game ends without a winner (0: none); the same on every machine.
    uint32_t maxTicks = 0;
    std::string datafilePath;
    std::string blockFilePath;
};

// Whether the command line asks for a network peer (--host, --join, --host-code or --join-code).
bool IsNetPeerCommandLine(int argc, char** argv);

// Reads --host PORT | --join HOST[:PORT] | --host-code | --join-code CODE (these two with --lobby
// HOST[:PORT]), --seats N and, on the host, --players N, --games N,
// --theme random|india|chick|war, --win-by wins|score, --seed S; on both --wait
// SECONDS, --real-time, --strength easy|normal|hard, --max-ticks N, --data ARCHIVE, --blocks FILE.
// False when one is wrong.
bool ParseNetPeerArguments(int argc, char** argv, const std::string& defaultDatafilePath,
                           NetPeerOptions& options);

// Plays the match; the process's exit status: 0 when the match was played to its end or another
// machine left, 1 when it could not be played (refused, unreachable, out of step, no data).
int RunNetPeer(const NetPeerOptions& options);
