// vorlith-sim: plays games between bots without a display or sound and prints one row per game
// and a summary, or with --watch shows them in the game's window. Game i (from 0) is seeded with
// seed + i, so any row can be replayed alone. --replay plays a kept match again instead.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/ground/game_assets.h"
#include "sim_assets.h"
#include "sim_data_path.h"
#include "sim_game.h"
#include "sim_netplay.h"
#include "sim_replay.h"
#include "sim_report.h"
#include "sim_watch.h"

namespace {

// What the command line asks for, with the defaults that hold for options not given.
// ParseArguments fills it and checks the combinations once every argument has been read.
struct SimCommandLine {
    int32_t games = 10;
    SimOptions game;
    std::string datafilePath = DefaultDatafilePath();
    // Empty means the archive's own block file is used.
    std::string blockFilePath;
    bool withTiming = true;
    bool watch = false;
    // Set when --games appears, because a typed 10 looks the same as the default in games.
    bool gamesGiven = false;
    bool playersGiven = false;
    // Seats named by --strengths; 0 when not given.
    int32_t seatsGiven = 0;
    // Empty means no replay was asked for.
    std::string replayPath;
};

// "S1,S2[,S3[,S4]]" into the seats; false on a name that is no seat's or a count outside 2..4.
bool ParseStrengths(const std::string& list, SimCommandLine& line) {
    size_t start = 0;
    int32_t count = 0;
    while (true) {
        const size_t comma = list.find(',', start);
        // Without a further comma the length is npos, which takes the rest of the list. For
        // "hard,idle" the first pass takes 4 characters from 0 and the second takes everything
        // from 5.
        const std::string name =
            list.substr(start, comma == std::string::npos ? comma : comma - start);
        // The count is tested first, so a fifth name is refused before it could index past the
        // seats. An empty name, as after a trailing comma, is no seat's and fails too.
        if (count >= maxPlayers || !ParseSimSeat(name, line.game.seats[count])) {
            return false;
        }
        ++count;
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    // Stored even for a single name, but the false returned then makes ParseArguments refuse the
    // whole command line.
    line.seatsGiven = count;
    return count >= 2;
}

// Goes to stderr, so stdout carries nothing but results.
void Usage() {
    std::fprintf(
        stderr,
        "usage: vorlith-sim [--games N] [--players 2-4] [--strengths S1,S2[,S3[,S4]]]\n"
        "                   [--seed S] [--max-minutes M] [--band COLUMNS] [--blocks FILE]\n"
        "                   [--data ARCHIVE] [--no-timing] [--blind] [--trace]\n"
        "       vorlith-sim --watch [--games N] [--players 2-4] [--seed S] "
        "[--max-minutes M]\n"
        "                   [--band COLUMNS] [--blocks FILE] [--data ARCHIVE]\n"
        "       vorlith-sim --replay FILE [--blocks FILE] [--data ARCHIVE]\n"
        "       vorlith-sim --host PORT [--seats N] [--players 2-4] [--games N] [--theme T]\n"
        "                   [--win-by wins|score] [--seed S] ...\n"
        "       vorlith-sim --join HOST[:PORT] [--seats N] [--wait SECONDS] [--real-time]\n"
        "                   [--strength S] [--max-ticks N] [--data ARCHIVE] ...\n"
        "       vorlith-sim --host-code --lobby HOST[:PORT] [--seats N] ... (as --host)\n"
        "       vorlith-sim --join-code CODE --lobby HOST[:PORT] [--seats N] ... (as --join)\n"
        "Each seat's player is easy, normal or hard (the game's computer players), band\n"
        "(the old band bot, --band columns wide) or a baseline: idle (presses nothing),\n"
        "greedy (drops each block where its top stands highest) or random (random keys\n"
        "every 300 ms); all normal unless --strengths names them. unbreakable is greedy\n"
        "on a field whose blocks never break: the most any player could win.\n"
        "--trace prints a line for every block a field takes in or loses: the time, the\n"
        "seat, the pile's rows at its highest and where blocks enter, its blocks so far.\n"
        "--watch plays the games in the game's window at real speed, with sound and "
        "music\n"
        "from the archive's folder, until Escape, a closed window or N games.\n"
        "--replay plays a kept match again headless and checks its fingerprints.\n"
        "--host and --join play a network match with computer seats, no window; with a code\n"
        "the machines meet through the lobby server, directly or through its relay.\n");
}

// Options without a value are handled first and skip the rest of the loop; whatever remains must
// be a name followed by its value. When an option is repeated, the last one counts. False means
// the caller should print the usage, though line may already be partly filled.
bool ParseArguments(int argc, char** argv, SimCommandLine& line) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--no-timing") {
            line.withTiming = false;
            continue;
        }
        if (name == "--blind") {
            line.game.drawing = false;
            continue;
        }
        if (name == "--trace") {
            line.game.trace = true;
            continue;
        }
        if (name == "--watch") {
            line.watch = true;
            continue;
        }
        // An option that needs a value, or an unknown name, stands last with nothing after it.
        if (i + 1 >= argc) {
            return false;
        }
        // Moves i on to the value, so the loop's own step then lands on the next option.
        const char* value = argv[++i];
        if (name == "--games") {
            // Text that is no number becomes 0, which the range check at the end refuses, as it
            // does for the players, minutes and band columns.
            line.games = std::atoi(value);
            line.gamesGiven = true;
        } else if (name == "--players") {
            line.game.players = std::atoi(value);
            line.playersGiven = true;
        } else if (name == "--strengths") {
            if (!ParseStrengths(value, line)) {
                return false;
            }
        } else if (name == "--seed") {
            line.game.seed = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
        } else if (name == "--max-minutes") {
            line.game.maxMinutes = std::atoi(value);
        } else if (name == "--band") {
            line.game.botBandColumns = std::atoi(value);
        } else if (name == "--blocks") {
            line.blockFilePath = value;
        } else if (name == "--data") {
            line.datafilePath = value;
        } else if (name == "--replay") {
            line.replayPath = value;
        } else {
            return false;
        }
    }
    // The strengths name the players unless --players does, and then they must agree.
    if (line.seatsGiven > 0) {
        // Checked after the loop so the two options may come in either order. "--strengths
        // hard,idle" alone makes a game of two, while adding "--players 3" is refused.
        if (line.playersGiven && line.game.players != line.seatsGiven) {
            return false;
        }
        line.game.players = line.seatsGiven;
    }
    // Watching shows the games; it has no table to leave out timings from and cannot be blind.
    if (line.watch && (!line.withTiming || !line.game.drawing)) {
        return false;
    }
    // A replay is played as it was kept: no bots to watch.
    if (!line.replayPath.empty() && line.watch) {
        return false;
    }
    // Defaults pass through the same limits as given values, so the games below can rely on them.
    return line.games >= 1 && line.game.players >= minPlayers && line.game.players <= maxPlayers &&
           line.game.maxMinutes >= 1 && line.game.botBandColumns >= 1 &&
           line.game.botBandColumns <= 60;
}

