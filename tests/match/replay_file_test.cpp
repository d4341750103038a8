// The replay file: a match comes back from its bytes as it was recorded, its head and summary read
// from the first bytes alone, a long four-player match stays small, a file of the first version
// still reads, and every kind of bad file gets its own one-line message.
#include "match/replay_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "match/replay_bytes.h"
#include "match/setup_menu.h"
#include "support/archive_builder.h"
#include "support/replay_fixtures.h"

namespace {

// Every command of two recordings, compared frame by frame.
void ExpectSameCommands(const ReplayCommands& a, const ReplayCommands& b) {
    // Both recordings are sealed first, because one may still hold a frame time that waits to be
    // written out while the other has already been through the file. An ASSERT that fails in here
    // leaves only this helper; the calling test goes on with its next check.
    const ReplayCommands sealedA = SealedCommands(a);
    const ReplayCommands sealedB = SealedCommands(b);
    ASSERT_EQ(sealedA.frameCount, sealedB.frameCount);
    ReplayCursor cursorA = StartCursor(sealedA);
    ReplayCursor cursorB = StartCursor(sealedB);
    FrameCommand commandA;
    FrameCommand commandB;
    // The frame counts were found equal above, so one loop can walk both cursors in step, and a
    // stream that ends early fails on NextCommand.
    for (int64_t frame = 0; frame < sealedA.frameCount; ++frame) {
        ASSERT_TRUE(NextCommand(cursorA, commandA));
        ASSERT_TRUE(NextCommand(cursorB, commandB));
        ASSERT_EQ(commandA.elapsedMs, commandB.elapsedMs) << "frame " << frame;
        ASSERT_EQ(commandA.aborted, commandB.aborted) << "frame " << frame;
        // All maxPlayers seats are compared, not just those of the match, so a key that lands in
        // an unused seat shows up too.
        for (int32_t k = 0; k < maxPlayers; ++k) {
            ASSERT_EQ(commandA.controls[k].leftHeld, commandB.controls[k].leftHeld);
            ASSERT_EQ(commandA.controls[k].rightHeld, commandB.controls[k].rightHeld);
        }
    }
}

// The seed picks the mix of players, games and settings: seed 1 gives three players, two games and
// theme choice 1. The values set by hand are the awkward ones, such as negative numbers and a game
// without a winner.
TEST(ReplayFile, AMatchComesBackAsRecorded) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        const int32_t players = 2 + static_cast<int32_t>(seed % 3);
        Replay recorded = SyntheticMatch(seed, players, 1 + static_cast<int32_t>(seed % 3), 20);
        recorded.settings.themeChoice = static_cast<ThemeChoice>(seed % 4);
        // A match set to one theme plays every game in it.
        if (recorded.settings.themeChoice != 0) {
            // The reader refuses a game whose theme the match's choice rules out, so the synthetic
            // themes must be brought into line before encoding.
            for (ThemeIndex& theme : recorded.settings.themes) {
                theme = ThemeForGame(recorded.settings.themeChoice);
            }
        }
        recorded.settings.winBy = seed % 2 == 0 ? WinBy::Wins : WinBy::Score;
        // Four different bytes with the top bit set show a seed that is cut short or has its bytes
        // mixed up.
        recorded.settings.seed = 0xfedcba98u + seed;
        recorded.settings.drawsBySeat = seed % 3 == 0;
        // A winner of -1 is a game nobody won. Seeds 3 and 6 make a match of one game, where
        // back() and front() are the same game and it carries both odd values.
        recorded.games.back().winner = -1;
        recorded.games.front().scores[0] = -5;
        // A negative start, -2 for seed 1, checks that the sign survives the eight bytes the start
        // time takes.
        recorded.origin.startedAt = -1 - static_cast<int64_t>(seed);
        recorded.origin.machines = 1 + static_cast<int32_t>(seed % 4);
        recorded.origin.recordedBy = static_cast<int32_t>(seed % 4);
        recorded.origin.seats[1] = {SeatKind::ComputerHard, 3};
        const std::vector<uint8_t> bytes = EncodeReplay(recorded);

