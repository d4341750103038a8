// vorlith-sim as a headless machine of a network match: it hosts or joins with the game's own
// session and lockstep loop, the game's computer players at its seats, and prints each game's
// winner, scores and fingerprints.
#pragma once

#include <cstdint>
#include <string>

#include "match/match_choices.h"
#include "play/computer_player.h"

struct NetPeerOptions {
    bool hosting = false;
    // Host: the port (0: any free one, printed); joiner: HOST[:PORT].
    uint16_t port = 0;
    std::string hostAndPort;
    int32_t seats = 1;
    // Host: the match's set-up; the match starts once this many seats are taken.
    int32_t players = 2;
    int32_t games = 1;
    ThemeChoice theme = 0;
    WinBy winBy = WinBy::Wins;
    uint32_t seed = 1;
    // Ticks of input delay; 0 chooses it from the measured round trips.
    int32_t inputDelayTicks = 0;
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

// Whether the command line asks for a network peer (--host or --join).
bool IsNetPeerCommandLine(int argc, char** argv);

// Reads --host PORT | --join HOST[:PORT], --seats N and, on the host, --players N, --games N,
// --theme random|india|chick|war, --win-by wins|score, --seed S, --delay TICKS; on both --wait
// SECONDS, --real-time, --strength easy|normal|hard, --max-ticks N, --data ARCHIVE, --blocks FILE.
// False when one is wrong.
bool ParseNetPeerArguments(int argc, char** argv, const std::string& defaultDatafilePath,
                           NetPeerOptions& options);

// Plays the match; the process's exit status: 0 when the match was played to its end or another
// machine left, 1 when it could not be played (refused, unreachable, out of step, no data).
int RunNetPeer(const NetPeerOptions& options);
