// The network menu, the two lobbies and a network match in the window. Each screen services the
// session every frame, so the others never wait on a machine that is only showing a menu.
#include "match/net_screens.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sge.h>

#include <cstdlib>
#include <vector>

#include "blocks/owned_surface.h"
#include "match/leave_question.h"
#include "match/net_match.h"
#include "match/net_menus.h"
#include "match/setup_menu.h"
#include "match/window_match.h"
#include "net/host_address.h"
#include "net/lobby_link.h"
#include "net/net_identity.h"
#include "net/net_session.h"
#include "platform/clock.h"
#include "play/game_driver.h"
#include "play/player_field.h"
#include "play/press_any_key.h"
#include "shell/ground/frame_input.h"
#include "shell/ground/frame_pacing.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/game_version.h"
#include "shell/ground/menu_key_delay.h"
#include "shell/ground/menu_key_state.h"
#include "shell/ground/menu_lines.h"
#include "shell/ground/stop_music.h"

namespace {

// The menus poll the session and the keys this often; the game's own frames run unpaused.
constexpr Uint32 menuFrameRestMs = 2;

// A menu window closed: the others hear that this machine leaves, then the program ends as the
// set-up menu's does.
[[noreturn]] void LeaveOnClose(NetSession& session) {
    CloseSession(session);
    StopMusic();
    std::exit(1);
}

void StartMenuFrames() {
    GameAssets::frameNow = timeGetTime();
    GameAssets::framePrev = GameAssets::frameNow;
}

// A lobby's frame starts with the input (closing the window leaves the match) and what the session
// brought.
void StartLobbyFrame(NetSession& session, std::vector<NetEvent>& events) {
    if (ReadFrameInput(PressMenuKeys)) {
        LeaveOnClose(session);
    }
    events.clear();
    ServiceSession(session, GameAssets::frameNow, events);
}

// A menu's frame ends with its lines (and a large text, when given) shown and a short rest.
void EndMenuFrame(const std::vector<std::string>& lines, const std::string& large = {}) {
    DrawMenuLines(lines, large);
    GameAssets::framePrev = GameAssets::frameNow;
    SDL_Delay(menuFrameRestMs);
}

int32_t ElapsedMs() {
    return static_cast<int32_t>(GameAssets::frameNow - GameAssets::framePrev);
}

// This machine's players: the first seats of the Settings screen, each a person or a computer.
std::array<SeatKind, maxPlayers> LocalSeatKinds() {
    std::array<SeatKind, maxPlayers> kinds{};
    for (int32_t seat = 0; seat < maxPlayers; ++seat) {
        kinds[seat] = GameAssets::settings.seats[seat];
    }
    return kinds;
}

bool OwnIdentity(NetIdentity& identity, std::string& error) {
    return MakeNetIdentity(gameVersionText, "data.cfl", "", identity, error);
}

// The set-up lines as the set-up menu writes them, none highlighted.
std::vector<std::string> SetupLines(const LobbyState& lobby) {
    MatchSetupMenu menu;
    menu.selectedLine = 0;
    menu.settings = lobby.settings;
    menu.settings.players = TakenSeats(lobby);
    std::vector<std::string> lines;
    for (int32_t line = 1; line <= 4; ++line) {
        lines.push_back(SetupMenuLineText(menu, line));
    }
    return lines;
}

void Append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

// Under the prompt of an end or results screen, once this machine's player pressed a key: the next
// screen waits for the other machines' players.
void ShowWaitingForOthers() {
    char text[] = "Waiting for the other players...";
    const SDL_Rect size = sge_BF_TextSize(GameAssets::font, text);
    sge_BF_textout(GameAssets::screen, GameAssets::font, text,
                   static_cast<Sint16>(400 - size.w / 2),
                   static_cast<Sint16>(300 - size.h / 2 + sge_BF_GetHeight(GameAssets::font)));
    PresentScreen();
}

// Under that line while this machine's player waits: whom for ("Waiting for Player 2"), on the
// line below, which is put back as it was before each new list so that a shorter one shows clean.
struct WaitingNames {
    OwnedSurface under;
};

void ShowWaitingNames(WaitingNames& names, const std::string& waitingFor) {
    SDL_Surface* screen = GameAssets::screen;
    const int32_t height = sge_BF_GetHeight(GameAssets::font);
    SDL_Rect line{0, static_cast<Sint16>(300 - height / 2 + 2 * height), 800,
                  static_cast<Uint16>(height)};
    if (!names.under) {
        const SDL_PixelFormat* format = screen->format;
        names.under.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, line.w, line.h, format->BitsPerPixel,
                                               format->Rmask, format->Gmask, format->Bmask,
                                               format->Amask));
        if (!names.under) {
            return;
        }
        SDL_BlitSurface(screen, &line, names.under.get(), nullptr);
    } else {
        SDL_Rect to = line;
        SDL_BlitSurface(names.under.get(), nullptr, screen, &to);
    }
    std::vector<char> text(waitingFor.begin(), waitingFor.end());
    text.push_back('\0');
    const SDL_Rect size = sge_BF_TextSize(GameAssets::font, text.data());
    sge_BF_textout(screen, GameAssets::font, text.data(), static_cast<Sint16>(400 - size.w / 2),
                   line.y);
    PresentScreen();
}

