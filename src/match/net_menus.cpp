// Key rules and line texts of the network menu, and the lobby's seat lines.
#include "match/net_menus.h"

#include <cctype>
#include <cstdlib>

#include "net/host_address.h"
#include "net/lobby_message.h"
#include "net/net_session.h"
#include "shell/ground/menu_key_delay.h"

namespace {

// These are the values selectedLine holds, top to bottom, so the order must match the menu and end
// at networkMenuLines. RunNetworkMenu sets some of them as plain numbers (2 to 5).
enum Line { playersLine = 1, hostLine, joinLine, hostCodeLine, joinCodeLine, backLine };

// Enough for 65535. 99999 fits too, so the length doesn't keep the port in range; NetworkMenuPort
// decides that on Return.
constexpr size_t maxPortChars = 5;

// Characters are applied in order, and those refused or past maxChars are dropped silently: on the
// port "24242", typing "\b\b801" gives "24280", the 1 finding no room.
void Type(std::string& text, const std::string& typed, bool (*takes)(char), size_t maxChars) {
    for (char c : typed) {
        if (c == '\b') {
            if (!text.empty()) {
                text.pop_back();
            }
        } else if (takes(c) && text.size() < maxChars) {
            text.push_back(c);
        }
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Asks NormalizeInviteCode about a whole code made of c alone, so the rule for which characters a
// code may hold stays in one place.
bool TakesCodeChar(char c) {
    InviteCode code{};
    // The cast matters: isalnum is undefined for a negative char other than EOF.
    return std::isalnum(static_cast<unsigned char>(c)) &&
           NormalizeInviteCode(std::string(inviteCodeLength, c), code);
}

// Where a code's lines send a player who has no lobby server set.
constexpr const char* noLobbyServerText = ": set Lobby server in Settings first";

}  // namespace

uint16_t NetworkMenuPort(const NetworkMenu& menu) {
    uint16_t port = 0;
    return ParsePort(menu.portText, port) ? port : 0;
}

NetworkMenuAction UpdateNetworkMenu(NetworkMenu& menu, const Uint8* keys, const std::string& typed,
                                    int32_t elapsedMs) {
    // Typing is taken before the key delay is checked, so characters typed while it runs are not
    // lost.
    if (menu.selectedLine == hostLine) {
        Type(menu.portText, typed, IsDigit, maxPortChars);
    } else if (menu.selectedLine == joinLine) {
        Type(menu.joinText, typed, TakesHostChar, maxHostNameChars);
    } else if (menu.selectedLine == joinCodeLine) {
        Type(menu.codeText, typed, TakesCodeChar, inviteCodeLength);
        // The whole text is raised, not just the new characters, so a code given at the program's
        // start turns to capitals too.
        for (char& c : menu.codeText)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Noted before the delay can return, so a release during the delay counts. Once set, both stay
    // set until the caller clears them after a lobby.
    menu.returnLetGo = menu.returnLetGo || keys[SDLK_RETURN] == 0;
    menu.escapeLetGo = menu.escapeLetGo || keys[SDLK_ESCAPE] == 0;
    if (!CountDownKeyDelay(menu.menuKeyDelay, elapsedMs)) {
        return NetworkMenuAction::None;
    }
    if (keys[SDLK_ESCAPE] && menu.escapeLetGo) {
        return NetworkMenuAction::Back;
    }
    // This may change selectedLine, so a Return in the same frame acts on the line moved to.
    MoveHighlight(keys, networkMenuLines, menu.selectedLine, menu.menuKeyDelay);
    if (menu.selectedLine == playersLine && (keys[SDLK_LEFT] || keys[SDLK_RIGHT])) {
        // Left wins when both are down. The count stops at 1 and at maxLocalSeats instead of
        // wrapping round.
        const int32_t step = keys[SDLK_LEFT] ? -1 : 1;
        if (menu.localPlayers + step >= 1 && menu.localPlayers + step <= maxLocalSeats) {
            menu.localPlayers += step;
        }
        menu.menuKeyDelay = menuKeyDelayMs;
    }
    if (!keys[SDLK_RETURN] || !menu.returnLetGo) {
        return NetworkMenuAction::None;
    }
    // Filled only to test the text: the caller passes joinText or codeText on as typed.
    std::string host;
    uint16_t port = 0;
    InviteCode code{};
    const auto refuse = [&menu](const char* why) {
        menu.problem = why;
        return NetworkMenuAction::None;
    };
    // Cleared only when Return acts, so a refusal's reason outlasts the frames in between.
    menu.problem.clear();
    switch (menu.selectedLine) {
        case hostLine:
            return NetworkMenuPort(menu) != 0 ? NetworkMenuAction::Host
                                              : refuse("A port is a number from 1 to 65535");
        case joinLine:
            return ParseHostAndPort(menu.joinText, host, port)
                       ? NetworkMenuAction::Join
                       : refuse(
                             "Type the host's name or address, and :PORT after it when the "
                             "port is not 24242");
        case hostCodeLine:
            // No code is checked here, since the host gets its code from the lobby server later.
            return menu.lobbyServer.empty() ? refuse("Set Lobby server in Settings first")
                                            : NetworkMenuAction::HostCode;
        case joinCodeLine:
            // Checked first, so a missing server is named even when the code is incomplete too.
            if (menu.lobbyServer.empty())
                return refuse("Set Lobby server in Settings first");
            return NormalizeInviteCode(menu.codeText, code)
                       ? NetworkMenuAction::JoinCode
                       : refuse("An invite code is six letters and digits");
        case backLine:
            return NetworkMenuAction::Back;
        default:
            return NetworkMenuAction::None;
    }
}

std::string NetworkMenuLineText(const NetworkMenu& menu, int32_t line) {
    const bool selected = line == menu.selectedLine;
    std::string text;
    switch (line) {
        case playersLine:
            text = "Players on this machine: " + std::to_string(menu.localPlayers);
            break;
        case hostLine:
            text = "Host a match on port " + menu.portText + (selected ? "_" : "");
            break;
        case joinLine:
            text = "Join a match at " + menu.joinText + (selected ? "_" : "");
            break;
        case hostCodeLine:
            text = std::string("Host a match with a code") +
                   (menu.lobbyServer.empty() ? noLobbyServerText : "");
            break;
        case joinCodeLine:
            // Without a lobby server the typed code is not shown, though UpdateNetworkMenu still
            // keeps it.
            text = "Join a match with a code" + (menu.lobbyServer.empty()
                                                     ? std::string(noLobbyServerText)
                                                     : " " + menu.codeText + (selected ? "_" : ""));
            break;
        case backLine:
            text = "Back";
            break;
        default:
            break;
    }
    return (selected ? "> " : "") + text;
}

std::vector<std::string> LobbySeatLines(const LobbyState& lobby, int8_t localMachine,
                                        const std::function<std::string(int8_t machine)>& about) {
    std::vector<std::string> lines;
    for (int32_t seat = 0; seat < maxPlayers; ++seat) {
        const int8_t machine = lobby.seatMachine[seat];
        std::string text = "Player " + std::to_string(seat + 1) + ": ";
        if (machine == noMachine) {
            text += "free";
        } else {
            // The local test comes first, so the host sees its own seats as "here". With
            // localMachine 1 and seats held by 0, 1 and 2, the lines read "host", "here" and
            // "machine 2".
            text += machine == localMachine ? "here"
                    : machine == 0          ? "host"
                                            : "machine " + std::to_string(machine);
            if (lobby.settings.seats[seat] != SeatKind::Person) {
                text += ", computer";
            }
            // Calling an empty std::function would throw, hence the test of about itself.
            if (about && machine != localMachine) {
                text += about(machine);
            }
        }
        lines.push_back(text);
    }
    return lines;
}
