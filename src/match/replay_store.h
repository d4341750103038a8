// Where the game keeps the replays of its matches: one file a match in the player's data folder,
// named by the match's local start time, written atomically, the newest hundred kept besides those
// the player marked to keep. The mark is an empty file beside the replay, named as the replay with
// ".kept" after it: made and removed in one step each, and never lost when the replay is copied
// with its folder.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

#include "match/replay_file.h"

constexpr size_t keptReplays = 100;
constexpr char replayExtension[] = ".vorlith-replay";
constexpr char keptMarkExtension[] = ".kept";

// $XDG_DATA_HOME/vorlith/replays, or $HOME/.local/share/vorlith/replays when the variable is unset,
// empty or not an absolute path; empty when HOME is needed and unset.
std::string ReplayFolder();

// "YYYY-MM-DD_HH-MM-SS", the local time a match started.
std::string ReplayFileStem(std::time_t startedAt);

// Writes the replay into `folder` (created when missing) as STEM.vorlith-replay, or STEM_2 ...
// STEM_9 when that name is taken: never over another file. The bytes go to a temporary file beside
// it first and appear under the name whole. False with the reason in `error` on failure.
bool WriteReplayInto(const std::string& folder, const std::string& stem, const Replay& replay,
                     std::string& writtenPath, std::string& error);

// A replay file in the folder, and whether the player marked it to keep.
struct StoredReplay {
    std::string name;
    bool kept = false;
};

// The regular files named *.vorlith-replay in `folder`, newest first (by name, that is by start
// time); none when the folder cannot be read.
std::vector<StoredReplay> StoredReplays(const std::string& folder);

// Marks the replay at `path` to be kept whatever its age, or takes the mark away. False with the
// reason in `error` when the mark cannot be made or removed.
bool MarkReplayKept(const std::string& path, bool kept, std::string& error);

// Removes the replay at `path` and its mark. False with the reason in `error` when the replay
// stays.
bool DeleteReplay(const std::string& path, std::string& error);

// Removes the oldest replays in `folder` beyond the newest `keep` of those not marked to keep;
// only files named *.vorlith-replay.
void PruneReplays(const std::string& folder, size_t keep);

// Keeps the replay of a match that started at `startedAt`: writes it into `ReplayFolder()` and
// prunes the folder. The game calls it when a match ends. Silent on success; on failure one warning
// line on stderr, and the game goes on. `writtenPath` gets the file's path on success.
bool KeepReplay(const Replay& replay, std::time_t startedAt, std::string* writtenPath = nullptr);