// Every machine counts 3, 2, 1 once the host started (each as the start reaches it, a round trip's
// half apart at most), servicing the session meanwhile; returns what ended the match before it was
// played ("Player 2 left"), or nothing.
std::string CountDown(NetSession& session) {
    constexpr uint32_t countMs = 3000;
    StartMenuFrames();
    const uint32_t startMs = GameAssets::frameNow;
    std::vector<NetEvent> events;
    while (GameAssets::frameNow - startMs < countMs) {
        StartLobbyFrame(session, events);
        for (const NetEvent& event : events) {
            if (event.type == NetEventType::left || event.type == NetEventType::desync)
                return event.text;
        }
        const uint32_t left = countMs - (GameAssets::frameNow - startMs);
        EndMenuFrame({"The match begins in"}, std::to_string((left + 999) / 1000));
    }
    return {};
}

// What the window shows of a network match: its frames with the lines over late fields and the
// question Escape asks, the end screens and the results, this machine's player's key on them, and
// whom the next game waits for.
struct WindowNetMatch {
    // Bit k: this machine's quadrant k + 1, outlined.
    uint8_t ownSeats = 0;
    AnyKeyWait wait;
    bool lastGameEnded = false;
    bool showingResults = false;
    // This machine's player pressed the key; the others may not have yet.
    bool readied = false;
    bool closed = false;
    WaitingNames names;
    // The waiting text shown since the last end screen.
    std::string waitShown;
    LeaveQuestion leaving;
    // Over each late field, whom it waits for (the next picture draws them).
    FieldLines lateLines;
    bool questionShown = false;

    void GameStarts(const MatchRun& run) {
        readied = false;
        names.under.reset();
        leaving = LeaveQuestion{};
        StartGameMusicAndClock(run.settings.themes[static_cast<size_t>(run.game)]);
        // The quadrants no field covers keep showing the backdrop.
        SDL_BlitSurface(GameAssets::logoImage, nullptr, GameAssets::screen, nullptr);
    }
    void Frame(const MatchRun& run) {
        // The game's end answers the question too; the backdrop comes back where it stood.
        const bool ask = leaving.asking && run.shownFields != nullptr;
        if (questionShown && !ask) {
            SDL_BlitSurface(GameAssets::logoImage, nullptr, GameAssets::screen, nullptr);
        }
        questionShown = ask;
        ShowFrame(ShownFields(run), ownSeats, run.shownFields != nullptr ? lateLines : FieldLines{},
                  ask ? leaveQuestionText : "");
    }
    // Escape only asks: leaving ends the match for every machine. Closing the window leaves.
    void ReadLocal(const MatchRun& run, FrameCommand& command) {
        command = ReadFrameCommand(run.state.fields);
        const bool escapeDown = GameAssets::keyState[SDLK_ESCAPE] != 0;
        const bool closeRequested = command.aborted && !escapeDown;
        command.aborted =
            AnswerLeaveQuestion(leaving, escapeDown, GameAssets::keyState[SDLK_RETURN] != 0) ||
            closeRequested;
    }
    void GameEnds(const MatchRun& run, GameEnd end) {
        if (end == GameEnd::won) {
            PresentEndScreen(run.state.fields, run.winner);
        } else {
            StopGameSounds();
        }
        lastGameEnded = run.game + 1 == run.settings.games;
        readied = false;
        names.under.reset();
        waitShown.clear();
        wait = StartAnyKeyWait();
    }
    void ShowWaitingForReady(const std::string& waitingFor) {
        if (waitingFor == waitShown) {
            return;
        }
        ShowWaitingNames(names, waitingFor);
        waitShown = waitingFor;
    }
    NetReadiness ReadyForNext(const MatchRun& run) {
        const AnyKeyAnswer answer = PollAnyKey(wait);
        if (answer == AnyKeyAnswer::closed) {
            closed = true;
            return NetReadiness::leaving;
        }
        if (readied) {
            return NetReadiness::ready;
        }
        if (answer == AnyKeyAnswer::waiting) {
            return NetReadiness::waiting;
        }
        if (lastGameEnded && run.settings.games > 1 && !showingResults) {
            PresentResults(run.state.fields, run.settings.winBy);
            wait = StartAnyKeyWait();
            showingResults = true;
            return NetReadiness::waiting;
        }
        readied = true;
        ShowWaitingForOthers();
        return NetReadiness::ready;
    }
};