        Replay read;
        // An empty string is success. The checks below index into the games and seats, so there is
        // no point in going on after a failed read.
        ASSERT_EQ(DecodeReplay(bytes.data(), bytes.size(), read), "");
        EXPECT_EQ(read.settings.players, recorded.settings.players);
        EXPECT_EQ(read.settings.themeChoice, recorded.settings.themeChoice);
        EXPECT_EQ(read.settings.games, recorded.settings.games);
        EXPECT_EQ(read.settings.winBy, recorded.settings.winBy);
        EXPECT_EQ(read.settings.seed, recorded.settings.seed);
        EXPECT_EQ(read.settings.drawsBySeat, recorded.settings.drawsBySeat);
        EXPECT_EQ(read.settings.themes, recorded.settings.themes);
        EXPECT_EQ(read.blockFileHash, recorded.blockFileHash);
        EXPECT_EQ(read.origin.startedAt, recorded.origin.startedAt);
        EXPECT_EQ(read.origin.machines, recorded.origin.machines);
        EXPECT_EQ(read.origin.recordedBy, recorded.origin.recordedBy);
        // The file holds a kind and a machine only for the seats that play, so the seats past
        // `players` are left out of the comparison.
        for (int32_t k = 0; k < players; ++k) {
            EXPECT_EQ(read.origin.seats[k].kind, recorded.origin.seats[k].kind);
            EXPECT_EQ(read.origin.seats[k].machine, recorded.origin.seats[k].machine);
        }
        ASSERT_EQ(read.games.size(), recorded.games.size());
        for (size_t g = 0; g < read.games.size(); ++g) {
            const ReplayGame& a = read.games[g];
            const ReplayGame& b = recorded.games[g];
            EXPECT_EQ(a.winner, b.winner);
            EXPECT_EQ(a.scores, b.scores);
            EXPECT_EQ(a.checkpoints, b.checkpoints);
            EXPECT_EQ(a.finalFingerprints, b.finalFingerprints);
            ExpectSameCommands(a.commands, b.commands);
        }
        // Encoding the decoded match again must give the same bytes. This also covers whatever the
        // checks above don't compare by name.
        EXPECT_EQ(EncodeReplay(read), bytes);

        // Every shorter piece of the file is refused, whatever the cut.
        for (size_t cut = 0; cut < bytes.size(); cut += 1 + cut / 64) {
            Replay partial;
            EXPECT_NE(DecodeReplay(bytes.data(), cut, partial), "") << "cut at " << cut;
        }
    }
}

// A checkpoint is due once per thousand frames, so the lengths sit around that step: 999 frames
// have none, 1000, 1001 and 1999 have one, and 2000 have two.
TEST(ReplayFile, GamesAroundAThousandFramesKeepTheirCheckpoints) {
    for (const int64_t frames : {999, 1000, 1001, 1999, 2000}) {
        SCOPED_TRACE(frames);
        Replay recorded;
        recorded.settings.themes = {0};
        // The reference stays good through the loop because no second game is added to the match.
        ReplayGame& game = recorded.games.emplace_back();
        FrameCommand command;
        command.elapsedMs = 2;
        for (int64_t frame = 0; frame < frames; ++frame) {
            // The key is down for the first 100 of every 300 frames, so the held keys form several
            // runs. Frame 999, where the first checkpoint falls, is the last of a held stretch:
            // 999 % 300 is 99.
            command.controls[0].leftHeld = frame % 300 < 100;
            RecordCommand(game.commands, command);
            // The test comes after RecordCommand, so the count includes this frame: the frame with
            // index 999 brings it to 1000 and gets the checkpoint. Asked before recording, the
            // checkpoint would come a frame late.
            if (IsCheckpointFrame(game.commands.frameCount)) {
                // The frame index makes the checkpoints differ, 999 and 1999 in the longest game,
                // so that a lost or swapped one is noticed.
                game.checkpoints.push_back({static_cast<uint64_t>(frame), 7});
            }
        }
        ASSERT_EQ(game.checkpoints.size(), static_cast<size_t>(frames / 1000));
        const std::vector<uint8_t> bytes = EncodeReplay(recorded);
        Replay read;
        ASSERT_EQ(DecodeReplay(bytes.data(), bytes.size(), read), "");
        ASSERT_EQ(read.games.size(), 1u);
        EXPECT_EQ(read.games[0].checkpoints, game.checkpoints);
        EXPECT_EQ(read.games[0].commands.frameCount, frames);
    }
}

