// The match runner's own rules, whatever feeds and shows the match: how each way of ending a game
// counts (a win, the time running out, an abort, the feed stopping it), when the picture shows a
// frame, that the results follow only a completed match of several games, which seats its
// computers steer, and what it records.
#include "match/match_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "match/match_recorder.h"
#include "play/player_field.h"
#include "support/play_fixtures.h"

namespace {

// A block taller than twelve rows wins the game as it lands, in every field in the same frame.
std::vector<std::unique_ptr<Block>> Prototype(int32_t rows) {
    std::vector<std::unique_ptr<Block>> prototypes;
    prototypes.push_back(MakeShape(std::vector<std::string>(static_cast<size_t>(rows), "##")));
    return prototypes;
}

MatchSettings Settings(int32_t players, int32_t games) {
    MatchSettings settings;
    settings.players = players;
    settings.games = games;
    settings.seed = 5;
    settings.themes.assign(static_cast<size_t>(games), 1);
    return settings;
}

SeatSources AllKeys() {
    SeatSources sources;
    sources.fill(SeatSource::keys);
    return sources;
}

// What a run told its view, in order: "start G", "show T" (the game's tick), "end G how",
// "results".
struct Seen {
    std::vector<std::string> events;
    MatchView View() {
        MatchView view;
        view.gameStarts = [this](const MatchRun& run) {
            events.push_back("start " + std::to_string(run.game));
        };
        view.showFrame = [this](const MatchRun& run) {
            events.push_back("show " + std::to_string(run.state.tick));
        };
        view.gameEnds = [this](const MatchRun& run, GameEnd end) {
            const char* how[] = {"won", "time up", "aborted", "stopped"};
            events.push_back("end " + std::to_string(run.game) + " " + how[static_cast<int>(end)]);
        };
        view.showResults = [this](const MatchRun&) { events.push_back("results"); };
        return view;
    }
};

// Frames of 200 ms, one a pass, in which no key is held; aborted from abortAt (a tick of a game).
MatchFeed Frames(int64_t abortAt = -1) {
    MatchFeed feed;
    feed.nextFrame = [abortAt](MatchRun& run, FrameCommand& command) {
        command = FrameCommand{};
        command.elapsedMs = 200;
        command.aborted = run.state.tick + 1 == abortAt;
        return FeedAnswer::lastFrameOfPass;
    };
    return feed;
}

TEST(MatchRunner, WonGamesCountTheirScoresAndACompletedMatchShowsItsResults) {
    TestCatalogue catalogue(Prototype(13));
    MatchRun run = StartMatchRun(Settings(2, 3), AllKeys());
    Seen seen;
    int32_t gamesEnded = 0;
    MatchFeed feed = Frames();
    feed.gameEnded = [&gamesEnded](MatchRun&) { return ++gamesEnded > 0; };
    ASSERT_EQ(RunMatch(run, feed, seen.View()), MatchEnd::completed);
    // Both fields win in the same frame; the later in player order is the game's winner.
    EXPECT_EQ(run.winners, (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(gamesEnded, 3);
    for (const auto& field : run.state.fields) {
        EXPECT_EQ(field->wins, 3);
    }
    ASSERT_FALSE(seen.events.empty());
    EXPECT_EQ(seen.events.front(), "start 0");
    EXPECT_EQ(seen.events.back(), "results");
    EXPECT_EQ(seen.events[seen.events.size() - 2], "end 2 won");
    // Every frame is shown, the winning one too, before the game's end.
    const int64_t ticks = run.state.tick;
    EXPECT_EQ(seen.events[seen.events.size() - 3], "show " + std::to_string(ticks));
}

TEST(MatchRunner, AnAbortedGameCountsNothingAndEndsTheMatchWithoutResults) {
    TestCatalogue catalogue(Prototype(2));
    MatchRun run = StartMatchRun(Settings(2, 3), AllKeys());
    Seen seen;
    ASSERT_EQ(RunMatch(run, Frames(40), seen.View()), MatchEnd::aborted);
    EXPECT_TRUE(run.winners.empty());
    EXPECT_GT(run.state.fields[0]->score, 0);
    EXPECT_EQ(run.state.fields[0]->totalScore, 0);
    EXPECT_EQ(seen.events.back(), "end 0 aborted");
    EXPECT_EQ(seen.events[seen.events.size() - 2], "show 40");
}

// A game whose time runs out counts as played: its scores are added, its winner is none, and the
// match goes on to the next game; a series not played out shows no results.
TEST(MatchRunner, AGameWhoseTimeRanOutCountsAndTheMatchGoesOn) {
    TestCatalogue catalogue(Prototype(2));
    MatchRun run = StartMatchRun(Settings(2, 2), AllKeys());
    MatchFeed feed = Frames();
    feed.frameStepped = [](MatchRun& played, const FrameCommand&) {
        return played.state.tick == 50 ? FrameVerdict::timeUp : FrameVerdict::goesOn;
    };
    Seen seen;
    ASSERT_EQ(RunMatch(run, feed, seen.View()), MatchEnd::completed);
    EXPECT_EQ(run.winners, (std::vector<int32_t>{-1, -1}));
    const PlayerField& field = *run.state.fields[0];
    EXPECT_GT(field.totalScore, field.score);
    EXPECT_EQ(seen.events.back(), "end 1 time up");
}

// A feed that stops a game ends the match there: no end, no totals, no more games, no results.
TEST(MatchRunner, AStoppedGameEndsTheMatchAtOnce) {
    TestCatalogue catalogue(Prototype(2));
    for (const bool stopBeforeAFrame : {true, false}) {
        MatchRun run = StartMatchRun(Settings(2, 3), AllKeys());
        MatchFeed feed = Frames();
        if (stopBeforeAFrame) {
            feed.nextFrame = [](MatchRun& played, FrameCommand& command) {
                command.elapsedMs = 200;
                return played.state.tick == 30 ? FeedAnswer::stop : FeedAnswer::lastFrameOfPass;
            };
        } else {
            feed.frameStepped = [](MatchRun& played, const FrameCommand&) {
                return played.state.tick == 30 ? FrameVerdict::stop : FrameVerdict::goesOn;
            };
        }
        Seen seen;
        ASSERT_EQ(RunMatch(run, feed, seen.View()), MatchEnd::stopped);
        EXPECT_EQ(run.state.tick, 30);
        EXPECT_EQ(run.state.fields[0]->totalScore, 0);
        EXPECT_EQ(seen.events.back(), stopBeforeAFrame ? "show 30" : "show 29");
    }
}

// Frames that do not end a pass are shown together once the feed says the pass ends.
TEST(MatchRunner, APassOfSeveralFramesShowsTheNewestOnce) {
    TestCatalogue catalogue(Prototype(2));
    MatchRun run = StartMatchRun(Settings(2, 1), AllKeys());
    int32_t calls = 0;
    MatchFeed feed;
    // Three frames, then the pass ends, three times; then a frame that ends the game.
    feed.nextFrame = [&calls](MatchRun& played, FrameCommand& command) {
        command.elapsedMs = 10;
        command.aborted = played.state.tick == 9;
        return ++calls % 4 == 0 ? FeedAnswer::passEnds : FeedAnswer::frame;
    };
    Seen seen;
    ASSERT_EQ(RunMatch(run, feed, seen.View()), MatchEnd::aborted);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"start 0", "show 3", "show 6", "show 9",
                                                     "show 10", "end 0 aborted"}));
}

