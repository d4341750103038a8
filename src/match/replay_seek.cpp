// Copies of a replayed game's state as it is played through, and the jumps that restore them.
#include "match/replay_seek.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Steps from the place where the seeker stands while more() holds and a frame before the game's
// last is left.
template <typename More>
bool StepWhile(ReplaySeeker& seeker, MatchState& state, const FieldRulesRunner& runRules,
               More more) {
    const int64_t lastButOne =
        std::max<int64_t>(0, seeker.place.played.game->commands.frameCount - 1);
    while (seeker.place.played.frames < lastButOne && more()) {
        FrameCommand command;
        if (!NextSeekCommand(seeker, command)) {
            return false;
        }
        const int32_t winner = StepMatchState(state, command, runRules);
        if (!SeekFrameStepped(seeker, state, winner)) {
            return false;
        }
    }
    return true;
}

// Restores the last copy that `before` holds for, unless the seeker stands nearer already (at or
// after it, and where before still holds).
template <typename Before>
void RestoreNearest(ReplaySeeker& seeker, MatchState& state, Before before) {
    const auto after =
        std::partition_point(seeker.copies.begin(), seeker.copies.end(),
                             [&before](const SeekCopy& copy) { return before(copy.place); });
    if (after == seeker.copies.begin()) {
        return;
    }
    const SeekCopy& nearest = *(after - 1);
    if (before(seeker.place) && seeker.place.played.frames >= nearest.place.played.frames) {
        return;
    }
    seeker.place = nearest.place;
    state = nearest.state;
}

// Keeps the copies that fall on a grid twice as coarse: the first of each of its steps.
void ThinCopies(ReplaySeeker& seeker) {
    seeker.copyEveryMs *= 2;
    std::vector<SeekCopy> kept;
    for (SeekCopy& copy : seeker.copies) {
        if (kept.empty() || copy.place.elapsedMs / seeker.copyEveryMs >
                                kept.back().place.elapsedMs / seeker.copyEveryMs) {
            kept.push_back(std::move(copy));
        }
    }
    seeker.copies = std::move(kept);
}

}  // namespace

ReplaySeeker StartReplaySeeker(const ReplayGame& game, const MatchState& state) {
    ReplaySeeker seeker;
    seeker.place.played = StartGameReplay(game);
    seeker.copies.push_back({seeker.place, state});
    return seeker;
}

bool NextSeekCommand(ReplaySeeker& seeker, FrameCommand& command) {
    if (!NextReplayCommand(seeker.place.played, command)) {
        return false;
    }
    seeker.place.elapsedMs += command.elapsedMs;
    return true;
}

bool SeekFrameStepped(ReplaySeeker& seeker, const MatchState& state, int32_t winner) {
    if (!CheckReplayFrame(seeker.place.played, state.fields, winner)) {
        return false;
    }
    const SeekCopy& last = seeker.copies.back();
    const int64_t dueMs = (last.place.elapsedMs / seeker.copyEveryMs + 1) * seeker.copyEveryMs;
    if (seeker.place.played.frames > last.place.played.frames && seeker.place.elapsedMs >= dueMs) {
        seeker.copies.push_back({seeker.place, state});
        if (seeker.copies.size() > seeker.maxCopies) {
            ThinCopies(seeker);
        }
    }
    return true;
}

bool SeekToFrame(ReplaySeeker& seeker, MatchState& state, int64_t frame,
                 const FieldRulesRunner& runRules) {
    RestoreNearest(seeker, state,
                   [frame](const ReplayPlace& place) { return place.played.frames <= frame; });
    return StepWhile(seeker, state, runRules,
                     [&seeker, frame] { return seeker.place.played.frames < frame; });
}

bool SeekToTime(ReplaySeeker& seeker, MatchState& state, int64_t ms,
                const FieldRulesRunner& runRules) {
    RestoreNearest(seeker, state, [ms](const ReplayPlace& place) { return place.elapsedMs <= ms; });
    return StepWhile(seeker, state, runRules,
                     [&seeker, ms] { return seeker.place.elapsedMs < ms; });
}

const char* WatchSpeedText(int32_t speed) {
    static const char* const texts[watchSpeeds] = {"x1/4", "x1/2", "x1", "x2", "x4", "x8"};
    return texts[std::clamp(speed, 0, watchSpeeds - 1)];
}

int64_t WallMsAtSpeed(int64_t gameMs, int32_t speed) {
    // x1 is speed 2: a quarter of the game's time at 1, its time four times over at 4.
    return gameMs * 4 / (int64_t{1} << std::clamp(speed, 0, watchSpeeds - 1));
}

std::string ClockText(int64_t ms) {
    const int64_t seconds = std::max<int64_t>(0, ms) / 1000;
    const int64_t rest = seconds % 60;
    return std::to_string(seconds / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

std::vector<std::string> WatchingLineParts(int32_t game, int32_t games, int64_t elapsedMs,
                                           int64_t lengthMs, int32_t speed) {
    return {"Replay",
            "game " + std::to_string(game) + " of " + std::to_string(games),
            ClockText(elapsedMs) + " / " + ClockText(lengthMs),
            WatchSpeedText(speed),
            "Space: pause",
            "Left/Right: 10 s",
            "Up/Down: speed",
            "Page Down: next game",
            "Escape: leave"};
}