// The sum of a game's frame times, frame by frame.
int64_t LengthByFrames(const ReplayCommands& commands) {
    const ReplayCommands sealed = SealedCommands(commands);
    ReplayCursor cursor = StartCursor(sealed);
    FrameCommand command;
    int64_t ms = 0;
    while (NextCommand(cursor, command)) {
        ms += command.elapsedMs;
    }
    return ms;
}

TEST(ReplayFile, TheHeadTellsTheMatchFromTheFirstBytesAlone) {
    // The 90 seconds are shared among the three games, about 30 each, which is where the 29000 ms
    // checked further down come from.
    Replay recorded = SyntheticMatch(7, 4, 3, 90);
    // Five games are set but three were played, so a head that mixed up the two counts would fail.
    recorded.settings.games = 5;
    recorded.origin.startedAt = 1797430215;
    recorded.origin.seats[2].kind = SeatKind::ComputerEasy;
    recorded.games[1].scores[3] = -40;
    // A frame time still waiting to be sealed counts as well.
    FrameCommand slow;
    slow.elapsedMs = 250;
    RecordCommand(recorded.games[2].commands, slow);
    const std::vector<uint8_t> bytes = EncodeReplay(recorded);
    // Were the file no longer than the head's limit, the decoding below would see all of it and
    // prove nothing about reading from the first bytes.
    ASSERT_GT(bytes.size(), maxReplayHeadBytes);

    ReplayHead head;
    ASSERT_EQ(DecodeReplayHead(bytes.data(), maxReplayHeadBytes, head), "");
    EXPECT_EQ(head.version, replayFormatVersion);
    EXPECT_EQ(head.match.settings.players, 4);
    EXPECT_EQ(head.match.settings.games, 5);
    EXPECT_EQ(head.gamesPlayed, 3);
    EXPECT_EQ(head.match.origin.startedAt, 1797430215);
    EXPECT_EQ(head.match.origin.seats[2].kind, SeatKind::ComputerEasy);
    // A head fills in the match's settings and origin but no recorded games. What it knows of
    // them, their length, winner and scores, is in head.games.
    EXPECT_TRUE(head.match.games.empty());
    ASSERT_EQ(head.games.size(), 3u);
    for (size_t g = 0; g < head.games.size(); ++g) {
        EXPECT_EQ(head.games[g].lengthMs, LengthByFrames(recorded.games[g].commands)) << g;
        EXPECT_EQ(head.games[g].winner, recorded.games[g].winner) << g;
        EXPECT_EQ(head.games[g].scores, recorded.games[g].scores) << g;
    }
    // Lengths that were wrong in the same way on both sides, zero for instance, would pass the
    // loop; this fixes their size.
    EXPECT_GT(head.games[0].lengthMs, 29000);

    // The same head again, this time by way of a file on disk. The last game is the one checked,
    // since its length includes the 250 ms frame.
    const std::string path = WriteTestFile(bytes);
    ReplayHead read;
    std::string error;
    ASSERT_TRUE(ReadReplayHead(path, read, error)) << error;
    EXPECT_EQ(read.games[2].lengthMs, head.games[2].lengthMs);
}

