// The settings file's text: writing it and reading it back, line by line, with a warning for every
// line that is not used.
#include "shell/ground/settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

#include "shell/ground/key_names.h"

namespace {

// The tables run in the order of their enumerators: ChoiceName indexes them by the enum's value,
// and ReadChoiceSetting casts the index of a matching name back to the enum. Reordering one side
// alone would give names to the wrong choices, and changing a text here makes files written with
// the old one warn.
const char* const seatKindNames[seatKindCount] = {"person", "computer easy", "computer normal",
                                                  "computer hard"};
const char* const displayNames[displayChoiceCount] = {"full screen", "window", "window x2",
                                                      "window x3"};
const char* const scalingNames[scalingCount] = {"sharp", "smooth"};
const char* const frameRateNames[frameRateCount] = {"display", "60", "120", "240", "unlimited"};
// The same rates in the same order as frameRateNames, worded for the screen. Only the first entry
// differs: the reader accepts "display", not "as the display".
const char* const frameRateTexts[frameRateCount] = {"as the display", "60", "120", "240",
                                                    "unlimited"};
// Written by the "version" row of settingLines and compared there on reading. That row's warning
// and the tables' texts are literals, so a new number needs the warning's "1" changed too.
constexpr int32_t settingsVersion = 1;

// A choice's name in its table; none for a value outside it.
template <typename Choice, size_t count>
const char* ChoiceName(const char* const (&names)[count], Choice choice) {
    // A negative value turns into a huge size_t, so the one comparison below catches values off
    // either end of the table.
    const auto index = static_cast<size_t>(choice);
    return index < count ? names[index] : "";
}

// The carriage return counts as blank so that a file with CR LF line ends reads like one with LF
// alone. The line feed is not needed here, because ParseSettings cuts the lines at it.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string Trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    // The bound is begin, not 0: for a text of blanks only, the first loop has already moved begin
    // to end, this one does not run, and the result is empty.
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// A value as it may be shown on a terminal: control bytes and bytes beyond ASCII escaped.
std::string Shown(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 would be negative, pass for a control byte and
        // print as ffffffc3. As unsigned char it prints as \xc3, four characters that fit the
        // buffer with their terminator.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped as well, so that an escape in the output can be told from the
        // same characters typed in the file.
        if (byte < 0x20 || byte >= 0x7f || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

// A whole number from 0 to maxValue, digits only; false for anything else.
bool ReadSmallNumber(const std::string& value, int32_t maxValue, int32_t& number) {
    // At most three digits keep the result at 999 or below, so the sum cannot overflow. Leading
    // zeros count as digits: "007" is 7, but "0010" is refused.
    if (value.empty() || value.size() > 3) {
        return false;
    }
    int32_t result = 0;
    for (const char c : value) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
        result = result * 10 + (c - '0');
    }
    if (result > maxValue) {
        return false;
    }
    // The caller's number is written only after every check, so a refused value leaves the setting
    // it refers to as it was. ReadVolume relies on this, since it passes the setting itself.
    number = result;
    return true;
}

// "a, b or c": a setting's names, for its warning.
std::string Alternatives(const char* const* names, int32_t count) {
    std::string text;
    for (int32_t i = 0; i < count; ++i) {
        // Nothing goes before the first name, " or " before the last and a comma before the
        // others: the two scalings give "sharp or smooth", the frame rates "display, 60, 120, 240
        // or unlimited".
        text += i == 0 ? "" : i + 1 == count ? " or " : ", ";
        text += names[i];
    }
    return text;
}

// Which of the names the value is; false for none of them.
bool ReadChoice(const std::string& value, const char* const* names, int32_t count,
                int32_t& choice) {
    for (int32_t i = 0; i < count; ++i) {
        // The whole text must match, case included: "Window" is not "window", and "window  x2"
        // with two spaces is none of the names.
        if (value == names[i]) {
            choice = i;
            return true;
        }
    }
    return false;
}

// A seat's keys as the file names them: the left key's name, ", " and the right key's ("a, d",
// ",, .": the comma key's name is a comma).
std::string KeysText(const SeatKeys& keys) {
    return KeyName(keys.left) + ", " + KeyName(keys.right);
}

bool ReadKeys(const std::string& value, SeatKeys& keys) {
    // The separator is a comma followed by a space, looked for from the second character so that
    // the left name is never empty. In ",, ." it is found at 1, which gives "," for the left key
    // and "." for the right.
    const size_t comma = value.find(", ", 1);
    if (comma == std::string::npos) {
        return false;
    }
    // Both names are read into a local pair first, so a good left name with a bad right one
    // changes nothing for the caller.
    SeatKeys read{};
    if (!KeyFromName(value.substr(0, comma), read.left) ||
        !KeyFromName(value.substr(comma + 2), read.right)) {
        return false;
    }
    keys = read;
    return true;
}

// One line of the file for every setting: its key, its value's text, and the reading of a value
// into the settings (false with the problem set). Seat settings have a line for each seat, which
// the number after "player" names. Both SettingsText and the reader walk this table.
struct SettingLine {
    // For a perSeat row this is the format KeyOf hands to snprintf, so it must hold exactly one
    // %d; for the other rows it is used as it stands.
    const char* key;  // "player%d" for the seats' lines
    bool perSeat;
    std::string (*text)(const Settings& settings, int32_t seat);
    // Must leave the setting alone and fill in the problem when it returns false. UseLine passes
    // on the problem and not the result, so a refusal with an empty problem would go unreported.
    bool (*read)(Settings& settings, int32_t seat, const std::string& key, const std::string& value,
                 std::string& problem);
};

// Shared by the rows whose value is one of a table's names. The table must have an entry for each
// enumerator, because the index found becomes the enum's value.
template <typename Choice>
bool ReadChoiceSetting(Choice& setting, const char* const* names, int32_t count,
                       const std::string& key, const std::string& value, std::string& problem) {
    int32_t choice = 0;
    if (!ReadChoice(value, names, count, choice)) {
        problem = key + " must be " + Alternatives(names, count) + ", not '" + Shown(value) + "'";
        return false;
    }
    setting = static_cast<Choice>(choice);
    return true;
}

// The "0 to 10" in the warning is a literal, so it has to be changed along with maxVolume.
bool ReadVolume(int32_t& volume, const std::string& key, const std::string& value,
                std::string& problem) {
    if (!ReadSmallNumber(value, maxVolume, volume)) {
        problem = key + " must be a whole number from 0 to 10, not '" + Shown(value) + "'";
        return false;
    }
    return true;
}

// The order of the rows is the order of the lines in the written file. A new setting needs a row
// here, a comparison in operator== for Settings and, to be explained to the player, a mention in
// SettingsText's header.
const SettingLine settingLines[] = {
    {"version", false, [](const Settings&, int32_t) { return std::to_string(settingsVersion); },
     [](Settings&, int32_t, const std::string&, const std::string& value, std::string& problem) {
         int32_t version = 0;
         // Nothing is stored: a different version only costs a warning, and the file's other lines
         // are still used. A file without a version line is read without one.
         if (!ReadSmallNumber(value, 999, version) || version != settingsVersion) {
             problem = "version must be 1, not '" + Shown(value) + "'";
             return false;
         }
         return true;
     }},
    {"player%d", true,
     [](const Settings& settings, int32_t seat) {
         return std::string(SeatKindName(settings.seats[seat]));
     },
     [](Settings& settings, int32_t seat, const std::string& key, const std::string& value,
        std::string& problem) {
         return ReadChoiceSetting(settings.seats[seat], seatKindNames, seatKindCount, key, value,
                                  problem);
     }},
    {"player%d_keys", true,
     [](const Settings& settings, int32_t seat) { return KeysText(settings.keys[seat]); },
     [](Settings& settings, int32_t seat, const std::string& key, const std::string& value,
        std::string& problem) {
         // The pair is checked in this local copy and reaches the settings only at the end, so a
         // refused line leaves the seat with the keys it had.
         SeatKeys keys{};
         if (!ReadKeys(value, keys)) {
             problem = key + " must be two key names, such as a, d, not '" + Shown(value) + "'";
             return false;
         }
         // Which other seat holds a key is known only once the whole file is read
         // (CheckSeatKeys); a menu key or the same key twice are refused here.
         for (const SDLKey given : {keys.left, keys.right}) {
             if (IsMenuKey(given)) {
                 problem = key + ": " + KeyName(given) + " is a menu key";
                 return false;
             }
         }
         if (keys.left == keys.right) {
             problem = key + ": " + KeyName(keys.left) + " cannot be both keys";
             return false;
         }
         settings.keys[seat] = keys;
         return true;
     }},
    {"display", false,
     [](const Settings& settings, int32_t) {
         return std::string(DisplayChoiceName(settings.display));
     },
     [](Settings& settings, int32_t, const std::string& key, const std::string& value,
        std::string& problem) {
         return ReadChoiceSetting(settings.display, displayNames, displayChoiceCount, key, value,
                                  problem);
     }},
    {"scaling", false,
     [](const Settings& settings, int32_t) { return std::string(ScalingName(settings.scaling)); },
     [](Settings& settings, int32_t, const std::string& key, const std::string& value,
        std::string& problem) {
         return ReadChoiceSetting(settings.scaling, scalingNames, scalingCount, key, value,
                                  problem);
     }},
    {"frame_rate", false,
     [](const Settings& settings, int32_t) {
         // The file takes its word from frameRateNames and not from FrameRateText, whose "as the
         // display" the reader below would refuse.
         return std::string(ChoiceName(frameRateNames, settings.frameRate));
     },
     [](Settings& settings, int32_t, const std::string& key, const std::string& value,
        std::string& problem) {
         return ReadChoiceSetting(settings.frameRate, frameRateNames, frameRateCount, key, value,
                                  problem);
     }},
    {"music_volume", false,
     [](const Settings& settings, int32_t) { return std::to_string(settings.musicVolume); },
     [](Settings& settings, int32_t, const std::string& key, const std::string& value,
        std::string& problem) { return ReadVolume(settings.musicVolume, key, value, problem); }},
    {"effects_volume", false,
     [](const Settings& settings, int32_t) { return std::to_string(settings.effectsVolume); },
     [](Settings& settings, int32_t, const std::string& key, const std::string& value,
        std::string& problem) { return ReadVolume(settings.effectsVolume, key, value, problem); }},
    {"lobby_server", false, [](const Settings& settings, int32_t) { return settings.lobbyServer; },
     [](Settings& settings, int32_t, const std::string& key, const std::string& value,
        std::string& problem) {
         // The length and the characters are checked here, not the form of the address. An empty
         // value passes, since all_of is true for an empty range, and stands for no server.
         if (value.size() > maxHostNameChars ||
             !std::all_of(value.begin(), value.end(), TakesHostChar)) {
             problem = key +
                       " must be a host's name or address and a port, such as "
                       "lobby.example.org:24243, not '" +
                       Shown(value) + "'";
             return false;
         }
         settings.lobbyServer = value;
         return true;
     }},
};

// The file's key of a line for a seat (0..3): "player2", "player2_keys".
std::string KeyOf(const SettingLine& line, int32_t seat) {
    if (!line.perSeat) {
        return line.key;
    }
    char key[32];
    // Seats count from 0 in the code and from 1 in the file: seat 1 with "player%d_keys" gives
    // "player2_keys". The format comes from the table; the file's own text is only compared with
    // the result.
    std::snprintf(key, sizeof key, line.key, seat + 1);
    return key;
}

// One `key = value` line; the problem, if any, goes to `problem`.
void UseLine(Settings& settings, const std::string& key, const std::string& value,
             std::string& problem) {
    // The first matching row takes the line and the problem stays empty when its value is good. A
    // key given twice is read twice: the later good value wins, and a later bad one leaves the
    // earlier in place. "player5" matches no seat and ends as an unknown key.
    for (const SettingLine& line : settingLines) {
        for (int32_t seat = 0; seat < (line.perSeat ? seatCount : 1); ++seat) {
            if (key == KeyOf(line, seat)) {
                line.read(settings, seat, key, value, problem);
                return;
            }
        }
    }
    problem = "unknown key '" + Shown(key) + "'";
}

// "player 2's left key"
std::string SeatKeyText(int32_t seat, bool left) {
    return "player " + std::to_string(seat + 1) + "'s " + (left ? "left" : "right") + " key";
}

// No two seats share a key: when they do, one warning, and every seat has its default keys.
void CheckSeatKeys(Settings& settings, const std::string& fileName,
                   std::vector<std::string>& warnings) {
    // Each seat is compared with the seats before it, so every pair is met once and seat 0 needs
    // no turn. Seats the file did not mention take part with their default keys: giving player 1
    // the keys a and d clashes with player 2's defaults.
    for (int32_t seat = 1; seat < seatCount; ++seat) {
        for (const bool left : {true, false}) {
            const SDLKey key = left ? settings.keys[seat].left : settings.keys[seat].right;
            for (int32_t earlier = 0; earlier < seat; ++earlier) {
                const SeatKeys& held = settings.keys[earlier];
                if (held.left != key && held.right != key) {
                    continue;
                }
                // The warning is built before the keys are reset, because held refers into
                // settings.keys and would show the default keys afterwards.
                warnings.push_back(fileName + ": " + KeyName(key) + " is " +
                                   SeatKeyText(earlier, held.left == key) + " and " +
                                   SeatKeyText(seat, left) + "; every player has the default keys");
                // All seats are reset, not just the clashing two, since one seat's default keys
                // may be among those chosen for another. The defaults share no key, so there is
                // nothing left to look for.
                std::copy(defaultSeatKeys, defaultSeatKeys + seatCount, settings.keys);
                return;
            }
        }
    }
}

}  // namespace

// No key may appear twice here and none may be a menu key: CheckSeatKeys falls back on this table
// without checking it again.
const SeatKeys defaultSeatKeys[seatCount] = {
    {SDLK_LEFT, SDLK_RIGHT}, {SDLK_a, SDLK_d}, {SDLK_j, SDLK_l}, {SDLK_KP4, SDLK_KP6}};

bool operator==(const SeatKeys& a, const SeatKeys& b) {
    return a.left == b.left && a.right == b.right;
}

// Compares field by field, so a setting missing from this list could change without the two values
// counting as different.
bool operator==(const Settings& a, const Settings& b) {
    for (int32_t seat = 0; seat < seatCount; ++seat) {
        if (a.seats[seat] != b.seats[seat] || !(a.keys[seat] == b.keys[seat])) {
            return false;
        }
    }
    return a.display == b.display && a.scaling == b.scaling && a.frameRate == b.frameRate &&
           a.musicVolume == b.musicVolume && a.effectsVolume == b.effectsVolume &&
           a.lobbyServer == b.lobbyServer;
}

// The cast is needed because isalnum is undefined for negative values other than EOF, which a
// signed char beyond ASCII would give. ParseSettings applies this test to each character of the
// lobby_server value.
bool TakesHostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' ||
           c == '_';
}