// Resident memory of this process in KiB.
long ResidentKiB() {
    // The first two numbers in statm are the total and the resident size, both in pages; the total
    // is read just to get to the second.
    long pages = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return -1;
    }
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
        resident = -1;
    }
    std::fclose(statm);
    // The page size is turned into KiB first: with 4096-byte pages, 2500 resident pages give 2500
    // * 4 = 10000 KiB. A failed read gives -1.
    return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

// Returns 2 for a command line it can't use and 1 when the assets can't be opened; network and
// replay runs return their own result.
int main(int argc, char** argv) {
    // Asked before ParseArguments, which doesn't know the network options and would refuse them.
    if (IsNetPeerCommandLine(argc, argv)) {
        NetPeerOptions peer;
        if (!ParseNetPeerArguments(argc, argv, DefaultDatafilePath(), peer)) {
            Usage();
            return 2;
        }
        return RunNetPeer(peer);
    }
    SimCommandLine line;
    if (!ParseArguments(argc, argv, line)) {
        Usage();
        return 2;
    }
    if (!line.replayPath.empty()) {
        // Must come before SDL starts, since SDL picks its video driver then. The last argument
        // overrides a driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        return RunSimReplay(line.replayPath, line.datafilePath, line.blockFilePath);
    }
    if (line.watch) {
        WatchOptions watch;
        watch.game = line.game;
        watch.games = line.gamesGiven ? line.games : 0;
        watch.datafilePath = line.datafilePath;
        watch.blockFilePath = line.blockFilePath;
        RunWatch(watch);
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    if (!OpenSimAssets(line.datafilePath, line.blockFilePath, error)) {
        std::fprintf(stderr, "vorlith-sim: %s\n", error.c_str());
        CloseSimAssets();
        return 1;
    }
    // Taken once the assets are loaded, so later growth comes from the games and not from loading.
    const long startKiB = ResidentKiB();
    long afterFirstKiB = startKiB;
    PrintTableHeader(stdout, line.game.players, line.withTiming);
    SimSummary summary;
    for (int32_t game = 0; game < line.games; ++game) {
        SimOptions options = line.game;
        // Set on a copy, so the summary still gets the options as given. With seed 5 and three
        // games the seeds are 5, 6 and 7; past the largest 32-bit value they wrap to 0.
        options.seed = line.game.seed + static_cast<uint32_t>(game);
        const SimGameResult result = RunSimGame(options);
        AddToSummary(summary, result);
        PrintGameRow(stdout, game + 1, options.seed, result, line.withTiming);
        // Output to a file or pipe is buffered, so without this a long run would show no rows
        // until much later.
        std::fflush(stdout);
        // Measured after one game, to tell what the first game leaves in memory from growth over
        // the later ones.
        if (game == 0) {
            afterFirstKiB = ResidentKiB();
        }
    }
    PrintSummary(stdout, summary, line.game, line.withTiming);
    // Memory figures can differ between runs with the same seeds, so --no-timing leaves them out
    // along with the timings.
    if (line.withTiming) {
        std::printf("rss: start %ld KiB, after game 1 %ld KiB, end %ld KiB\n", startKiB,
                    afterFirstKiB, ResidentKiB());
    }
    CloseSimAssets();
    return 0;
}