// The begun match in the window: this machine's people at their keys (its first seat at player
// 1's keys and first gamepad, its second at player 2's, ...), its computers at theirs, every field
// shown with this machine's quadrants outlined, the end screens and the results. Returns what ended
// it early for the others to read ("Player 2 left"), or nothing. Closing the window on an end
// screen ends the program with status 0, as in a local match, after the replay is kept.
std::string PlayMatchInWindow(NetSession& session) {
    WindowNetMatch shown;
    for (int32_t seat = 0; seat < session.match.settings.players; ++seat) {
        if (IsLocalSeat(session.lockstep, seat)) {
            shown.ownSeats = static_cast<uint8_t>(shown.ownSeats | (1 << seat));
        }
    }
    MatchView view;
    view.gameStarts = [&shown](const MatchRun& run) { shown.GameStarts(run); };
    view.showFrame = [&shown](const MatchRun& run) { shown.Frame(run); };
    view.gameEnds = [&shown](const MatchRun& run, GameEnd end) { shown.GameEnds(run, end); };
    NetMatchHooks hooks;
    hooks.nowMs = timeGetTime;
    hooks.paced = true;
    hooks.readLocal = [&shown](const MatchRun& run, FrameCommand& command) {
        shown.ReadLocal(run, command);
    };
    hooks.showWaiting = [&shown](const FieldLines& lines) { shown.lateLines = lines; };
    hooks.showWaitingForReady = [&shown](const std::string& waitingFor) {
        shown.ShowWaitingForReady(waitingFor);
    };
    hooks.readyForNext = [&shown](const MatchRun& run) { return shown.ReadyForNext(run); };
    StopMusic();
    const std::string ended = CountDown(session);
    if (!ended.empty())
        return ended;
    const NetMatchResult result = PlayNetMatch(session, hooks, view);
    StopMusic();
    if (shown.closed) {
        CloseSession(session);
        std::exit(0);
    }
    return result.end == NetMatchEnd::otherLeft || result.end == NetMatchEnd::outOfStep
               ? result.message
               : std::string();
}

// What a seat's line says of another machine: its round trip once measured (a joiner knows the
// host's only) and, met through the lobby server, how it is reached.
std::function<std::string(int8_t)> AboutMachines(const NetSession& session) {
    return [&session](int8_t machine) {
        std::string text;
        for (const NetPeer& peer : session.peers) {
            if (peer.peer != nullptr && peer.accepted && peer.machine == machine &&
                peer.roundTripMs >= 0) {
                text += ", " + std::to_string(peer.roundTripMs) + " ms";
            }
        }
        if (session.lobbyLink && (session.hosting || machine == 0))
            text += MachineRelayed(session, machine) ? ", through the server" : ", direct";
        return text;
    };
}

