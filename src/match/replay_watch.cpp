// The replay in the window: the recorded commands replace the keyboard's, at the recorded pace or
// faster or slower, paused, stepped a frame at a time or sought in; the line under the fields says
// where the replay stands and which keys do what.
#include "match/replay_watch.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sge.h>

#include <algorithm>
#include <vector>

#include "match/match_runner.h"
#include "match/replay_play.h"
#include "match/replay_seek.h"
#include "match/window_match.h"
#include "platform/clock.h"
#include "play/game_driver.h"
#include "play/player_field.h"
#include "shell/ground/frame_input.h"
#include "shell/ground/frame_pacing.h"

namespace {

// A jump of Left and Right.
constexpr int64_t jumpMs = 10000;
// Frames played faster than the recorded pace are shown at least this often, however far behind
// the machine falls.
constexpr uint32_t longestPassMs = 50;
// While nothing is due the keys are read again this often.
constexpr uint32_t restMs = 5;

struct Watch {
    const Replay* replay = nullptr;
    ReplaySeeker seeker;
    // The game under way needs its seeker started (its first frame is still to come).
    bool fresh = true;
    int64_t lengthMs = 0;
    int32_t speed = normalWatchSpeed;
    bool paused = false;
    // "." while paused: one frame is handed out.
    bool stepOne = false;
    bool leaving = false;
    // Page Down: the game's last frame is handed out at once, and its end screen passed over.
    bool skipping = false;
    // The frame clock: the game's time gameAnchorMs was due at wallAnchorMs, and later frames at
    // their time since then at the speed.
    uint32_t wallAnchorMs = 0;
    int64_t gameAnchorMs = 0;
    // The pass under way: the keys are read at its start; when it started, and whether it handed
    // out a frame that is not shown yet.
    bool passStarts = true;
    uint32_t passStartedAt = 0;
    bool passUnshown = false;
    // The game's time of the latest picture.
    int64_t shownAtMs = 0;
    std::string divergence;
    // The bottom of the picture as the fields left it under the line, put back under the end
    // screens, which show as they were played.
    SDL_Surface* beneath = nullptr;
};

// Room for the line's rows, however many they take.
constexpr int32_t lineRoomTop = 500;

void AnchorClock(Watch& watch) {
    watch.wallAnchorMs = timeGetTime();
    watch.gameAnchorMs = watch.seeker.place.elapsedMs;
}

// Music and sounds follow the replay at its recorded pace only.
void FollowAudio(const Watch& watch) {
    if (!GameAssets::audioEnabled) {
        return;
    }
    const bool audible = !watch.paused && watch.speed == normalWatchSpeed;
    Mix_Volume(-1, audible ? MIX_MAX_VOLUME : 0);
    if (audible) {
        Mix_ResumeMusic();
    } else {
        Mix_PauseMusic();
    }
}

void RestoreAudio() {
    if (GameAssets::audioEnabled) {
        Mix_Volume(-1, MIX_MAX_VOLUME);
        Mix_ResumeMusic();
    }
}

// The middle dot between two parts of the line, in the font's colours.
void DrawDot(int32_t x, int32_t y) {
    SDL_Surface* screen = GameAssets::screen;
    SDL_Rect outline{static_cast<Sint16>(x), static_cast<Sint16>(y), 5, 5};
    SDL_FillRect(screen, &outline, SDL_MapRGB(screen->format, 30, 22, 14));
    SDL_Rect ink{static_cast<Sint16>(x + 1), static_cast<Sint16>(y + 1), 3, 3};
    SDL_FillRect(screen, &ink, SDL_MapRGB(screen->format, 255, 252, 238));
}

// The fields draw their whole quadrants every frame; a quadrant without a field gets its part of
// the backdrop below `top` back, so that the strip darkens each picture once.
void BackdropBelow(int32_t top, size_t fields) {
    SDL_SetClipRect(GameAssets::screen, nullptr);
    for (int32_t quadrant = static_cast<int32_t>(fields) + 1; quadrant <= 4; ++quadrant) {
        const QuadrantOrigin origin = QuadrantOriginOf(quadrant);
        if (origin.y + 300 > top) {
            SDL_Rect under{static_cast<Sint16>(origin.x), static_cast<Sint16>(top), 400,
                           static_cast<Uint16>(600 - top)};
            SDL_Rect to = under;
            SDL_BlitSurface(GameAssets::logoImage, &under, GameAssets::screen, &to);
        }
    }
}

// Keeps the bottom of the quadrants the frame drew (a field that won in it shows nothing new).
void KeepBeneath(Watch& watch, const PlayerFields& fields) {
    SDL_Surface* screen = GameAssets::screen;
    if (watch.beneath == nullptr) {
        watch.beneath = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600 - lineRoomTop,
                                             screen->format->BitsPerPixel, screen->format->Rmask,
                                             screen->format->Gmask, screen->format->Bmask, 0);
    }
    if (watch.beneath == nullptr) {
        return;
    }
    SDL_SetClipRect(screen, nullptr);
    for (const int32_t quadrant : {3, 4}) {
        const auto field = std::find_if(fields.begin(), fields.end(), [quadrant](const auto& f) {
            return f->quadrant == quadrant;
        });
        if (field != fields.end() && (*field)->stepWon) {
            continue;
        }
        const QuadrantOrigin origin = QuadrantOriginOf(quadrant);
        SDL_Rect from{static_cast<Sint16>(origin.x), lineRoomTop, 400, 600 - lineRoomTop};
        SDL_Rect to{static_cast<Sint16>(origin.x), 0, 0, 0};
        SDL_BlitSurface(screen, &from, watch.beneath, &to);
    }
}

