// Parsing of the command-line switches.
#include "shell/command_line.h"

#include <cctype>
#include <climits>

#include "net/host_address.h"
#include "net/lobby_message.h"

// Turns the command-line words into a CommandLine, starting from its defaults and overriding them
// switch by switch, so a later switch wins over an earlier one. A switch with a missing or
// unreadable value clears valid and ends the parsing at once, which leaves the remaining words
// unread; the caller must look at valid before using the rest. ReadDecimalInt stops at the first
// character that is no digit, so "3x" gives 3, and it leaves the value untouched when the number
// is out of range.
bool ReadDecimalInt(const char* text, int* value) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (std::isspace(*p)) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Accumulate beyond int's range without overflow, so that an out-of-range number is refused
    // rather than undefined.
    long long magnitude = 0;
    // A negative number may reach 2147483648, one more than a positive one. INT_MIN is widened
    // before it is negated, since its negation does not fit an int.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; std::isdigit(*p); ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        // Checked after each digit, so the magnitude is never above the limit when it is
        // multiplied by ten.
        if (magnitude > limit) {
            return false;
        }
    }
    *value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-players") {
            if (i + 1 >= args.size()) {
                result.valid = false;
                return result;
            }
            ++i;
            if (!ReadDecimalInt(args[i].c_str(), &result.numPlayers)) {
                result.valid = false;
                return result;
            }
        } else if (args[i] == "-skiplogo") {
            result.showIntro = false;
        } else if (args[i] == "-window") {
            result.window = true;
        } else if (args[i] == "-host") {
            result.hostPort = defaultNetPort;
            // The port is optional: a next word that is no number is another switch.
            if (i + 1 < args.size() && !args[i + 1].empty() &&
                std::isdigit(static_cast<unsigned char>(args[i + 1][0]))) {
                ++i;
                if (!ParsePort(args[i], result.hostPort)) {
                    result.valid = false;
                    return result;
                }
            }
        } else if (args[i] == "-join") {
            std::string host;
            uint16_t port = 0;
            // The parsed host and port serve only as a check; the word itself is kept, and whoever
            // uses it parses it again.
            if (i + 1 >= args.size() || !ParseHostAndPort(args[i + 1], host, port)) {
                result.valid = false;
                return result;
            }
            result.joinAddress = args[++i];
        } else if (args[i] == "-lobby") {
            std::string host;
            uint16_t port = 0;
            if (i + 1 >= args.size() || !ParseHostAndPort(args[i + 1], host, port)) {
                result.valid = false;
                return result;
            }
            result.lobbyServer = args[++i];
        } else if (args[i] == "-host-code") {
            result.hostCode = true;
        } else if (args[i] == "-join-code") {
            InviteCode code{};
            // The code is kept in its normalized form, not as it was typed.
            if (i + 1 >= args.size() || !NormalizeInviteCode(args[i + 1], code)) {
                result.valid = false;
                return result;
            }
            ++i;
            result.joinCode = InviteCodeText(code);
        } else if (args[i] == "-replay") {
            if (i + 1 >= args.size()) {
                result.valid = false;
                return result;
            }
            result.replayPath = args[++i];
        }
    }
    // Checked once after the loop, so it also catches a word that is no number, which
    // ReadDecimalInt reads as 0.
    if (result.numPlayers < 2 || result.numPlayers > 4) {
        result.valid = false;
    }
    return result;
}
