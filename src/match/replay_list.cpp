// The list of kept replays: loading, key rules and the lines of each entry.
#include "match/replay_list.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "match/replay_store.h"
#include "shell/ground/menu_key_delay.h"

namespace {

// The order here must match ActionBit: ActionKeysDown turns index i into the bit 1 << i, so Return
// at index 0 gives 1 and Escape at index 3 gives 8. Reordering one without the other would make a
// key do another key's action.
constexpr std::array<SDLKey, 4> actionKeys = {SDLK_RETURN, SDLK_DELETE, SDLK_k, SDLK_ESCAPE};
enum ActionBit : uint32_t { returnBit = 1, deleteBit = 2, keepBit = 4, escapeBit = 8 };

// The screen's lines: three above the entries, four an entry (the last one blank), the message
// and two of keys.
constexpr int32_t linesPerEntry = 4;
const char* const indent = "    ";

// Packs the state of the four action keys into one mask, so that UpdateReplayList can find new
// presses with a single AND NOT. `keys` is indexed by SDLKey value, as SDL's key state array is.
uint32_t ActionKeysDown(const Uint8* keys) {
    uint32_t down = 0;
    for (size_t i = 0; i < actionKeys.size(); ++i) {
        if (keys[actionKeys[i]]) {
            down |= 1u << i;
        }
    }
    return down;
}

// Signed on purpose: callers subtract 1 or a whole page from it and clamp the result at 0, which
// an unsigned size would wrap around instead.
int32_t Count(const ReplayList& list) {
    return static_cast<int32_t>(list.entries.size());
}

// Moves the highlight by `step` entries within the list, and the view by `scroll` (a page), so
// that the highlight stays in view.
void Move(ReplayList& list, int32_t step, int32_t scroll) {
    const int32_t count = Count(list);
    // The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs a high bound
    // no lower than its low one. Steps past either end stop there and do not wrap.
    list.selected = std::clamp(list.selected + step, 0, std::max(count - 1, 0));
    list.top = std::clamp(list.top + scroll, 0, std::max(count - replaysPerScreen, 0));
    // The view follows the highlight by the least amount. Were a screen to hold five entries, with
    // the view at 0 and the highlight stepping from 4 to 5, the check below would set the top to 5
    // - 5 + 1 = 1, which puts the highlight on the last place shown.
    if (list.selected < list.top) {
        list.top = list.selected;
    }
    if (list.selected >= list.top + replaysPerScreen) {
        list.top = list.selected - replaysPerScreen + 1;
    }
    // Restarting the delay on every move makes a held arrow key step at the menu's pace and not
    // once a frame.
    list.menuKeyDelay = menuKeyDelayMs;
    list.message.clear();
}

// "2026-12-16 14:10" from a file name the store gave ("2026-12-16_14-10-15..."), else empty.
std::string StartFromName(const std::string& name) {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    // Needs all five numbers, so a file named in another way gives an empty string. The seconds
    // and whatever follows them in the name are not read.
    if (std::sscanf(name.c_str(), "%4d-%2d-%2d_%2d-%2d", &year, &month, &day, &hour, &minute) !=
        5) {
        return "";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", year, month, day, hour, minute);
    return text;
}

// Tries three sources in turn: the start time in the head, shown in local time, then the time in
// the file's name, then the bare name. The line therefore has something to show even for a version
// 1 file, whose head holds no start time.
std::string StartText(const ReplayListEntry& entry) {
    const std::time_t startedAt = static_cast<std::time_t>(entry.head.match.origin.startedAt);
    std::tm local{};
    if (entry.head.version >= 2 && startedAt != 0 && localtime_r(&startedAt, &local) != nullptr) {
        char text[32];
        if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) > 0) {
            return text;
        }
    }
    const std::string fromName = StartFromName(entry.name);
    return fromName.empty() ? entry.name : fromName;
}

// A match set to five games by wins and left after two reads "2 of 5 games by wins"; played out,
// it reads "5 games by wins". A single game needs no rule for judging a series, so it is left out.
std::string GamesText(const ReplayHead& head) {
    const Replay& match = head.match;
    if (match.settings.games == 1) {
        return "1 game";
    }
    const std::string by = match.settings.winBy == WinBy::Score ? " by score" : " by wins";
    if (head.gamesPlayed < match.settings.games) {
        return std::to_string(head.gamesPlayed) + " of " + std::to_string(match.settings.games) +
               " games" + by;
    }
    return std::to_string(match.settings.games) + " games" + by;
}