void PutBeneathBack(const Watch& watch) {
    if (watch.beneath != nullptr) {
        SDL_Rect to{0, lineRoomTop, 0, 0};
        SDL_SetClipRect(GameAssets::screen, nullptr);
        SDL_BlitSurface(watch.beneath, nullptr, GameAssets::screen, &to);
    }
}

// The fields as they stand and the line under them, presented at once.
void ShowWatched(Watch& watch, const MatchRun& run) {
    // The break animations run on by the game's time since the latest picture, as they would have
    // frame by frame: that of several frames shown at once (faster than x1, a jump forward), none
    // while paused or after a jump back.
    const int64_t sinceMs = watch.seeker.place.elapsedMs - watch.shownAtMs;
    for (const auto& field : run.state.fields) {
        field->stepElapsedMs =
            static_cast<int32_t>(std::clamp<int64_t>(sinceMs, 0, maxReplayFrameMs));
    }
    watch.shownAtMs = watch.seeker.place.elapsedMs;
    PresentFields(run.state.fields);
    BackdropBelow(lineRoomTop, run.state.fields.size());
    KeepBeneath(watch, run.state.fields);
    DrawWatchingLine(
        WatchingLineParts(run.game + 1, static_cast<int32_t>(watch.replay->games.size()),
                          watch.seeker.place.elapsedMs, watch.lengthMs, watch.speed),
        run.state.fields.size());
    PresentFrame(FrameKind::Play);
    GameAssets::framePrev = GameAssets::frameNow;
}

// Seeks to the time, shows where it came to and sets the clock from there; a replay that stopped
// matching on the way ends.
void Jump(Watch& watch, MatchRun& run, int64_t ms) {
    if (!SeekToTime(watch.seeker, run.state, std::max<int64_t>(0, ms))) {
        watch.divergence = DivergenceMessage(run.game, watch.seeker.place.played.frames);
        return;
    }
    ShowWatched(watch, run);
    AnchorClock(watch);
}