// The computers steer the seats whose source is a computer, every one of them up to the fourth,
// from the match's seed and their seat, on the fields as they stand; the others keep the keys
// their feed gave. A seat of a computer's kind that a replay steers has no computer.
TEST(MatchRunner, ComputersSteerTheirOwnSeatsOnly) {
    // Blocks that break under one another: a computer spreads them out.
    std::vector<std::unique_ptr<Block>> weak;
    weak.push_back(MakeShape({"##", "##"}, 5.0f, 3.0f));
    TestCatalogue catalogue(std::move(weak));
    MatchSettings settings = Settings(4, 1);
    settings.seats = {SeatKind::ComputerHard, SeatKind::Person, SeatKind::ComputerEasy,
                      SeatKind::ComputerHard};
    SeatSources sources = LocalSeatSources(settings);
    sources[2] = SeatSource::replay;
    MatchRun run = StartMatchRun(settings, sources);
    EXPECT_TRUE(run.computers[0] && run.computers[3]);
    EXPECT_FALSE(run.computers[1] || run.computers[2]);
    ComputerPlayer twins[] = {MakeComputerPlayer(ComputerStrength::Hard, settings.seed, 1),
                              MakeComputerPlayer(ComputerStrength::Hard, settings.seed, 4)};
    int32_t steered = 0;
    MatchFeed feed;
    feed.nextFrame = [&](MatchRun& played, FrameCommand& command) {
        command = FrameCommand{};
        command.elapsedMs = 16;
        command.controls[1].leftHeld = true;
        command.controls[2].rightHeld = true;
        command.aborted = played.state.tick == 4000;
        const PlayerFields& fields = played.state.fields;
        const FieldControls first = SteerComputer(twins[0], *fields[0], command.elapsedMs);
        const FieldControls fourth = SteerComputer(twins[1], *fields[3], command.elapsedMs);
        SteerComputers(played, command);
        EXPECT_EQ(command.controls[0].leftHeld, first.leftHeld);
        EXPECT_EQ(command.controls[0].rightHeld, first.rightHeld);
        EXPECT_EQ(command.controls[3].leftHeld, fourth.leftHeld);
        EXPECT_EQ(command.controls[3].rightHeld, fourth.rightHeld);
        EXPECT_TRUE(command.controls[1].leftHeld && !command.controls[1].rightHeld);
        EXPECT_TRUE(command.controls[2].rightHeld && !command.controls[2].leftHeld);
        steered += fourth.leftHeld || fourth.rightHeld;
        return FeedAnswer::lastFrameOfPass;
    };
    RunMatch(run, feed, MatchView{});
    // The fourth seat's computer moved its blocks now and then.
    EXPECT_GT(steered, 0);
}