std::string LengthText(const ReplayHead& head) {
    int64_t ms = 0;
    for (const ReplayGameSummary& game : head.games) {
        ms += game.lengthMs;
    }
    // Rounds down once, after adding the games, so that their fractions of a second are not each
    // lost. 3,725,900 ms gives 3725 s and "1:02:05"; 125,000 ms gives "2:05".
    const int64_t seconds = ms / 1000;
    char text[48];
    if (seconds >= 3600) {
        std::snprintf(
            text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
            static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    }
    return text;
}

bool IsHere(const ReplayOrigin& origin, const ReplaySeat& seat) {
    return seat.machine == origin.recordedBy;
}

// Indexed like byStrength, which PlayersText fills at seat kind minus 1, so the names must stay in
// the order of the SeatKind values after Person.
const char* const strengthNames[] = {"easy", "normal", "hard"};

// "computer hard", "2 computers hard", "3 computers (easy, easy, hard)"; empty for none.
std::string ComputersText(const std::array<int32_t, 3>& byStrength) {
    int32_t count = 0;
    std::string strengths;
    size_t kinds = 0;
    for (size_t s = 0; s < byStrength.size(); ++s) {
        count += byStrength[s];
        kinds += byStrength[s] > 0 ? 1 : 0;
        for (int32_t i = 0; i < byStrength[s]; ++i) {
            strengths += std::string(strengths.empty() ? "" : ", ") + strengthNames[s];
        }
    }
    if (count == 0) {
        return "";
    }
    if (count == 1) {
        return "computer " + strengths;
    }
    // With two or more computers of one strength the list reads "hard, hard"; cutting it at the
    // first comma leaves the strength named once, as in "2 computers hard".
    if (kinds == 1) {
        return std::to_string(count) + " computers " + strengths.substr(0, strengths.find(','));
    }
    return std::to_string(count) + " computers (" + strengths + ")";
}

// Builds the line from counts, not seat by seat: people at the recording machine first, then
// people elsewhere, then computers. Two machines with one person each and a hard computer give
// "network, 2 machines: you, 1 other, computer hard".
std::string PlayersText(const ReplayHead& head) {
    const Replay& match = head.match;
    if (head.version < 2) {
        return std::to_string(match.settings.players) + " players";
    }
    const ReplayOrigin& origin = match.origin;
    const bool network = origin.machines > 1;
    int32_t here = 0;
    int32_t elsewhere = 0;
    std::array<int32_t, 3> computers{};
    // Stops at the match's player count: the seats beyond it may hold the default, a person at
    // machine 0, and would be counted as people.
    for (int32_t k = 0; k < match.settings.players; ++k) {
        const ReplaySeat& seat = origin.seats[k];
        if (seat.kind != SeatKind::Person) {
            // Relies on Person being 0 and the computer strengths being 1 to 3, which land on
            // indexes 0 to 2.
            ++computers[static_cast<size_t>(seat.kind) - 1];
        } else if (IsHere(origin, seat)) {
            ++here;
        } else {
            ++elsewhere;
        }
    }
    std::vector<std::string> parts;
    if (here > 0) {
        parts.push_back(here == 1 ? "you"
                                  : std::to_string(here) + (network ? " people here" : " people"));
    }
    if (elsewhere > 0) {
        parts.push_back(elsewhere == 1 ? "1 other" : std::to_string(elsewhere) + " others");
    }
    if (const std::string text = ComputersText(computers); !text.empty()) {
        parts.push_back(text);
    }
    std::string text = network ? "network, " + std::to_string(origin.machines) + " machines: "
                               : std::to_string(match.settings.players) + " players: ";
    for (size_t i = 0; i < parts.size(); ++i) {
        text += (i == 0 ? "" : ", ") + parts[i];
    }
    return text;
}

// Who sat at player k + 1's seat, as the winner line names it; empty for one of several people
// at the machine that kept the replay.
std::string SeatName(const ReplayOrigin& origin, int32_t players, int32_t k) {
    const ReplaySeat& seat = origin.seats[k];
    // The kind is tested before the machine, so a computer is named by its strength wherever it
    // ran.
    if (seat.kind != SeatKind::Person) {
        return SeatKindName(seat.kind);
    }
    if (!IsHere(origin, seat)) {
        return seat.machine == 0 ? "host" : "machine " + std::to_string(seat.machine);
    }
    // "you" is only clear when one person sat at the recording machine. With a second one the name
    // stays empty, and ResultText then gives the player's number without brackets.
    for (int32_t other = 0; other < players; ++other) {
        if (other != k && origin.seats[other].kind == SeatKind::Person &&
            IsHere(origin, origin.seats[other])) {
            return "";
        }
    }
    return "you";
}

// As the results screen judges a match: by the games won or the total score, every player with no
// one above a leader.
std::vector<int32_t> Leaders(const ReplayHead& head) {
    const Replay& match = head.match;
    // A single game goes to its recorded winner, even when the match is set to be judged by score.
    // The caller must have made sure that there is a game and that it has a winner.
    if (match.settings.games == 1) {
        return {head.games.back().winner};
    }
    std::array<int64_t, maxPlayers> values{};
    for (const ReplayGameSummary& game : head.games) {
        for (int32_t k = 0; k < match.settings.players; ++k) {
            // Adds up either points or one per game won. With wins of 2, 1 and 2, the best is 2
            // and the leaders are indexes 0 and 2, a draw.
            values[k] +=
                match.settings.winBy == WinBy::Score ? game.scores[k] : (game.winner == k ? 1 : 0);
        }
    }
    const int64_t best = *std::max_element(values.begin(), values.begin() + match.settings.players);
    std::vector<int32_t> leaders;
    for (int32_t k = 0; k < match.settings.players; ++k) {
        if (values[k] == best) {
            leaders.push_back(k);
        }
    }
    return leaders;
}

// The order of the tests matters: each one rules out a case that the next would describe wrongly,
// and Leaders is reached only for a match played out with no game ended by time.
std::string ResultText(const ReplayHead& head) {
    // The empty check also guards the calls to back() below and in Leaders.
    if (head.version < 2 || head.games.empty()) {
        return "kept by an older version: no winner or length";
    }
    const int32_t played = head.gamesPlayed;
    // No winner and no time-out means that the last game was broken off. If that was the third of
    // five the text is "left in game 3"; had the third been finished, the next test would give
    // "left after game 3".
    if (head.games.back().winner < 0 && !head.games.back().timedUp) {
        return "left in game " + std::to_string(played);
    }
    if (played < head.match.settings.games) {
        return "left after game " + std::to_string(played);
    }
    // As the results are not shown after a series not played out.
    if (std::any_of(head.games.begin(), head.games.end(),
                    [](const ReplayGameSummary& game) { return game.timedUp; })) {
        return "no winner: the time ran out";
    }
    const std::vector<int32_t> leaders = Leaders(head);
    if (leaders.size() == 1) {
        const std::string name =
            SeatName(head.match.origin, head.match.settings.players, leaders[0]);
        return "winner: player " + std::to_string(leaders[0] + 1) +
               (name.empty() ? "" : " (" + name + ")");
    }
    std::string text = "a draw between players ";
    for (size_t i = 0; i < leaders.size(); ++i) {
        // Leaders 0, 1 and 3 give "1, 2 and 4": the indexes become player numbers, and only the
        // last is joined with "and".
        text += (i == 0                    ? ""
                 : i + 1 == leaders.size() ? " and "
                                           : ", ") +
                std::to_string(leaders[i] + 1);
    }
    return text;
}

}  // namespace