// The keys pressed since the last pass, each acting once (a held arrow again at the key repeat's
// pace); Escape or closing the window leaves.
void TakeKeys(Watch& watch, MatchRun& run) {
    std::vector<SDLKey> pressed;
    if (ReadFrameInput(nullptr, nullptr, &pressed)) {
        watch.leaving = true;
    }
    bool changed = false;
    for (const SDLKey key : pressed) {
        if (watch.leaving || !watch.divergence.empty()) {
            break;
        }
        switch (key) {
            case SDLK_ESCAPE:
                watch.leaving = true;
                break;
            case SDLK_SPACE:
                watch.paused = !watch.paused;
                changed = true;
                break;
            case SDLK_PERIOD:
                watch.stepOne = watch.paused;
                break;
            case SDLK_UP:
            case SDLK_DOWN:
                watch.speed =
                    std::clamp(watch.speed + (key == SDLK_UP ? 1 : -1), 0, watchSpeeds - 1);
                changed = true;
                break;
            case SDLK_LEFT:
            case SDLK_RIGHT:
                Jump(watch, run,
                     watch.seeker.place.elapsedMs + (key == SDLK_LEFT ? -jumpMs : jumpMs));
                break;
            case SDLK_HOME:
                Jump(watch, run, 0);
                break;
            case SDLK_PAGEDOWN:
                // To the game's last frame but one; the last, stepped at once, ends it.
                if (SeekToFrame(watch.seeker, run.state,
                                watch.seeker.place.played.game->commands.frameCount)) {
                    watch.skipping =
                        run.game + 1 < static_cast<int32_t>(watch.replay->games.size());
                    watch.stepOne = true;
                } else {
                    watch.divergence =
                        DivergenceMessage(run.game, watch.seeker.place.played.frames);
                }
                break;
            default:
                break;
        }
    }
    if (changed) {
        AnchorClock(watch);
        FollowAudio(watch);
        if (watch.paused) {
            ShowWatched(watch, run);
        }
    }
}

// The next recorded command's elapsed time without handing it out; false when none is left.
bool PeekElapsed(const Watch& watch, int32_t& elapsedMs) {
    const GameReplay& played = watch.seeker.place.played;
    ReplayCursor cursor = played.cursor;
    FrameCommand command;
    if (played.ended || played.diverged || !NextCommand(cursor, command)) {
        return false;
    }
    elapsedMs = command.elapsedMs;
    return true;
}

FeedAnswer EndPass(Watch& watch) {
    watch.passStarts = true;
    watch.passUnshown = false;
    return FeedAnswer::passEnds;
}

// The frames due at the speed since the last pass; each shown at the recorded pace and slower
// (their sounds with them), those of a faster pass shown once it ends.
FeedAnswer NextWatchedFrame(Watch& watch, MatchRun& run, FrameCommand& command) {
    if (watch.fresh) {
        watch.fresh = false;
        const ReplayGame& game = watch.replay->games[static_cast<size_t>(run.game)];
        watch.seeker = StartReplaySeeker(game, run.state);
        watch.lengthMs = CommandsLengthMs(game.commands);
        watch.skipping = false;
        watch.shownAtMs = 0;
        FollowAudio(watch);
        ShowWatched(watch, run);
        AnchorClock(watch);
    }
    if (watch.passStarts) {
        watch.passStarts = false;
        watch.passStartedAt = timeGetTime();
        TakeKeys(watch, run);
    }
    int32_t elapsedMs = 0;
    if (watch.leaving || !watch.divergence.empty() || !PeekElapsed(watch, elapsedMs)) {
        // What follows a divergence is no longer the match: it ends here, as it does when the
        // person watching leaves.
        FrameCommand recorded;
        command = watch.divergence.empty() && NextSeekCommand(watch.seeker, recorded)
                      ? recorded
                      : FrameCommand{};
        command.aborted = true;
        return FeedAnswer::lastFrameOfPass;
    }
    if (watch.paused && !watch.stepOne) {
        WaitWithPicture();
        return EndPass(watch);
    }
    const uint32_t now = timeGetTime();
    const uint32_t dueAt =
        watch.wallAnchorMs +
        static_cast<uint32_t>(WallMsAtSpeed(
            watch.seeker.place.elapsedMs + elapsedMs - watch.gameAnchorMs, watch.speed));
    const bool due = watch.stepOne || static_cast<int32_t>(dueAt - now) <= 0;
    if (!due || (watch.passUnshown && now - watch.passStartedAt >= longestPassMs)) {
        if (!due && !watch.passUnshown) {
            SDL_Delay(std::min(restMs, dueAt - now));
        }
        return EndPass(watch);
    }
    NextSeekCommand(watch.seeker, command);
    if (watch.stepOne || watch.speed <= normalWatchSpeed) {
        watch.stepOne = false;
        watch.passStarts = true;
        watch.passUnshown = false;
        return FeedAnswer::lastFrameOfPass;
    }
    watch.passUnshown = true;
    return FeedAnswer::frame;
}