// A kept match's recording: a game for each game played, every frame's command, and its end as
// the fields left it.
TEST(MatchRunner, RecordsEveryFrameAndEachGamesEnd) {
    TestCatalogue catalogue(Prototype(13));
    MatchSettings settings = Settings(3, 2);
    Replay replay{settings, 0, {}, {}};
    MatchRun run = StartMatchRun(settings, AllKeys());
    run.recording = &replay;
    ASSERT_EQ(RunMatch(run, Frames(), MatchView{}), MatchEnd::completed);
    ASSERT_EQ(replay.games.size(), 2u);
    const ReplayGame& last = replay.games.back();
    EXPECT_EQ(last.commands.frameCount, run.state.tick);
    EXPECT_EQ(last.winner, 2);
    EXPECT_EQ(last.finalFingerprints, FieldFingerprints(run.state.fields));
    EXPECT_EQ(last.scores[0], run.state.fields[0]->score);
}

// The games played are the settings' games, as far as it has themes for them.
TEST(MatchRunner, PlaysTheGamesItHasThemesFor) {
    TestCatalogue catalogue(Prototype(13));
    MatchSettings settings = Settings(2, 3);
    settings.themes.resize(2);
    MatchRun run = StartMatchRun(settings, AllKeys());
    EXPECT_EQ(RunMatch(run, Frames(), MatchView{}), MatchEnd::completed);
    EXPECT_EQ(run.winners.size(), 2u);
}

}  // namespace