// Keeps the order StoredReplays gives, which the list's title calls newest first. A file whose
// head cannot be read still gets an entry, with the problem in it, so that it can be seen and
// deleted.
std::vector<ReplayListEntry> LoadReplayList(const std::string& folder) {
    std::vector<ReplayListEntry> entries;
    for (const StoredReplay& stored : StoredReplays(folder)) {
        ReplayListEntry& entry = entries.emplace_back();
        entry.path = folder + "/" + stored.name;
        entry.name = stored.name;
        entry.kept = stored.kept;
        entry.readable = ReadReplayHead(entry.path, entry.head, entry.problem);
    }
    return entries;
}

// Reports what the player chose and leaves the work to the caller: deleting, keeping or playing is
// not done here. At most one action is returned a call.
ReplayListAction UpdateReplayList(ReplayList& list, const Uint8* keys, int32_t elapsedMs) {
    if (!CountDownKeyDelay(list.menuKeyDelay, elapsedMs)) {
        return ReplayListAction::None;
    }
    const uint32_t down = ActionKeysDown(keys);
    // An action key counts only on the frame it goes down. Return held for two frames gives
    // pressed 1, then 0, since heldKeys has its bit by then; without this, one long press could
    // both open and answer a question.
    const uint32_t pressed = down & ~list.heldKeys;
    list.heldKeys = down;
    if (pressed != 0) {
        list.menuKeyDelay = menuKeyDelayMs;
    }
    // While the question is open only Return and Escape do anything. Returning before the movement
    // keys keeps the highlight on the entry the question is about.
    if (list.askingDelete) {
        if (pressed & returnBit) {
            list.askingDelete = false;
            return ReplayListAction::Delete;
        }
        if (pressed & escapeBit) {
            list.askingDelete = false;
        }
        return ReplayListAction::None;
    }
    // Movement reads `keys` and not `pressed`, so holding a key repeats. It runs before the
    // actions, so that these apply to the entry now highlighted and Move does not clear a message
    // set below.
    if (keys[SDLK_UP]) {
        Move(list, -1, 0);
    }
    if (keys[SDLK_DOWN]) {
        Move(list, 1, 0);
    }
    if (keys[SDLK_PAGEUP]) {
        Move(list, -replaysPerScreen, -replaysPerScreen);
    }
    if (keys[SDLK_PAGEDOWN]) {
        Move(list, replaysPerScreen, replaysPerScreen);
    }
    // `selected` is 0 in an empty list too, so it may be used as an index only when this is true.
    const bool any = !list.entries.empty();
    if ((pressed & returnBit) && any) {
        if (list.entries[static_cast<size_t>(list.selected)].readable) {
            return ReplayListAction::Play;
        }
        list.message = "This replay cannot be read, so it cannot be watched.";
    }
    if ((pressed & deleteBit) && any) {
        // Only opens the question; Delete is returned on a later call, when Return is newly
        // pressed.
        list.askingDelete = true;
        list.message.clear();
        return ReplayListAction::None;
    }
    if ((pressed & keepBit) && any) {
        return ReplayListAction::Keep;
    }
    if (pressed & escapeBit) {
        return ReplayListAction::Leave;
    }
    return ReplayListAction::None;
}