// Opening a FIFO to read normally waits until someone opens it to write, and here nobody does. A
// reader that didn't guard against this would hang the test instead of failing it.
TEST(ReplayFile, TheHeadOfWhatIsNoReplayFileIsRefusedWithoutWaiting) {
    const std::string fifo =
        ::testing::TempDir() + "vorlith_replay_fifo_" + std::to_string(getpid());
    // The process id in the name keeps test runs side by side apart, as mkfifo fails on a name
    // that exists already.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string missing = ::testing::TempDir() + "vorlith_replay_missing";
    // Nine bytes, one more than the magic has, so the file is refused for what it holds and not
    // for being short.
    const std::string picture = WriteTestFile({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0});
    // These messages don't name the path, unlike those of ReadReplayFile, which begin with it.
    const struct {
        std::string path;
        std::string error;
    } cases[] = {{fifo, "cannot read it: not a plain file"},
                 {"/", "cannot read it: Is a directory"},
                 {missing, "cannot open it: No such file or directory"},
                 {picture, "not a replay"}};
    for (const auto& bad : cases) {
        ReplayHead head;
        std::string error;
        EXPECT_FALSE(ReadReplayHead(bad.path, head, error)) << bad.path;
        EXPECT_EQ(error, bad.error) << bad.path;
    }
    ::unlink(fifo.c_str());
}

TEST(ReplayFile, ATenMinuteFourPlayerMatchStaysWellUnderAMegabyte) {
    const Replay match = SyntheticMatch(42, 4, 1, 600);
    const size_t size = EncodeReplay(match).size();
    std::printf("ten-minute four-player match: %lld frames, %zu bytes\n",
                static_cast<long long>(match.games[0].commands.frameCount), size);
    // The limit is 262144 bytes, a quarter of a megabyte, so growth of the format is noticed well
    // before the size in the test's name.
    EXPECT_LT(size, 256u * 1024u);
}

// A small valid file built field by field, so that each case below spoils one field.
struct FileParts {
    // The fields are wider than their places in the file, and the defaults together make a good
    // file of 72 bytes. A changed default has to keep the summary and the game in agreement, since
    // the reader compares them.
    uint64_t version = replayFormatVersion;
    uint64_t players = 2;
    uint64_t themeChoice = 0;
    uint64_t games = 1;
    uint64_t winBy = 0;
    uint64_t played = 1;
    uint64_t theme = 0;
    uint64_t winner = 0;
    std::vector<uint8_t> frameCounts = {3, 0};  // frames, checkpoints
    // One run: the keys held, then its frame count less one, so 0x02 covers the three frames of
    // frameCounts.
    std::vector<uint8_t> keyRuns = {0x00, 0x02};
    // Kept apart from keyRuns so that a case can claim more bytes than there are. A case that
    // changes the size of keyRuns must set this as well.
    uint64_t keyRunsLength = 2;
    std::vector<uint8_t> frameTimes = {31};
    size_t fingerprintBytes = 16;
    std::vector<uint8_t> after;
    // From version 2, between the settings and the game: the start time, the machines, the
    // recording machine, two seats of kind and machine, then the game's length of 3 ms, its winner
    // and its scores.
    std::vector<uint8_t> summary = {0x10, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 3, 0, 0, 0};
};