const char* SeatKindName(SeatKind kind) {
    return ChoiceName(seatKindNames, kind);
}

const char* DisplayChoiceName(DisplayChoice display) {
    return ChoiceName(displayNames, display);
}

const char* ScalingName(Scaling scaling) {
    return ChoiceName(scalingNames, scaling);
}

const char* FrameRateText(FrameRate rate) {
    return ChoiceName(frameRateTexts, rate);
}

bool IsMenuKey(SDLKey key) {
    return key == SDLK_ESCAPE || key == SDLK_RETURN;
}

// The menu keys are tested first, so they count as held whatever exceptSeat is. Passing the seat
// whose key is being chosen keeps that seat's present keys from counting as taken; -1 equals no
// seat, so all are searched.
std::string KeyHolder(const Settings& settings, SDLKey key, int32_t exceptSeat) {
    if (IsMenuKey(key)) {
        return "a menu key";
    }
    for (int32_t seat = 0; seat < seatCount; ++seat) {
        if (seat != exceptSeat &&
            (settings.keys[seat].left == key || settings.keys[seat].right == key)) {
            return SeatKeyText(seat, settings.keys[seat].left == key);
        }
    }
    return "";
}

// The header's lines start with '#', which ParseSettings skips. Their lists of names and ranges
// are typed out by hand and have to follow the tables and maxVolume.
std::string SettingsText(const Settings& settings) {
    std::string text =
        "# Vorlith settings, written when the Settings screen is left.\n"
        "# player1..player4: person, computer easy, computer normal or computer hard\n"
        "# player1_keys..player4_keys: the left and the right key by their SDL names\n"
        "# display: full screen, window, window x2 or window x3; scaling: sharp or smooth\n"
        "# frame_rate: display, 60, 120, 240 or unlimited; music_volume, effects_volume: 0 to 10\n";
    for (const SettingLine& line : settingLines) {
        // A perSeat row writes its lines for all seats before the next row starts: player1 to
        // player4, then player1_keys to player4_keys.
        for (int32_t seat = 0; seat < (line.perSeat ? seatCount : 1); ++seat) {
            text += KeyOf(line, seat) + " = " + line.text(settings, seat) + "\n";
        }
    }
    return text;
}