// Drops the entry from the list in memory only. The highlight keeps its index and so lands on the
// next entry, or on the new last one: removing index 2 of three entries leaves it at 1.
void RemoveSelectedReplay(ReplayList& list) {
    if (list.entries.empty()) {
        return;
    }
    list.entries.erase(list.entries.begin() + list.selected);
    const int32_t count = Count(list);
    list.selected = std::min(list.selected, std::max(count - 1, 0));
    // Pulls the view back when the list gets shorter, so that no place on the last page stays
    // empty while earlier entries are out of view.
    list.top = std::min(list.top, std::max(count - replaysPerScreen, 0));
    if (list.selected < list.top) {
        list.top = list.selected;
    }
}

std::vector<std::string> ReplayEntryLines(const ReplayListEntry& entry, bool selected) {
    const std::string mark = selected ? "> " : "";
    const std::string kept = entry.kept ? "  kept" : "";
    if (!entry.readable) {
        // The brackets are needed: `indent` and the literal are both plain character pointers,
        // which cannot be added, so the string must be formed first.
        return {mark + entry.name + kept, indent + ("cannot be read: " + entry.problem), ""};
    }
    const ReplayHead& head = entry.head;
    std::string first = mark + StartText(entry) + "  " + GamesText(head);
    // A version 1 head has no game summaries, and the sum would show a false "0:00".
    if (head.version >= 2) {
        first += "  " + LengthText(head);
    }
    return {first + kept, indent + PlayersText(head), indent + ResultText(head)};
}

// Gives the same number of lines in every state, filling with blank ones, so that the message and
// the key help keep their places on the screen.
std::vector<std::string> ReplayListLines(const ReplayList& list, const std::string& folder) {
    const int32_t count = Count(list);
    std::vector<std::string> lines;
    if (count == 0) {
        lines.push_back("No replays yet: every match played is kept in");
    } else {
        std::string title =
            std::to_string(count) + (count == 1 ? " replay" : " replays") + ", newest first";
        if (count > replaysPerScreen) {
            title += ", " + std::to_string(list.top + 1) + " to " +
                     std::to_string(std::min(list.top + replaysPerScreen, count)) + " shown";
        }
        lines.push_back(title + ", kept in");
    }
    lines.push_back(indent + folder);
    lines.emplace_back();
    for (int32_t i = list.top; i < list.top + replaysPerScreen; ++i) {
        std::vector<std::string> entry;
        if (i < count) {
            entry = ReplayEntryLines(list.entries[static_cast<size_t>(i)], i == list.selected);
        }
        // Pads three lines to four, and a place past the end of the list to four blank ones.
        entry.resize(linesPerEntry);
        lines.insert(lines.end(), entry.begin(), entry.end());
    }
    lines.push_back(list.message);
    if (list.askingDelete) {
        lines.push_back("Delete this replay? Return: yes, Escape: no");
        lines.emplace_back();
    } else if (count == 0) {
        lines.push_back("Escape: back");
        lines.emplace_back();
    } else {
        lines.push_back("Return: watch   Delete: delete   K: keep or not   Escape: back");
        lines.push_back("Up, Down, Page Up, Page Down: choose");
    }
    return lines;
}

// Shortens a folder inside the home folder for display only; the result is no path to open, as "~"
// is not expanded by file calls.
std::string ShownFolder(const std::string& folder, const char* home) {
    // An empty home would make the prefix "/" and turn "/data" into "~/data".
    if (home != nullptr && home[0] != '\0') {
        // The slash makes the match end at a whole folder name: with home "/home/x",
        // "/home/x/replays" becomes "~/replays" but "/home/xy/replays" stays as it is.
        const std::string prefix = std::string(home) + "/";
        if (folder.compare(0, prefix.size(), prefix) == 0) {
            return "~/" + folder.substr(prefix.size());
        }
    }
    return folder;
}