// Writes the fields in file order. The header takes 27 bytes: 8 of magic, 2 of version, 4 single
// bytes, 4 of seed, 8 of block file hash and 1 for the games played. The byte counts in the
// expected messages rest on this layout.
std::vector<uint8_t> FileBytes(const FileParts& parts) {
    std::vector<uint8_t> out(replayMagic, replayMagic + sizeof replayMagic);
    PutFixed(out, parts.version, 2);
    for (uint64_t field : {parts.players, parts.themeChoice, parts.games, parts.winBy}) {
        PutFixed(out, field, 1);
    }
    PutFixed(out, 1234, 4);
    PutFixed(out, 99, 8);
    PutFixed(out, parts.played, 1);
    // A file of version 1 goes straight from its header to the first game.
    if (parts.version >= 2) {
        out.insert(out.end(), parts.summary.begin(), parts.summary.end());
    }
    PutFixed(out, parts.theme, 1);
    PutFixed(out, parts.winner, 1);
    out.insert(out.end(), {0, 0});  // the scores
    out.insert(out.end(), parts.frameCounts.begin(), parts.frameCounts.end());
    PutVarint(out, parts.keyRunsLength);
    out.insert(out.end(), parts.keyRuns.begin(), parts.keyRuns.end());
    PutVarint(out, parts.frameTimes.size());
    out.insert(out.end(), parts.frameTimes.begin(), parts.frameTimes.end());
    // Any filler does, because reading a file doesn't judge its fingerprints.
    out.insert(out.end(), parts.fingerprintBytes, 0x5a);
    out.insert(out.end(), parts.after.begin(), parts.after.end());
    return out;
}

std::string TempPath(const char* name) {
    return ::testing::TempDir() + "vorlith_replay_" + std::to_string(getpid()) + "_" + name;
}

// EXPECT_FALSE is used because an ASSERT can't stand in a function that returns a value. If the
// file is read after all, the returned error won't match what the caller expects either.
std::string ReadError(const std::string& path) {
    Replay replay;
    std::string error;
    EXPECT_FALSE(ReadReplayFile(path, replay, error));
    return error;
}

// The bad files differ from this one in a single place, so it has to be good itself; otherwise
// they could be refused for some other fault than the one they are named for.
TEST(ReplayFile, TheBaseOfTheBadFilesIsGoodInEitherVersion) {
    FileParts first;
    first.version = 1;
    for (const FileParts& parts : {FileParts{}, first}) {
        const std::string path = WriteTestFile(FileBytes(parts));
        Replay replay;
        std::string error;
        ASSERT_TRUE(ReadReplayFile(path, replay, error)) << error;
        EXPECT_EQ(replay.games.at(0).commands.frameCount, 3);
        ReplayHead head;
        ASSERT_TRUE(ReadReplayHead(path, head, error)) << error;
        EXPECT_EQ(head.version, static_cast<int32_t>(parts.version));
        // Version 1 has no summary, so its head can tell the settings but nothing about the games.
        EXPECT_EQ(head.games.size(), parts.version == 1 ? 0u : 1u);
    }
    const std::string path = WriteTestFile(FileBytes({}));
    Replay replay;
    std::string error;
    ASSERT_TRUE(ReadReplayFile(path, replay, error)) << error;
    EXPECT_EQ(replay.origin.startedAt, 16);
    // FileBytes writes 99 as the block file's hash. The path given here only serves the message.
    EXPECT_TRUE(CheckReplayBlockFile(replay, 99, path, error));
    EXPECT_FALSE(CheckReplayBlockFile(replay, 98, path, error));
    EXPECT_EQ(error, path + ": made with another block file");
}

struct BadFile {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string message;
};

using Bytes = std::vector<uint8_t>;

// The good file with one field set to a bad value.
template <typename Field, typename Value>
FileParts With(Field FileParts::*field, Value value) {
    FileParts parts;
    parts.*field = Field(value);
    return parts;
}

Bytes Varints(std::initializer_list<uint64_t> values) {
    Bytes bytes;
    for (uint64_t value : values) {
        PutVarint(bytes, value);
    }
    return bytes;
}