Settings ParseSettings(const std::string& text, const std::string& fileName,
                       std::vector<std::string>& warnings) {
    // Starts from the defaults, so a setting whose line is absent or refused keeps its default
    // value, and an empty text gives the defaults throughout.
    Settings settings;
    size_t lineNumber = 0;
    size_t lineWarnings = 0;
    // Editors that write one put a byte-order mark before the first line.
    const std::string byteOrderMark = "\xEF\xBB\xBF";
    const size_t first =
        text.compare(0, byteOrderMark.size(), byteOrderMark) == 0 ? byteOrderMark.size() : 0;
    for (size_t begin = first; begin < text.size();) {
        // Blank, comment and refused lines are counted too, so the number in a warning is the one
        // an editor shows.
        ++lineNumber;
        size_t end = text.find('\n', begin);
        // The last line may lack its line feed. begin then ends up one past the size, which stops
        // the loop; a text that does end in a line feed gives no extra empty line.
        if (end == std::string::npos) {
            end = text.size();
        }
        const size_t length = end - begin;
        std::string problem;
        // The length is that of the raw line, before trimming and before the test for a comment:
        // 200 bytes are read, 201 are refused, even in a comment. The warning leaves out the
        // line's text.
        if (length > maxSettingsLineBytes) {
            problem =
                "the line is longer than " + std::to_string(maxSettingsLineBytes) + " characters";
        } else {
            const std::string line = Trimmed(text.substr(begin, length));
            const size_t equals = line.find('=');
            if (line.empty() || line[0] == '#') {
                // a comment or a blank line
            } else if (equals == std::string::npos) {
                problem = "'" + Shown(line) + "' is not a key = value line";
            } else {
                // The line is split at its first '=', so a value may hold more of them: "x = a=b"
                // gives the key "x" and the value "a=b".
                UseLine(settings, Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)),
                        problem);
            }
        }
        // The count goes up for every bad line, also past the limit, because the increment comes
        // before the comparison. With 35 bad lines, 30 are reported here and the last warning
        // speaks of 5 more.
        if (!problem.empty() && ++lineWarnings <= maxSettingsLineWarnings) {
            warnings.push_back(fileName + ":" + std::to_string(lineNumber) + ": " + problem);
        }
        begin = end + 1;
    }
    // Has to wait for the end of the loop: a later line may still move a seat off a key that
    // another one took. Its warning is not counted against maxSettingsLineWarnings.
    CheckSeatKeys(settings, fileName, warnings);
    // A file of nothing but bad lines says so once more, not once a line.
    if (lineWarnings > maxSettingsLineWarnings) {
        warnings.push_back(fileName + ": (" +
                           std::to_string(lineWarnings - maxSettingsLineWarnings) +
                           " more lines cannot be used)");
    }
    return settings;
}
