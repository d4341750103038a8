// The match runner's loop: the games, their frames, the totals and the recording.
#include "match/match_runner.h"

#include <algorithm>

#include "match/match_recorder.h"
#include "play/player_field.h"

namespace {

// The frames of the game under way until it ends.
GameEnd PlayGameFrames(MatchRun& run, const MatchFeed& feed, const MatchView& view) {
    bool unshown = false;
    const auto show = [&run, &view, &unshown] {
        if (unshown && view.showFrame) {
            view.showFrame(run);
        }
        unshown = false;
    };
    while (true) {
        FrameCommand command;
        const FeedAnswer answer = feed.nextFrame(run, command);
        if (answer == FeedAnswer::stop) {
            return GameEnd::stopped;
        }
        if (answer == FeedAnswer::passEnds || answer == FeedAnswer::shownMovedOn) {
            unshown = unshown || answer == FeedAnswer::shownMovedOn;
            show();
            continue;
        }
        run.winner = StepMatchState(run.state, command, run.runRules);
        unshown = true;
        if (run.recording != nullptr) {
            RecordFrame(*run.recording, command, run.state.fields, run.winner);
        }
        const FrameVerdict verdict =
            feed.frameStepped ? feed.frameStepped(run, command) : FrameVerdict::goesOn;
        if (verdict == FrameVerdict::stop) {
            return GameEnd::stopped;
        }
        // An abort ends the game after its frame was stepped and shown.
        const bool ends = run.winner != -1 || command.aborted || verdict == FrameVerdict::timeUp;
        if (ends || answer == FeedAnswer::lastFrameOfPass) {
            show();
        }
        if (ends) {
            return run.winner != -1  ? GameEnd::won
                   : command.aborted ? GameEnd::aborted
                                     : GameEnd::timeUp;
        }
    }
}

}  // namespace

SeatSources LocalSeatSources(const MatchSettings& settings) {
    SeatSources sources{};
    for (int32_t seat = 0; seat < maxPlayers; ++seat) {
        sources[seat] =
            ComputerStrengthOf(settings.seats[seat]) ? SeatSource::computer : SeatSource::keys;
    }
    return sources;
}

const PlayerFields& ShownFields(const MatchRun& run) {
    return run.shownFields != nullptr ? *run.shownFields : run.state.fields;
}

MatchRun StartMatchRun(const MatchSettings& settings, const SeatSources& sources) {
    MatchRun run;
    run.settings = settings;
    run.sources = sources;
    run.state = StartMatchState(settings.players, settings.seed, settings.drawsBySeat);
    // Only the seats this machine's computers steer get one.
    std::array<SeatKind, maxPlayers> computerSeats{};
    for (int32_t seat = 0; seat < maxPlayers; ++seat) {
        if (sources[seat] == SeatSource::computer) {
            computerSeats[seat] = settings.seats[seat];
        }
    }
    run.computers = MakeComputerSeats(ComputerStrengthsOf(computerSeats), settings.seed);
    return run;
}

void SteerComputers(MatchRun& run, FrameCommand& command) {
    SteerComputerSeats(run.computers, run.state.fields, command, run.think);
}

MatchEnd RunMatch(MatchRun& run, const MatchFeed& feed, const MatchView& view) {
    const size_t games =
        std::min(static_cast<size_t>(std::max(run.settings.games, 0)), run.settings.themes.size());
    // The results follow a series whose every game was won: a game whose time ran out (a
    // headless match's tick limit) was not played out.
    bool everyGameWon = true;
    for (size_t game = 0; game < games; ++game) {
        run.game = static_cast<int32_t>(game);
        if (feed.gameStarts && !feed.gameStarts(run)) {
            return MatchEnd::stopped;
        }
        StartGameState(run.state, run.settings.themes[game]);
        run.winner = -1;
        if (run.recording != nullptr) {
            run.recording->games.emplace_back();
        }
        if (view.gameStarts) {
            view.gameStarts(run);
        }
        const GameEnd end = PlayGameFrames(run, feed, view);
        // A game whose time ran out is kept with its end; one that the feed stopped is kept as
        // left at its last frame, so that its replay plays it again as it was.
        if (run.recording != nullptr && end == GameEnd::timeUp) {
            RecordTimeUp(*run.recording, run.state.fields);
        } else if (run.recording != nullptr && end == GameEnd::stopped) {
            EndUnfinishedGame(*run.recording, run.state.fields);
        }
        if (end == GameEnd::stopped) {
            return MatchEnd::stopped;
        }
        everyGameWon = everyGameWon && end == GameEnd::won;
        if (end != GameEnd::aborted) {
            run.winners.push_back(run.winner);
            for (auto& field : run.state.fields) {
                field->totalScore += field->score;
            }
        }
        if (view.gameEnds) {
            view.gameEnds(run, end);
        }
        if (end == GameEnd::aborted) {
            return MatchEnd::aborted;
        }
        if (feed.gameEnded && !feed.gameEnded(run)) {
            return MatchEnd::stopped;
        }
    }
    if (run.settings.games > 1 && everyGameWon && view.showResults) {
        view.showResults(run);
    }
    return MatchEnd::completed;
}
