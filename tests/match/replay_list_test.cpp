// The list of kept replays: the lines each kind of replay gets, the screen's lines with no replays,
// an unreadable one and more than a screen, and the keys that move, play, keep, delete and leave.
#include "match/replay_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/gamepad_fixtures.h"
#include "support/replay_fixtures.h"

namespace {

constexpr int64_t startedAt = 1797430215;  // 2026-12-16 14:10:15 UTC

// The local time zone is UTC for the lines' start times.
struct InUtc {
    // setenv changes the zone for the whole process, and tzset makes the C library take it up.
    InUtc() {
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~InUtc() {
        unsetenv("TZ");
        tzset();
    }
};

// An entry read as the list reads one: from the head of the replay's file.
ReplayListEntry EntryOf(const std::vector<uint8_t>& bytes, const std::string& name,
                        bool kept = false) {
    // The bytes are decoded directly, so the path is made up and no such file has to exist. An
    // entry is readable exactly when decoding reported no problem.
    ReplayListEntry entry;
    entry.name = name;
    entry.path = "/replays/" + name;
    entry.kept = kept;
    entry.problem = DecodeReplayHead(bytes.data(), bytes.size(), entry.head);
    entry.readable = entry.problem.empty();
    return entry;
}

// A match of `games` games of 30 s each, started at startedAt, with these seats.
Replay MatchOf(int32_t players, int32_t games, std::initializer_list<ReplaySeat> seats) {
    // SyntheticMatch takes the length of the whole match, hence 30 * games: three games get 90
    // seconds between them, shown as 1:30.
    Replay replay = SyntheticMatch(3, players, games, 30 * games);
    replay.origin.startedAt = startedAt;
    // Seats are filled from player 1 on, and those not given keep what SyntheticMatch put there.
    // An empty list leaves them all alone, for tests that don't look at the players.
    size_t k = 0;
    for (const ReplaySeat& seat : seats) {
        replay.origin.seats[k++] = seat;
    }
    return replay;
}

// The file's bytes of a replay read back from its file, its commands sealed.
std::vector<uint8_t> SealedBytes(const Replay& replay) {
    Replay read;
    const std::vector<uint8_t> bytes = EncodeReplay(replay);
    EXPECT_EQ(DecodeReplay(bytes.data(), bytes.size(), read), "");
    EXPECT_EQ(EncodeReplay(read), bytes);
    return EncodeReplay(read);
}

// Stands for a file whose head was refused. `readable` keeps its default, and the expected lines
// rely on that being false.
ReplayListEntry Unreadable(const std::string& name) {
    ReplayListEntry entry;
    entry.name = name;
    entry.path = "/replays/" + name;
    entry.problem = "truncated";
    return entry;
}

// An entry gets three lines: when and how much was played, by whom, and how it ended. The cases
// compare them whole, so the spacing counts too.
TEST(ReplayListLines, EachReplayTellsItsStartPlayersGamesWinnerAndLength) {
    const InUtc utc;
    const ReplaySeat you{SeatKind::Person, 0};
    const ReplaySeat hard{SeatKind::ComputerHard, 0};
    struct Case {
        const char* what;
        ReplayListEntry entry;
        std::vector<std::string> lines;
    };
    std::vector<Case> cases;
    {
        // Winners count from 0 in the replay and from 1 on the screen, so winner 1 is shown as
        // player 2.
        Replay match = MatchOf(2, 1, {you, hard});
        match.games[0].winner = 1;
        cases.push_back({"a game against the computer",
                         EntryOf(EncodeReplay(match), "a"),
                         {"2026-12-16 14:10  1 game  0:30", "    2 players: you, computer hard",
                          "    winner: player 2 (computer hard)"}});
    }
    {
        // Two people at one keyboard and two computers: player 1 wins two of three games.
        Replay match = MatchOf(4, 3, {you, you, hard, {SeatKind::ComputerEasy, 0}});
        // By wins, player 1 leads two to one, whatever the scores say. With two people at the
        // keyboard nobody is "you", and the two strengths of computer are listed in brackets.
        match.settings.winBy = WinBy::Wins;
        match.games[0].winner = 0;
        match.games[1].winner = 2;
        match.games[2].winner = 0;
        cases.push_back(
            {"people and computers",
             EntryOf(EncodeReplay(match), "b", true),
             {"2026-12-16 14:10  3 games by wins  1:30  kept",
              "    4 players: 2 people, 2 computers (easy, hard)", "    winner: player 1"}});
    }
    {
        // Computers of the same strength are counted together, and "you" comes first even from the
        // third seat.
        Replay match = MatchOf(4, 1, {hard, hard, you, hard});
        match.games[0].winner = 3;
        cases.push_back({"computers of one strength",
                         EntryOf(EncodeReplay(match), "g"),
                         {"2026-12-16 14:10  1 game  0:30", "    4 players: you, 3 computers hard",
                          "    winner: player 4 (computer hard)"}});
    }
    {
        // Three machines, this one machine 2; players 1 and 3 tie on score.
        Replay match = MatchOf(4, 2,
                               {{SeatKind::Person, 0},
                                {SeatKind::Person, 2},
                                {SeatKind::Person, 1},
                                {SeatKind::ComputerNormal, 1}});
        match.origin.machines = 3;
        // Machines count from 0. The person at machine 2, in the second seat, is the one shown as
        // "you", and the other two people are "others".
        match.origin.recordedBy = 2;
        match.settings.winBy = WinBy::Score;
        // The two games add up to 700, 200, 500 and 700, so the first and the fourth player share
        // the lead.
        match.games[0].scores = {500, 100, 300, 0};
        match.games[1].scores = {200, 100, 200, 700};
        cases.push_back({"a network match",
                         EntryOf(EncodeReplay(match), "c"),
                         {"2026-12-16 14:10  2 games by score  1:00",
                          "    network, 3 machines: you, 2 others, computer normal",
                          "    a draw between players 1 and 4"}});
        // Player 3 now has 300 + 500 = 800 and passes the 700 of the two leaders. In a network
        // match a winner who isn't "you" is named with the machine.
        match.games[1].scores[2] = 500;
        cases.push_back({"a network winner",
                         EntryOf(EncodeReplay(match), "d"),
                         {"2026-12-16 14:10  2 games by score  1:00",
                          "    network, 3 machines: you, 2 others, computer normal",
                          "    winner: player 3 (machine 1)"}});
    }
    {
        Replay match = MatchOf(3, 2, {you, you, you});
        // Three games set and two played is what marks a match as left early.
        match.settings.games = 3;
        // No winner in the last game played means the match was left during that game.
        match.games[1].winner = -1;
        // Escape in the game's last frame.
        AbortLastFrame(match.games[1].commands);
        cases.push_back({"a match left in a game",
                         EntryOf(EncodeReplay(match), "e"),
                         {"2026-12-16 14:10  2 of 3 games by score  1:00",
                          "    3 players: 3 people", "    left in game 2"}});
        // Only the winner changes from the case above; the aborted frame stays. A second game that
        // was won puts the end of the match after it.
        match.games[1].winner = 2;
        cases.push_back({"a match left between games",
                         EntryOf(EncodeReplay(match), "f"),
                         {"2026-12-16 14:10  2 of 3 games by score  1:00",
                          "    3 players: 3 people", "    left after game 2"}});
    }
    {
        // The time of the second game ran out; the third was won.
        Replay match = MatchOf(4, 3, {you, hard, hard, hard});
        // Here all three games were played, so a game without a winner doesn't mean that the match
        // was left. It still leaves the match without a winner, though the third game has one.
        match.games[1].winner = -1;
        cases.push_back(
            {"a match whose time ran out in a game",
             EntryOf(SealedBytes(match), "g"),
             {"2026-12-16 14:10  3 games by score  1:30", "    4 players: you, 3 computers hard",
              "    no winner: the time ran out"}});
    }
    {
        // Version 1 stores no start time, so the list takes it from the file name:
        // 2026-12-15_09-05-59_2 becomes 2026-12-15 09:05. The day differs from startedAt on
        // purpose, to show which of the two was used.
        Replay match = MatchOf(2, 3, {you, hard});
        match.settings.winBy = WinBy::Wins;
        cases.push_back(
            {"the first version",
             EntryOf(FirstVersionOf(EncodeReplay(match)), "2026-12-15_09-05-59_2.vorlith-replay"),
             {"2026-12-15 09:05  3 games by wins", "    2 players",
              "    kept by an older version: no winner or length"}});
        // A name that holds no date is shown as it is, in the place of the start time.
        cases.push_back({"the first version, named otherwise",
                         EntryOf(FirstVersionOf(EncodeReplay(match)), "best.vorlith-replay"),
                         {"best.vorlith-replay  3 games by wins", "    2 players",
                          "    kept by an older version: no winner or length"}});
    }
    // The third line is there even with nothing to say, which keeps entries equally tall on the
    // screen.
    cases.push_back({"a file that cannot be read",
                     Unreadable("x.vorlith-replay"),
                     {"x.vorlith-replay", "    cannot be read: truncated", ""}});
    for (const Case& c : cases) {
        // Catches a case whose own bytes fail to decode; without this it would only show up as
        // puzzling lines.
        ASSERT_TRUE(c.entry.readable || c.entry.problem == "truncated") << c.what;
        EXPECT_EQ(ReplayEntryLines(c.entry, false), c.lines) << c.what;
    }
    // The mark goes before the first line alone and moves it two places to the right.
    std::vector<std::string> selected = cases[0].lines;
    selected[0] = "> " + selected[0];
    EXPECT_EQ(ReplayEntryLines(cases[0].entry, true), selected);
}

// A list of `count` replays, the first `unreadable` of them unreadable.
ReplayList ListOf(int32_t count, int32_t unreadable = 0) {
    const InUtc utc;
    ReplayList list;
    const std::vector<uint8_t> bytes = EncodeReplay(MatchOf(2, 1, {}));
    for (int32_t i = 0; i < count; ++i) {
        const std::string name = "r" + std::to_string(i);
        list.entries.push_back(i < unreadable ? Unreadable(name) : EntryOf(bytes, name));
    }
    return list;
}

// The screen's lines around the entries: the title and the folder above, the message and the keys
// below; the entries' own lines in between are checked by the test above.
struct Frame {
    std::string title;
    std::vector<std::string> below;
};

// The screen is 30 lines: three above the entries, six entries of four lines each and three below.
// Checking the count in here covers it for all the lists that come through.
Frame FrameOf(const ReplayList& list) {
    const std::vector<std::string> lines = ReplayListLines(list, "~/replays");
    EXPECT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines.at(1), "    ~/replays");
    return {lines.at(0), {lines.end() - 3, lines.end()}};
}

const std::vector<std::string> keysBelow = {
    "", "Return: watch   Delete: delete   K: keep or not   Escape: back",
    "Up, Down, Page Up, Page Down: choose"};

TEST(ReplayListLines, TheScreenSaysWhereTheReplaysAreAndWhatTheKeysDo) {
    const InUtc utc;
    ReplayList none;
    // The empty screen keeps its 30 lines: two at the top, 26 blank ones and two at the bottom.
    const std::vector<std::string> empty = ReplayListLines(none, "~/replays");
    EXPECT_EQ(empty.front(), "No replays yet: every match played is kept in");
    EXPECT_EQ(std::vector<std::string>(empty.begin() + 2, empty.end() - 2),
              std::vector<std::string>(26, ""));
    EXPECT_EQ(empty.end()[-2], "Escape: back");

    // The title says "1 replay", not "1 replays", and gives no range while the whole list fits.
    ReplayList one = ListOf(1, 1);
    EXPECT_EQ(FrameOf(one).title, "1 replay, newest first, kept in");
    EXPECT_EQ(FrameOf(one).below, keysBelow);
    const std::vector<std::string> lines = ReplayListLines(one, "~/replays");
    EXPECT_EQ(lines[3], "> r0");
    EXPECT_EQ(lines[4], "    cannot be read: truncated");

    ReplayList many = ListOf(20);
    // The positions are set by hand, without any keys. Six entries fit, so with top at 14 the
    // screen shows numbers 15 to 20, and the highlighted 19 is the last of them.
    many.selected = 19;
    many.top = 14;
    EXPECT_EQ(FrameOf(many).title, "20 replays, newest first, 15 to 20 shown, kept in");
    const std::vector<std::string> last = ReplayListLines(many, "~/replays");
    EXPECT_EQ(last[3], "2026-12-16 14:10  1 game  0:30") << "entry 15 first";
    EXPECT_EQ(last[6], "") << "a blank line after each entry";
    EXPECT_EQ(last[3 + 5 * 4], "> 2026-12-16 14:10  1 game  0:30") << "entry 20 last";

    // The question takes the place of the line about the keys and the line below it goes blank,
    // while a message stays visible above.
    many.askingDelete = true;
    many.message = "Deleted r3.";
    EXPECT_EQ(FrameOf(many).below,
              (std::vector<std::string>{"Deleted r3.",
                                        "Delete this replay? Return: yes, Escape: no", ""}));
}

// One call of UpdateReplayList: the keys held and the time since the call before, then what it
// must return and how it must leave the list.
struct Step {
    // A list of its own: an initializer_list's keys would not outlive the table's line.
    std::vector<SDLKey> keys;
    int32_t elapsedMs;
    ReplayListAction action;
    int32_t selected;
    int32_t top;
    bool asking;
};

// The array is indexed by key, 1 for held, and starts out all zero. Listing held keys rather than
// presses lets a script leave a key down over several steps.
KeyArray HeldKeysOf(const std::vector<SDLKey>& held) {
    KeyArray keys{};
    for (const SDLKey key : held) {
        keys[key] = 1;
    }
    return keys;
}

struct Script {
    const char* what;
    ReplayList list;
    std::vector<Step> steps;
};

using A = ReplayListAction;

// UpdateReplayList only reports Play, Keep or Delete and carries none of them out: after Delete
// the highlight stays where it was, and removing the entry is left to RemoveSelectedReplay.
TEST(ReplayListKeys, MoveWatchKeepDeleteAndLeave) {
    // The first step is the list opening, and keys already down then do nothing until released. A
    // held Down moves once per 100 ms: 99 ms is too little, and 1 ms more makes it move. A page
    // moves highlight and top by six, from 2 to 8 and 0 to 6, and stops at the ends, 19 and 14.
    // Time running backwards moves nothing. While the question is up, Down is ignored, and an
    // Escape that took the question back must be released before it can leave.
    const std::vector<Script> scripts = {
        {"no replays: only Escape acts",
         ListOf(0),
         {{{}, 0, A::None, 0, 0, false},
          {{SDLK_RETURN}, 0, A::None, 0, 0, false},
          {{SDLK_DELETE}, 100, A::None, 0, 0, false},
          {{SDLK_k}, 100, A::None, 0, 0, false},
          {{SDLK_DOWN}, 100, A::None, 0, 0, false},
          {{SDLK_ESCAPE}, 100, A::Leave, 0, 0, false}}},
        {"a key held when the list opened acts once pressed again",
         ListOf(3),
         {{{SDLK_RETURN}, 0, A::None, 0, 0, false},
          {{SDLK_RETURN}, 500, A::None, 0, 0, false},
          {{}, 0, A::None, 0, 0, false},
          {{SDLK_RETURN}, 0, A::Play, 0, 0, false},
          {{SDLK_RETURN}, 500, A::None, 0, 0, false}}},
        {"more than a screen: a step, a page, the ends",
         ListOf(20),
         {{{SDLK_UP}, 0, A::None, 0, 0, false},
          {{SDLK_DOWN}, 100, A::None, 1, 0, false},
          {{SDLK_DOWN}, 99, A::None, 1, 0, false},
          {{SDLK_DOWN}, 1, A::None, 2, 0, false},
          {{SDLK_PAGEDOWN}, 100, A::None, 8, 6, false},
          {{SDLK_PAGEDOWN}, 100, A::None, 14, 12, false},
          {{SDLK_PAGEDOWN}, 100, A::None, 19, 14, false},
          {{SDLK_UP}, 100, A::None, 18, 14, false},
          {{SDLK_PAGEUP}, 100, A::None, 12, 8, false},
          {{SDLK_PAGEUP}, 100, A::None, 6, 2, false},
          {{SDLK_PAGEUP}, 100, A::None, 0, 0, false},
          {{SDLK_DOWN}, -300, A::None, 0, 0, false}}},
        {"delete asks, Escape takes it back without leaving, Return deletes",
         ListOf(3),
         {{{SDLK_DELETE}, 0, A::None, 0, 0, false},
          {{}, 0, A::None, 0, 0, false},
          {{SDLK_DOWN, SDLK_DELETE}, 0, A::None, 1, 0, true},
          {{SDLK_DOWN}, 100, A::None, 1, 0, true},
          {{SDLK_ESCAPE}, 100, A::None, 1, 0, false},
          {{SDLK_ESCAPE}, 100, A::None, 1, 0, false},
          {{SDLK_DELETE}, 100, A::None, 1, 0, true},
          {{}, 100, A::None, 1, 0, true},
          {{SDLK_RETURN}, 100, A::Delete, 1, 0, false}}},
        {"keep acts once a press",
         ListOf(2),
         {{{}, 0, A::None, 0, 0, false},
          {{SDLK_k}, 0, A::Keep, 0, 0, false},
          {{SDLK_k}, 100, A::None, 0, 0, false},
          {{}, 100, A::None, 0, 0, false},
          {{SDLK_k}, 100, A::Keep, 0, 0, false}}},
        {"an unreadable replay is not watched but can be deleted",
         ListOf(2, 1),
         {{{}, 0, A::None, 0, 0, false},
          {{SDLK_RETURN}, 0, A::None, 0, 0, false},
          {{SDLK_DELETE}, 100, A::None, 0, 0, true},
          {{}, 100, A::None, 0, 0, true},
          {{SDLK_RETURN}, 100, A::Delete, 0, 0, false}}},
    };
    for (const Script& script : scripts) {
        // Works on a copy that lasts for the whole script, because the list also remembers between
        // calls which keys were down and how long ago it last moved.
        ReplayList list = script.list;
        for (size_t i = 0; i < script.steps.size(); ++i) {
            const Step& step = script.steps[i];
            const ReplayListAction action =
                UpdateReplayList(list, HeldKeysOf(step.keys).data(), step.elapsedMs);
            // The script's name and the step's number go with each check, since the loops make all
            // failures come from the same few lines.
            const std::string where = std::string(script.what) + ", step " + std::to_string(i);
            EXPECT_EQ(action, step.action) << where;
            EXPECT_EQ(list.selected, step.selected) << where;
            EXPECT_EQ(list.top, step.top) << where;
            EXPECT_EQ(list.askingDelete, step.asking) << where;
        }
    }
}

TEST(ReplayListKeys, ReturnOnAnUnreadableReplaySaysWhyNothingPlays) {
    ReplayList list = ListOf(1, 1);
    // An update with no keys held comes first; otherwise the Return below would count as held
    // since the list opened and be ignored.
    UpdateReplayList(list, HeldKeys({}).data(), 0);
    EXPECT_EQ(UpdateReplayList(list, HeldKeys({SDLK_RETURN}).data(), 0), ReplayListAction::None);
    EXPECT_EQ(list.message, "This replay cannot be read, so it cannot be watched.");
    // In a list of one the highlight has nowhere to go, and the message goes away all the same.
    UpdateReplayList(list, HeldKeys({SDLK_DOWN}).data(), 100);
    EXPECT_EQ(list.message, "") << "a move takes the message away";
}

// The highlight stays on its number, which now belongs to the replay after the removed one. Only
// at the end does it step back: of 20 with the last chosen, 18 is the last of the 19 left, and top
// drops to 13 so that six are still shown. Removing the only replay leaves both at 0.
TEST(ReplayListKeys, ADeletedReplayLeavesTheHighlightInItsPlaceOrOnTheLast) {
    const struct {
        int32_t count, selected, top;
        int32_t selectedAfter, topAfter;
    } cases[] = {{20, 19, 14, 18, 13},
                 {20, 14, 10, 14, 10},
                 {20, 3, 0, 3, 0},
                 {3, 2, 0, 1, 0},
                 {1, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        ReplayList list = ListOf(c.count);
        list.selected = c.selected;
        list.top = c.top;
        // A copy of the name, because the entry itself is gone after the removal.
        const std::string removed = list.entries[static_cast<size_t>(c.selected)].name;
        RemoveSelectedReplay(list);
        const std::string where = std::to_string(c.count) + " at " + std::to_string(c.selected);
        ASSERT_EQ(list.entries.size(), static_cast<size_t>(c.count - 1)) << where;
        // The count alone wouldn't tell which replay went; the names in ListOf are all different,
        // so this does.
        for (const ReplayListEntry& entry : list.entries) {
            EXPECT_NE(entry.name, removed) << where;
        }
        EXPECT_EQ(list.selected, c.selectedAfter) << where;
        EXPECT_EQ(list.top, c.topAfter) << where;
    }
}

TEST(ReplayListLoad, EveryReplayFileGetsAnEntryNewestFirstWithItsMark) {
    std::string folder = ::testing::TempDir() + "vorlith_list_XXXXXX";
    // mkdtemp writes the name it chose over the X's in the string itself, so `folder` is the real
    // path from here on.
    ASSERT_NE(::mkdtemp(&folder[0]), nullptr);
    const std::vector<uint8_t> bytes = EncodeReplay(MatchOf(2, 1, {}));
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the list is loaded.
    const auto write = [&folder](const std::string& name, const std::vector<uint8_t>& data) {
        std::ofstream(folder + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()),
                   static_cast<std::streamsize>(data.size()));
    };
    // The files are written neither in order of date nor in reverse, and the replays share one
    // start time, so the order expected below can only come from their names.
    write("2026-01-02_00-00-00.vorlith-replay", bytes);
    // Twenty bytes end inside the header. The file still has to get an entry, with its problem, so
    // that it can be seen and deleted.
    write("2026-01-01_00-00-00.vorlith-replay", {bytes.begin(), bytes.begin() + 20});
    write("2026-01-03_00-00-00.vorlith-replay", FirstVersionOf(bytes));
    // The mark is an empty file with the replay's name and .kept after it. It sets `kept` on that
    // replay and gets no entry of its own.
    write("2026-01-02_00-00-00.vorlith-replay.kept", {});
    write("notes.txt", {'h', 'i'});
    const std::vector<ReplayListEntry> entries = LoadReplayList(folder);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "2026-01-03_00-00-00.vorlith-replay");
    EXPECT_TRUE(entries[0].readable);
    EXPECT_EQ(entries[0].head.version, 1);
    EXPECT_FALSE(entries[0].kept);
    EXPECT_EQ(entries[1].path, folder + "/2026-01-02_00-00-00.vorlith-replay");
    EXPECT_TRUE(entries[1].readable);
    EXPECT_TRUE(entries[1].kept);
    EXPECT_FALSE(entries[2].readable);
    EXPECT_EQ(entries[2].problem, "truncated: the file ends after 20 bytes, in its header");
    // A folder that doesn't exist gives an empty list, not an error.
    EXPECT_TRUE(LoadReplayList(folder + "/missing").empty());
    std::system(("rm -rf '" + folder + "'").c_str());
}

TEST(ReplayListLines, TheFolderUnderHomeIsShownFromTilde) {
    EXPECT_EQ(ShownFolder("/home/ann/.local/share/vorlith/replays", "/home/ann"),
              "~/.local/share/vorlith/replays");
    // The home folder must match as a whole path and not just as the beginning of a string:
    // /home/anna starts with /home/ann but isn't inside it.
    EXPECT_EQ(ShownFolder("/home/anna/replays", "/home/ann"), "/home/anna/replays");
    // A null home is what getenv gives for a variable that isn't set; the path is then shown in
    // full.
    EXPECT_EQ(ShownFolder("/data/replays", nullptr), "/data/replays");
    EXPECT_EQ(ShownFolder("/data/replays", ""), "/data/replays");
}

}  // namespace
