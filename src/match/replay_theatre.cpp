// The replay list's screen loop: the frame's input, the key rules, what the actions do to the
// files, the drawing; and watching the chosen replay.
#include "match/replay_theatre.h"

#include <SDL_mixer.h>

#include <cstdlib>
#include <string>

#include "match/replay_list.h"
#include "match/replay_store.h"
#include "match/replay_watch.h"
#include "platform/clock.h"
#include "shell/ground/frame_input.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/menu_key_delay.h"
#include "shell/ground/menu_key_state.h"
#include "shell/ground/menu_lines.h"

namespace {

void StartFrames() {
    GameAssets::frameNow = timeGetTime();
    GameAssets::framePrev = GameAssets::frameNow;
}

// A reader's line without the path in front, which the list shows already.
std::string WithoutPath(const std::string& line, const std::string& path) {
    const std::string prefix = path + ": ";
    return line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : line;
}

// Reads the whole replay and plays it in the window; what went wrong, or empty.
std::string Watch(const ReplayListEntry& entry) {
    Replay replay;
    std::string error;
    if (!ReadReplayFile(entry.path, replay, error) ||
        !CheckReplayBlockFile(replay, GameAssets::blockFileHash, entry.path, error)) {
        return "Cannot watch it: " + WithoutPath(error, entry.path);
    }
    const std::string divergence = WatchReplay(replay);
    return divergence.empty() ? "" : "The replay stopped: " + divergence;
}

void PlayMenuMusic() {
    // A replay stops the music on its way out.
    if (GameAssets::audioEnabled && Mix_PlayingMusic() == 0) {
        Mix_PlayMusic(GameAssets::menuMusic, -1);
    }
}

void Act(ReplayList& list, ReplayListAction action) {
    ReplayListEntry& entry = list.entries[static_cast<size_t>(list.selected)];
    std::string error;
    if (action == ReplayListAction::Play) {
        list.message = Watch(entry);
        PlayMenuMusic();
        // The replay ran its own clock, and the key that left its last screen may still be down.
        StartFrames();
        list.menuKeyDelay = menuKeyDelayMs;
        list.heldKeys = listActionKeys;
    } else if (action == ReplayListAction::Keep) {
        if (MarkReplayKept(entry.path, !entry.kept, error)) {
            entry.kept = !entry.kept;
            list.message = entry.kept
                               ? "Kept whatever its age."
                               : "Kept while among the newest " + std::to_string(keptReplays) + ".";
        } else {
            list.message = "Cannot mark it: " + error;
        }
    } else if (action == ReplayListAction::Delete) {
        if (DeleteReplay(entry.path, error)) {
            list.message = "Deleted " + entry.name + ".";
            RemoveSelectedReplay(list);
        } else {
            list.message = "Cannot delete it: " + error;
        }
    }
}

}  // namespace

void RunReplayTheatre() {
    const std::string folder = ReplayFolder();
    const std::string shown = folder.empty() ? "nowhere: neither XDG_DATA_HOME nor HOME is set"
                                             : ShownFolder(folder, std::getenv("HOME"));
    ReplayList list;
    list.entries = LoadReplayList(folder);
    StartFrames();
    for (;;) {
        if (ReadFrameInput(PressMenuKeys)) {
            if (GameAssets::audioEnabled) {
                Mix_FadeOutMusic(0);
            }
            std::exit(1);
        }
        const auto elapsed = static_cast<int32_t>(GameAssets::frameNow - GameAssets::framePrev);
        const ReplayListAction action = UpdateReplayList(list, GameAssets::keyState, elapsed);
        if (action == ReplayListAction::Leave) {
            return;
        }
        if (action != ReplayListAction::None) {
            Act(list, action);
        }
        DrawMenuLines(ReplayListLines(list, shown));
        GameAssets::framePrev = GameAssets::frameNow;
    }
}