MatchFeed WatchFeed(Watch& watch) {
    MatchFeed feed;
    feed.gameStarts = [&watch](MatchRun&) {
        watch.fresh = true;
        watch.passStarts = true;
        return true;
    };
    feed.nextFrame = [&watch](MatchRun& run, FrameCommand& command) {
        return NextWatchedFrame(watch, run, command);
    };
    feed.frameStepped = [&watch](MatchRun& run, const FrameCommand&) {
        if (!SeekFrameStepped(watch.seeker, run.state, run.winner) && watch.divergence.empty()) {
            watch.divergence = DivergenceMessage(run.game, watch.seeker.place.played.frames);
        }
        return watch.seeker.place.played.timedUp ? FrameVerdict::timeUp : FrameVerdict::goesOn;
    };
    return feed;
}

// The window's view with the watching line under every frame; a game passed over with Page Down
// shows no end screen, and every end screen and the results sound as played.
MatchView WatchView(Watch& watch) {
    const MatchView window = WindowView();
    MatchView view = window;
    view.gameStarts = [&watch, window](const MatchRun& run) {
        window.gameStarts(run);
        FollowAudio(watch);
    };
    view.showFrame = [&watch](const MatchRun& run) { ShowWatched(watch, run); };
    view.gameEnds = [&watch, window](const MatchRun& run, GameEnd end) {
        RestoreAudio();
        PutBeneathBack(watch);
        if (watch.skipping && end == GameEnd::won) {
            StopGameSounds();
            return;
        }
        window.gameEnds(run, end);
    };
    view.showResults = [window](const MatchRun& run) {
        RestoreAudio();
        window.showResults(run);
    };
    return view;
}

}  // namespace

void DrawWatchingLine(const std::vector<std::string>& parts, size_t fields) {
    SDL_Surface* screen = GameAssets::screen;
    const int32_t space = sge_BF_TextSize(GameAssets::font, const_cast<char*>(" ")).w;
    const int32_t separator = 2 * space + 5;
    constexpr int32_t margin = 10;
    constexpr int32_t widest = 800 - 2 * margin;
    std::vector<std::vector<std::pair<std::string, int32_t>>> rows(1);
    int32_t rowWidth = 0;
    for (const std::string& part : parts) {
        const int32_t width = sge_BF_TextSize(GameAssets::font, const_cast<char*>(part.c_str())).w;
        if (!rows.back().empty() && rowWidth + separator + width > widest) {
            rows.emplace_back();
            rowWidth = 0;
        }
        rowWidth += (rows.back().empty() ? 0 : separator) + width;
        rows.back().emplace_back(part, width);
    }
    const int32_t lineHeight = sge_BF_GetHeight(GameAssets::font);
    const int32_t top = 600 - static_cast<int32_t>(rows.size()) * lineHeight - 4;
    SDL_SetClipRect(screen, nullptr);
    BackdropBelow(top, fields);
    // Dark, with the fields' bottom rows showing through.
    SDL_Surface* strip = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600 - top, 32, 0, 0, 0, 0);
    if (strip != nullptr) {
        SDL_FillRect(strip, nullptr, SDL_MapRGB(strip->format, 16, 12, 8));
        SDL_SetAlpha(strip, SDL_SRCALPHA, 176);
        SDL_Rect at{0, static_cast<Sint16>(top), 0, 0};
        SDL_BlitSurface(strip, nullptr, screen, &at);
        SDL_FreeSurface(strip);
    }
    int32_t y = top + 2;
    for (const auto& row : rows) {
        int32_t x = margin;
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0) {
                DrawDot(x + space, y + lineHeight / 2 - 2);
                x += separator;
            }
            sge_BF_textout(screen, GameAssets::font, const_cast<char*>(row[i].first.c_str()),
                           static_cast<Sint16>(x), static_cast<Sint16>(y));
            x += row[i].second;
        }
        y += lineHeight;
    }
}

std::string WatchReplay(const Replay& replay) {
    Watch watch;
    watch.replay = &replay;
    SeatSources sources;
    sources.fill(SeatSource::replay);
    MatchRun run = StartMatchRun(ReplayedSettings(replay), sources);
    RunMatch(run, WatchFeed(watch), WatchView(watch));
    if (watch.beneath != nullptr) {
        SDL_FreeSurface(watch.beneath);
    }
    RestoreAudio();
    StopMusic();
    return watch.divergence;
}