// The host's lobby: its address (or, met through the lobby server, its invite code), the seats and
// the set-up menu, whose "Players" are the seats taken; "Start game" begins the match once two
// seats are. Returns what the network menu should say.
std::string RunHostLobby(uint16_t port, const std::string& lobbyServer, int32_t localPlayers) {
    NetSession session;
    NetIdentity identity;
    std::string error;
    const auto seats = static_cast<uint8_t>(localPlayers);
    if (!OwnIdentity(identity, error) ||
        !(lobbyServer.empty() ? HostSession(session, port, identity, seats, LocalSeatKinds(), error)
                              : HostSessionWithCode(session, lobbyServer, identity, seats,
                                                    LocalSeatKinds(), error))) {
        return error;
    }
    std::string hosting = lobbyServer.empty() ? HostingText(HostPort(session))
                                              : "Asking " + lobbyServer + " for a code";
    std::string code;
    std::string status = "Waiting for players to join";
    bool escapeLetGo = false;
    MatchSetupMenu menu;
    std::vector<NetEvent> events;
    StartMenuFrames();
    for (;;) {
        StartLobbyFrame(session, events);
        for (const NetEvent& event : events) {
            if (event.type == NetEventType::inviteCode) {
                code = event.text;
                hosting = "Tell your friends the code " + code;
            } else if (event.type == NetEventType::lobbyServerGone && code.empty()) {
                // No one can join without a code.
                CloseSession(session);
                return event.text;
            } else if (!event.text.empty()) {
                status = event.text;
            } else if (event.type == NetEventType::joined) {
                status = "Player " + std::to_string(TakenSeats(session.lobby)) + " joined";
            }
        }
        const SetupMenuAction action =
            UpdateMatchSetupMenu(menu, GameAssets::keyState, ElapsedMs());
        // The players are whoever took a seat, not a choice.
        menu.settings.players = TakenSeats(session.lobby);
        SetLobbySetup(session, menu.settings);
        // Escape leaves as "Back" does, once the one that may have been down is let go.
        escapeLetGo = escapeLetGo || GameAssets::keyState[SDLK_ESCAPE] == 0;
        if (action == SetupMenuAction::Back ||
            (escapeLetGo && GameAssets::keyState[SDLK_ESCAPE] != 0)) {
            CloseSession(session);
            return {};
        }
        if (action == SetupMenuAction::StartMatch) {
            MatchStart start;
            start.settings = menu.settings;
            start.settings.seed = static_cast<uint32_t>(std::rand()) ^ timeGetTime();
            if (StartNetMatch(session, start)) {
                const std::string ended = PlayMatchInWindow(session);
                CloseSession(session);
                return ended;
            }
            status = "Waiting for players to join";
        }
        std::vector<std::string> lines = {hosting, ""};
        Append(lines, LobbySeatLines(session.lobby, session.localMachine, AboutMachines(session)));
        lines.push_back("");
        for (int32_t line = 1; line <= setupMenuLines; ++line) {
            lines.push_back(SetupMenuLineText(menu, line));
        }
        lines.push_back("");
        lines.push_back(status);
        // A flood or a broken machine shows in the counters.
        Append(lines, SessionDropsText(session));
        EndMenuFrame(lines, code);
    }
}

// A joining machine's lobby: the host's seats and set-up until the host starts the match, then
// the match. Return on "Back" (once the Return that joined was let go) or Escape leaves. Joining
// by code (lobbyServer given), hostAndPort is the code. Returns what the network menu should say.
std::string RunJoinLobby(const std::string& hostAndPort, const std::string& lobbyServer,
                         int32_t localPlayers) {
    NetSession session;
    NetIdentity identity;
    std::string error;
    const auto seats = static_cast<uint8_t>(localPlayers);
    if (!OwnIdentity(identity, error) ||
        !(lobbyServer.empty()
              ? JoinSession(session, hostAndPort, identity, seats, LocalSeatKinds(), error)
              : JoinSessionByCode(session, lobbyServer, hostAndPort, identity, seats,
                                  LocalSeatKinds(), error))) {
        return error;
    }
    const std::string what = lobbyServer.empty() ? hostAndPort : "the match of code " + hostAndPort;
    std::string heading = "Joining " + what;
    std::string status = "Waiting for the host to answer";
    bool accepted = false;
    bool returnLetGo = false;
    int32_t menuKeyDelay = menuKeyDelayMs;
    std::vector<NetEvent> events;
    StartMenuFrames();
    for (;;) {
        StartLobbyFrame(session, events);
        for (const NetEvent& event : events) {
            switch (event.type) {
                case NetEventType::joined:
                    accepted = true;
                    heading = "Joined " + what;
                    status = "Waiting for the host to start the match";
                    break;
                case NetEventType::pathChosen:
                    status = event.text == "direct" ? "Connected to the host directly"
                                                    : "Connected to the host through the server";
                    break;
                case NetEventType::lobbyServerGone:
                    status = event.text;
                    break;
                case NetEventType::leftLobby:
                    // Another joiner left: its seats are free again and this machine stays.
                    status = event.text;
                    break;
                case NetEventType::refused:
                case NetEventType::unreachable:
                case NetEventType::left:
                case NetEventType::desync:
                    CloseSession(session);
                    return event.text;
                case NetEventType::matchStarted: {
                    const std::string ended = PlayMatchInWindow(session);
                    CloseSession(session);
                    return ended;
                }
                default:
                    break;
            }
        }
        const Uint8* keys = GameAssets::keyState;
        returnLetGo = returnLetGo || keys[SDLK_RETURN] == 0;
        if (CountDownKeyDelay(menuKeyDelay, ElapsedMs()) &&
            ((returnLetGo && keys[SDLK_RETURN] != 0) || keys[SDLK_ESCAPE] != 0)) {
            CloseSession(session);
            return {};
        }
        std::vector<std::string> lines = {heading, ""};
        if (accepted) {
            Append(lines,
                   LobbySeatLines(session.lobby, session.localMachine, AboutMachines(session)));
            lines.push_back("");
            Append(lines, SetupLines(session.lobby));
        }
        lines.push_back("> Back");
        lines.push_back("");
        lines.push_back(status);
        EndMenuFrame(lines);
    }
}

