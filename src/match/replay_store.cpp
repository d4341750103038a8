// The replay folder: its place, the file names, the atomic writing and the pruning.
#include "match/replay_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "shell/ground/player_files.h"

namespace {

// The last name tried for one start time; one digit keeps the names sorted by time.
constexpr int32_t maxNameNumber = 9;

// Reads errno, so it has to be called straight after the call that failed, before another one can
// change it.
std::string Reason(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// The name must be longer than the ending, so a file called just like the extension, with nothing
// in front, does not count.
bool EndsWith(const std::string& name, const char* ending) {
    const size_t length = std::strlen(ending);
    return name.size() > length && name.compare(name.size() - length, length, ending) == 0;
}

}  // namespace

std::string ReplayFolder() {
    const std::string base =
        XdgBaseFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), ".local/share");
    if (base.empty()) {
        // An empty result means there is no place for replays; KeepReplay tests for it before it
        // writes.
        return "";
    }
    return base + "/vorlith/replays";
}

std::string ReplayFileStem(std::time_t startedAt) {
    std::tm local{};
    localtime_r(&startedAt, &local);
    char stem[32];
    // The largest unit comes first and each is padded with zeros, so comparing names as text
    // compares start times; StoredReplays sorts by this. The 19 characters and the closing zero
    // fit the 32 bytes.
    std::strftime(stem, sizeof stem, "%Y-%m-%d_%H-%M-%S", &local);
    return stem;
}

bool WriteReplayInto(const std::string& folder, const std::string& stem, const Replay& replay,
                     std::string& writtenPath, std::string& error) {
    if (!MakeFolders(folder, error)) {
        return false;
    }
    // The temporary file lies in the replay folder itself because a hard link cannot cross file
    // systems. The replay gets its final name only once all its bytes are written, so a reader of
    // the folder never meets half a replay under that name.
    std::string temporary = folder + "/." + stem + ".XXXXXX";
    const std::vector<uint8_t> bytes = EncodeReplay(replay);
    // The error number comes back as the result, which is why the message is built from it and not
    // by Reason. If no temporary name is left to show, the message names the folder.
    const int failed = WriteTemporaryFile(temporary, bytes.data(), bytes.size());
    if (failed != 0) {
        error = (temporary.empty() ? folder : temporary) + ": " + std::strerror(failed);
        return false;
    }
    // A hard link, unlike a rename, fails on a name that exists: another match's replay stays.
    for (int32_t number = 1; number <= maxNameNumber; ++number) {
        // The names tried are the bare stem, then stem_2, stem_3 and so on up to stem_9, each
        // followed by the extension.
        const std::string path = folder + "/" + stem +
                                 (number == 1 ? "" : "_" + std::to_string(number)) +
                                 replayExtension;
        if (::link(temporary.c_str(), path.c_str()) == 0) {
            ::unlink(temporary.c_str());
            // The name was free, so a mark under it was left by a replay removed by hand.
            ::unlink((path + keptMarkExtension).c_str());
            writtenPath = path;
            return true;
        }
        // Only a taken name is worth another number; other errors, such as a full disk, end the
        // search at once.
        if (errno != EEXIST) {
            error = Reason(path);
            break;
        }
        if (number == maxNameNumber) {
            error = path + ": every name for this start time is taken";
        }
    }
    ::unlink(temporary.c_str());
    return false;
}

std::vector<StoredReplay> StoredReplays(const std::string& folder) {
    std::vector<StoredReplay> replays;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        // A folder that cannot be opened, for instance because no match was kept yet, gives an
        // empty list and no error.
        return replays;
    }
    std::set<std::string> marks;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (EndsWith(name, keptMarkExtension)) {
            // A mark is named after its replay with keptMarkExtension added, so cutting that off
            // gives the replay's name. readdir promises no order and a mark may come before or
            // after its replay, so the two are matched only after the loop.
            marks.insert(name.substr(0, name.size() - std::strlen(keptMarkExtension)));
        } else if (EndsWith(name, replayExtension) &&
                   ::stat((folder + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            replays.push_back({name, false});
        }
    }
    ::closedir(dir);
    for (StoredReplay& replay : replays) {
        replay.kept = marks.count(replay.name) != 0;
    }
    std::sort(replays.begin(), replays.end(),
              [](const StoredReplay& a, const StoredReplay& b) { return a.name > b.name; });
    return replays;
}

bool MarkReplayKept(const std::string& path, bool kept, std::string& error) {
    const std::string mark = path + keptMarkExtension;
    if (!kept) {
        // A mark that is already missing counts as success, so DeleteReplay can call this for
        // replays that were never marked.
        if (::unlink(mark.c_str()) != 0 && errno != ENOENT) {
            error = Reason(mark);
            return false;
        }
        return true;
    }
    // Only the mark's existence counts, so nothing is written to it. Without O_EXCL, marking a
    // replay twice succeeds too.
    const int file = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0) {
        error = Reason(mark);
        return false;
    }
    ::close(file);
    return true;
}

bool DeleteReplay(const std::string& path, std::string& error) {
    // The mark goes first: a mark is never left without its replay.
    if (!MarkReplayKept(path, false, error)) {
        return false;
    }
    if (::unlink(path.c_str()) != 0) {
        error = Reason(path);
        return false;
    }
    return true;
}

void PruneReplays(const std::string& folder, size_t keep) {
    size_t unmarked = 0;
    // A replay that cannot be removed only stays: the new one is already kept.
    for (const StoredReplay& replay : StoredReplays(folder)) {
        // Depends on the list being newest first. Marked replays are skipped before the count goes
        // up: with keep 2 and the list A (marked), B, C, D, the count reaches 1 at B and 2 at C,
        // and D is removed as the third.
        if (!replay.kept && ++unmarked > keep) {
            ::unlink((folder + "/" + replay.name).c_str());
        }
    }
}

bool KeepReplay(const Replay& replay, std::time_t startedAt, std::string* writtenPath) {
    const std::string folder = ReplayFolder();
    std::string path;
    // Preset for the case of no folder, where WriteReplayInto is not called and so cannot give a
    // reason of its own.
    std::string error = "neither XDG_DATA_HOME nor HOME is set";
    if (!folder.empty() &&
        WriteReplayInto(folder, ReplayFileStem(startedAt), replay, path, error)) {
        // Runs only once the new replay is in place, so a failed write costs no older one.
        PruneReplays(folder, keptReplays);
        if (writtenPath != nullptr) {
            *writtenPath = path;
        }
        return true;
    }
    std::fprintf(stderr, "vorlith: the replay of this match was not kept: %s\n", error.c_str());
    return false;
}
