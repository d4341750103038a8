// The list of kept replays behind the main menu's "Replays": one entry a file, newest first, read
// from each file's head alone; its key rules and its lines, kept apart from the screen loop so
// that they depend only on the list, the key array and the elapsed time.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "match/replay_file.h"

struct ReplayListEntry {
    std::string path;
    std::string name;
    bool kept = false;
    // False when the head could not be read; `problem` then says why.
    bool readable = false;
    std::string problem;
    ReplayHead head;
};

// The replays of `folder` as StoredReplays lists them, each with its head read.
std::vector<ReplayListEntry> LoadReplayList(const std::string& folder);

// Entries on one screen, and so the step of Page Up and Page Down.
constexpr int32_t replaysPerScreen = 6;

// The keys that act once a press: Return, Delete, K and Escape. The arrows and the page keys act
// again while held, once each key delay.
constexpr uint32_t listActionKeys = 0xF;

struct ReplayList {
    std::vector<ReplayListEntry> entries;
    // The highlighted entry and the first one shown, from 0.
    int32_t selected = 0;
    int32_t top = 0;
    // Delete was pressed: Return deletes the highlighted replay, Escape does not.
    bool askingDelete = false;
    int32_t menuKeyDelay = 0;
    // The action keys down at the last reading: a key acts when it goes down, so one that was held
    // when the list opened or when a replay ended does not act until it is pressed again.
    uint32_t heldKeys = listActionKeys;
    // What the last action came to, shown under the list.
    std::string message;
};

enum class ReplayListAction { None, Play, Delete, Keep, Leave };

// One frame of key handling: counts the key delay down by elapsedMs and, once it has run out, moves
// the highlight on Up, Down, Page Up and Page Down, and reports Return on a readable replay (Play),
// K (Keep: the mark to be turned over) and Escape (Leave). Delete asks first; Return then reports
// Delete, Escape takes the question back.
ReplayListAction UpdateReplayList(ReplayList& list, const Uint8* keys, int32_t elapsedMs);

// Takes the highlighted entry out of the list once its file is gone; the highlight stays on the
// same place, or the last entry.
void RemoveSelectedReplay(ReplayList& list);

// The three lines of an entry: the start, the games and the length (and "kept"); the players; the
// winner. `selected` puts "> " in front. The start is given in the local time zone. The people at
// the machine that kept the replay are "you", and the winner is named so when only one of them
// played.
std::vector<std::string> ReplayEntryLines(const ReplayListEntry& entry, bool selected);

// Every line of the screen, from the top: the count and where the replays are kept (`folder` as
// shown), the entries in view with a blank line after each, the last action's message and the
// keys.
std::vector<std::string> ReplayListLines(const ReplayList& list, const std::string& folder);

// The folder as the screen shows it: under home, with "~" for home.
std::string ShownFolder(const std::string& folder, const char* home);