// This run's lobby server (-lobby), over the settings'.
std::string runLobbyServer;

void PlayMenuMusic() {
    if (GameAssets::audioEnabled && Mix_PlayingMusic() == 0) {
        Mix_PlayMusic(GameAssets::menuMusic, -1);
    }
}

}  // namespace

void UseLobbyServerForThisRun(const std::string& lobbyServer) {
    runLobbyServer = lobbyServer;
}

void RunNetworkMenu(const NetworkStart& start) {
    NetworkMenu menu;
    menu.lobbyServer = !start.lobbyServer.empty() ? start.lobbyServer
                       : !runLobbyServer.empty()  ? runLobbyServer
                                                  : GameAssets::settings.lobbyServer;
    std::string status;
    if (start.hostPort != 0) {
        menu.portText = std::to_string(start.hostPort);
        menu.selectedLine = 2;
        status = RunHostLobby(start.hostPort, "", menu.localPlayers);
    } else if (!start.joinAddress.empty()) {
        menu.joinText = start.joinAddress;
        menu.selectedLine = 3;
        status = RunJoinLobby(start.joinAddress, "", menu.localPlayers);
    } else if (start.hostCode || !start.joinCode.empty()) {
        menu.selectedLine = start.hostCode ? 4 : 5;
        menu.codeText = start.joinCode;
        if (menu.lobbyServer.empty()) {
            status = "No lobby server: set Lobby server in Settings, or start with -lobby";
        } else {
            status = start.hostCode
                         ? RunHostLobby(0, menu.lobbyServer, menu.localPlayers)
                         : RunJoinLobby(start.joinCode, menu.lobbyServer, menu.localPlayers);
        }
    }
    PlayMenuMusic();
    StartMenuFrames();
    for (;;) {
        std::string typed;
        if (ReadFrameInput(PressMenuKeys, &typed)) {
            StopMusic();
            std::exit(1);
        }
        const NetworkMenuAction action =
            UpdateNetworkMenu(menu, GameAssets::keyState, typed, ElapsedMs());
        if (action == NetworkMenuAction::Back) {
            return;
        }
        if (!menu.problem.empty()) {
            status = menu.problem;
        }
        if (action != NetworkMenuAction::None) {
            switch (action) {
                case NetworkMenuAction::Host:
                    status = RunHostLobby(NetworkMenuPort(menu), "", menu.localPlayers);
                    break;
                case NetworkMenuAction::Join:
                    status = RunJoinLobby(menu.joinText, "", menu.localPlayers);
                    break;
                case NetworkMenuAction::HostCode:
                    status = RunHostLobby(0, menu.lobbyServer, menu.localPlayers);
                    break;
                default:
                    status = RunJoinLobby(menu.codeText, menu.lobbyServer, menu.localPlayers);
                    break;
            }
            PlayMenuMusic();
            // The lobby ran its own clock, and the Return that left it may still be down.
            StartMenuFrames();
            menu.menuKeyDelay = menuKeyDelayMs;
            menu.returnLetGo = false;
            menu.escapeLetGo = false;
        }
        std::vector<std::string> lines;
        for (int32_t line = 1; line <= networkMenuLines; ++line) {
            lines.push_back(NetworkMenuLineText(menu, line));
        }
        lines.push_back("");
        lines.push_back(status);
        EndMenuFrame(lines);
    }
}