std::vector<BadFile> BadFiles() {
    std::vector<BadFile> cases;
    // The bytes are built at once, so a case keeps no tie to its FileParts.
    auto add = [&cases](const char* what, FileParts parts, const std::string& message) {
        cases.push_back({what, FileBytes(parts), message});
    };
    cases.push_back({"empty", {}, "truncated: the file ends after 0 bytes, in its header"});
    cases.push_back(
        {"a picture", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0}, "not a replay"});
    // With the magic in place the file counts as a replay that breaks off, not as something else.
    cases.push_back({"the magic alone",
                     {'V', 'L', 'R', 'E', 'P', 'L', 'A', 'Y'},
                     "truncated: the file ends after 8 bytes, in its header"});
    add("a later format", With(&FileParts::version, 3),
        "replay format version 3, this game reads versions 1 to 2");
    add("format 0", With(&FileParts::version, 0),
        "replay format version 0, this game reads versions 1 to 2");
    add("five players", With(&FileParts::players, 5), "players 5 out of range (2 to 4)");
    add("one player", With(&FileParts::players, 1), "players 1 out of range (2 to 4)");
    add("theme choice", With(&FileParts::themeChoice, 4), "theme choice 4 out of range (0 to 3)");
    add("ten games", With(&FileParts::games, 10), "games 10 out of range (1 to 9)");
    add("win condition", With(&FileParts::winBy, 2), "win condition 2 out of range (0 to 1)");
    add("more games than set", With(&FileParts::played, 2), "games played 2 out of range (1 to 1)");
    add("a game's theme", With(&FileParts::theme, 3), "game 1: theme 3 out of range (0 to 2)");
    // Choice 2 allows theme 1 alone, so the header passes and the game's default theme 0 is
    // refused.
    FileParts otherTheme;
    otherTheme.themeChoice = 2;
    add("a game in another theme than the match's", otherTheme,
        "game 1: theme 0 out of range (1 to 1)");
    add("a winner without a field", With(&FileParts::winner, 2),
        "game 1: winner 2 out of range (-1 to 1)");
    // The bytes 0x80 0x00 spell zero in two bytes where one is enough, and the reader takes only
    // the shortest form.
    add("an overlong number", With(&FileParts::frameCounts, Bytes{0x80, 0x00, 0}),
        "game 1: garbage where a number belongs");
    // The two counts agree with each other, a checkpoint per thousand frames, so only the size of
    // the file can give them away. The reader must compare before it makes room for a billion
    // checkpoints.
    add("a trillion frames", With(&FileParts::frameCounts, Varints({1000000000000, 1000000000})),
        "game 1: 1000000000 pile checkpoints, more than the file holds");
    add("missing checkpoints", With(&FileParts::frameCounts, Varints({5000, 0})),
        "game 1: 5000 frames need 5 pile checkpoints, the file has 0");
    add("a stream longer than the file", With(&FileParts::keyRunsLength, 1000000),
        "game 1: its held keys take 1000000 bytes, more than the file holds");
    // A count byte of 5 means six frames, three too many; in the next case 0 means one frame.
    add("keys for too many frames", With(&FileParts::keyRuns, Bytes{0x00, 0x05}),
        "game 1: its held keys cover more than its 3 frames");
    add("keys for too few frames", With(&FileParts::keyRuns, Bytes{0x00, 0x00}),
        "game 1: its held keys cover only 1 of its 3 frames");
    // With two keys to a seat, 0x10 is the first key of the third seat, which a two-player match
    // doesn't have.
    add("player 3's key in a two-player match", With(&FileParts::keyRuns, Bytes{0x10, 0x02}),
        "game 1: held keys of a seat without a field");
    // The high bit of 0x82 announces another byte, but the stream ends there.
    add("a key run cut short", With(&FileParts::keyRuns, Bytes{0x00, 0x82}),
        "game 1: garbage in its held keys");
    add("an unknown frame time code", With(&FileParts::frameTimes, Bytes{125}),
        "game 1: garbage in its frame times");
    // One byte of 31 already covers the three frames, so a second is too much.
    add("times for too many frames", With(&FileParts::frameTimes, Bytes{31, 31}),
        "game 1: its frame times cover more than its 3 frames");
    // Three frames of a minute are as long as a frame gets; a millisecond more is no frame.
    Bytes minuteFrames = {0x82};
    // Built from the constant while the message spells out 60000, so a change of the limit has to
    // be made here too.
    PutVarint(minuteFrames, maxReplayFrameMs + 1);
    add("a frame longer than a minute", With(&FileParts::frameTimes, minuteFrames),
        "game 1: frame time 60001 ms out of range (0 to 60000)");
    // One byte short of the good file's 72.
    add("the last fingerprint cut", With(&FileParts::fingerprintBytes, 15),
        "truncated: the file ends after 71 bytes, in game 1");
    add("a byte after the last game", With(&FileParts::after, Bytes{0}),
        "garbage after the last game");
    // The summary, a field spoilt at a time: byte 8 machines, 9 the recording machine, 10 and 11
    // player 1's kind and machine, 14 the game's length, 15 its winner, 16 a score.
    const auto summaryWith = [](size_t at, std::vector<uint8_t> value) {
        FileParts parts;
        parts.summary.erase(parts.summary.begin() + static_cast<std::ptrdiff_t>(at));
        parts.summary.insert(parts.summary.begin() + static_cast<std::ptrdiff_t>(at), value.begin(),
                             value.end());
        return parts;
    };
    Bytes cutSummary = FileBytes({});
    // The header's 27 bytes and 12 of the summary: the start time, the two machine bytes and
    // player 1's seat. The file breaks off before player 2's.
    cutSummary.resize(39);
    cases.push_back({"a summary cut short", cutSummary,
                     "truncated: the file ends after 39 bytes, in its summary"});
    add("no machines", summaryWith(8, {0}), "summary: machines 0 out of range (1 to 4)");
    add("five machines", summaryWith(8, {5}), "summary: machines 5 out of range (1 to 4)");
    add("a fifth recording machine", summaryWith(9, {4}),
        "summary: recording machine 4 out of range (0 to 3)");
    add("an unknown seat kind", summaryWith(10, {4}),
        "summary: player 1's seat kind 4 out of range (0 to 3)");
    add("a seat at a fifth machine", summaryWith(13, {4}),
        "summary: player 2's machine 4 out of range (0 to 3)");
    // 2^56 + 1 is a well-formed number, so it gets past the number reader and is refused for its
    // size.
    add("an endless game", summaryWith(14, Varints({(uint64_t{1} << 56) + 1})),
        "summary of game 1: a length of 72057594037927937 ms");
    add("an overlong length", summaryWith(14, {0x83, 0x00}),
        "summary of game 1: garbage where a number belongs");
    add("a summary's winner without a field", summaryWith(15, {2}),
        "summary of game 1: winner 2 out of range (-1 to 1)");
    add("a summary's score beyond 32 bits", summaryWith(16, Varints({uint64_t{1} << 33})),
        "summary of game 1: garbage where a score belongs");
    // These values are within range, so only the comparison with the game itself can refuse them,
    // 4 ms against its 3 for example. The first entry names std::tuple to give the list its type.
    for (const auto& [what, at, value] : {std::tuple{"another length", 14, 4},
                                          {"another winner", 15, 1},
                                          {"another score", 17, 2}}) {
        add(what, summaryWith(static_cast<size_t>(at), {static_cast<uint8_t>(value)}),
            "the summary of game 1 does not match the game");
    }
    return cases;
}

// ReadReplayFile puts the path before the message, so the whole line is compared.
TEST(ReplayFile, EachBadFileGetsOneLineNamingItAndTheFault) {
    for (const BadFile& bad : BadFiles()) {
        const std::string path = WriteTestFile(bad.bytes);
        EXPECT_EQ(ReadError(path), path + ": " + bad.message) << bad.what;
    }
    const std::string missing = TempPath("missing");
    EXPECT_EQ(ReadError(missing), missing + ": cannot open it: No such file or directory");
    EXPECT_EQ(ReadError("/"), "/: cannot read it: Is a directory");
}

}  // namespace
